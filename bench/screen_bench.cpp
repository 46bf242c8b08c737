// Screens appear at once: a page full of text and the title page with its fills must take a
// small fraction of a frame.
#include <benchmark/benchmark.h>

#include "core/frame.h"

namespace {

void BM_FullPageOfText(benchmark::State& state) {
    tvx::Program p;
    const std::string row(80, 'W');
    for (auto _ : state) {
        for (int r = 1; r <= 30; ++r) p.con.printAt(r, 1, row);
        benchmark::DoNotOptimize(p.con.page.pixels.data());
    }
}
BENCHMARK(BM_FullPageOfText);

void BM_TitlePage(benchmark::State& state) {
    tvx::Program p;
    for (auto _ : state) {
        tvx::DrawTitlePage(p);
        p.con.speaker.log.clear();
        benchmark::DoNotOptimize(p.con.page.pixels.data());
    }
}
BENCHMARK(BM_TitlePage);

}  // namespace
