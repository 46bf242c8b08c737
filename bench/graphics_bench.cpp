// Drawing speed: a whole-page fill has to stay far below a millisecond so that screens with
// many fills (the title page) appear at once.
#include <benchmark/benchmark.h>

#include "platform/screen/console.h"

namespace {

void BM_PaintWholePage(benchmark::State& state) {
    tvx::Console con;
    int colour = 1;
    for (auto _ : state) {
        con.paint(320, 240, colour, 15);
        colour = colour % 14 + 1;
        benchmark::DoNotOptimize(con.page.pixels.data());
    }
}
BENCHMARK(BM_PaintWholePage);

void BM_TileWholePage(benchmark::State& state) {
    tvx::Console con;
    con.setColour(15);
    const std::string pattern{0, 0, char(138), 42, char(234), 0, 0, char(138), 42, char(234)};
    for (auto _ : state) {
        con.paintTiles(320, 240, pattern);
        benchmark::DoNotOptimize(con.page.pixels.data());
    }
}
BENCHMARK(BM_TileWholePage);

void BM_FilledBoxWholePage(benchmark::State& state) {
    tvx::Console con;
    for (auto _ : state) {
        con.filledBox(0, 0, 639, 479, 3);
        benchmark::DoNotOptimize(con.page.pixels.data());
    }
}
BENCHMARK(BM_FilledBoxWholePage);

void BM_GraphCurveInWorldWindow(benchmark::State& state) {
    tvx::Console con;
    con.setWindow(1, -15, 2.4f, 5);
    for (auto _ : state) {
        for (int i = 1; i <= 140; ++i)
            con.line(1 + 0.01f * i, -5 + (i % 7), 1 + 0.01f * (i - 1), -5 + ((i - 1) % 7), 13);
        benchmark::DoNotOptimize(con.page.pixels.data());
    }
}
BENCHMARK(BM_GraphCurveInWorldWindow);

}  // namespace
