// Whole-program costs through the headless host: from start-up to the first page, one whole
// design road (woofer typed by hand, bass reflex, vents, graph, data sheet, quit), and one
// hard copy of a graph page.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_fixtures.h"
#include "platform/hosts/headless_host.h"
#include "printing/printing.h"
#include "core/program.h"
#include "shell/shell.h"

namespace {

using tvx::Program;

using tvx::bench::RoadToGraph;

// Then the graph is left, the box data sheet printed and the program left.
constexpr const char* RoadToQuit = "x92QS";

// One drive for all runs, made by the first start (example archive included).
const std::filesystem::path& Drive() {
    static const std::filesystem::path drive = [] {
        Program p;
        p.con.files.driveRoot = tvx::bench::NewDirectory();
        tvx::RunHeadless(p.con, "", {}, [&] { tvx::StartProgram(p); });
        return p.con.files.driveRoot;
    }();
    return drive;
}

std::unique_ptr<Program> NewProgram() {
    auto p = std::make_unique<Program>();
    p->con.files.driveRoot = Drive();
    return p;
}

void BM_StartToFirstPage(benchmark::State& state) {
    for (auto _ : state) {
        auto p = NewProgram();
        tvx::RunHeadless(p->con, "", {}, [&] { tvx::StartProgram(*p); });
        benchmark::DoNotOptimize(p->con.page);
    }
}
BENCHMARK(BM_StartToFirstPage)->Unit(benchmark::kMillisecond);

void BM_WholeDesignRoad(benchmark::State& state) {
    const std::string road = std::string(RoadToGraph) + RoadToQuit;
    for (auto _ : state) {
        auto p = NewProgram();
        const tvx::HeadlessResult result = tvx::RunHeadless(p->con, road, {}, [&] { tvx::StartProgram(*p); });
        if (result.keysExhausted) state.SkipWithError("the road did not reach the quit path");
        benchmark::DoNotOptimize(p->con.page);
    }
}
BENCHMARK(BM_WholeDesignRoad)->Unit(benchmark::kMillisecond);

void BM_GraphHardCopy(benchmark::State& state) {
    auto p = NewProgram();
    tvx::RunHeadless(p->con, RoadToGraph, {}, [&] { tvx::StartProgram(*p); });
    // A sink that only counts: the printer keeps nothing itself.
    int64_t bytes = 0;
    p->con.printer.sink = {
        &bytes,
        [](void* c, const std::string& b) { *static_cast<int64_t*>(c) += static_cast<int64_t>(b.size()); },
        nullptr};
    for (auto _ : state) tvx::ScreenHardcopy(*p);
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_GraphHardCopy)->Unit(benchmark::kMillisecond);

}  // namespace
