// The design report of four stored boxes, loading and evaluating them included, their woofer's
// Le known so that the curves run to 20 kHz (goal: at most 50 ms and 1 MB of page), and graph 5 drawn beside graph 3 (goal: as fast).
#include <benchmark/benchmark.h>

#include <sstream>

#include "jobs/design_report.h"
#include "simulation/simulation.h"
#include "tests/testing/chain_blocks.h"
#include "tests/testing/designed_boxes.h"
#include "tests/testing/report_boxes.h"

namespace {

void BM_DesignReportOfFourDesigns(benchmark::State& state) {
    tvx::Program p;
    tvx::ReportRequest request;
    request.boxFiles = tvx::testing::PutReportBoxes(p);
    tvx::testing::GiveInductance(p, "AW-200", 0.001f);
    request.html = "-";
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream page, errors;
        if (tvx::WriteDesignReport(p, request, page, errors) != 0) state.SkipWithError("the report failed");
        bytes = page.str().size();
    }
    state.counters["page_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DesignReportOfFourDesigns)->Unit(benchmark::kMillisecond);

// From the graphs sub-menu's key to the graph waiting for the next key, as the user sees it:
// graph 3 the first time after a design (its power sweep is due), graph 5 with ENTER for Pe.
// A chain of four blocks before the woofer: subsonic high-pass, Linkwitz transform, EQ band, gain.
void SetFourBlocks(tvx::SignalChain& c) {
    using namespace tvx::testing;
    c.count = 4;
    c.blocks[0] = HighPass(tvx::HighPassFamily::Butterworth, 4, 18);
    c.blocks[1] = LinkwitzBlock(30, 0.7f, 22, 0.6f);
    c.blocks[2] = Equaliser(60, 2, -3);
    c.blocks[3] = Gain(-2);
}

void ShowGraph(benchmark::State& state, const char* graph, const char* keys, bool chain = false) {
    auto p = tvx::testing::ReflexProgram();
    p->box.VentArea = 0.0042545f;
    if (chain) SetFourBlocks(p->box.Chain);
    for (auto _ : state) {
        tvx::ResponseSweep(*p);
        p->con.queueKeys(keys);
        tvx::ShowResponseGraph(*p, graph);
    }
}

void BM_ShowGraph3(benchmark::State& state) {
    ShowGraph(state, "3", "x");
}
BENCHMARK(BM_ShowGraph3)->Unit(benchmark::kMicrosecond);

void BM_ShowGraph5(benchmark::State& state) {
    ShowGraph(state, "5", "{ENTER}x");
}
BENCHMARK(BM_ShowGraph5)->Unit(benchmark::kMicrosecond);

void BM_ShowGraph3WithFourBlocks(benchmark::State& state) {
    ShowGraph(state, "3", "x", true);
}
BENCHMARK(BM_ShowGraph3WithFourBlocks)->Unit(benchmark::kMicrosecond);

void BM_ShowGraph5WithFourBlocks(benchmark::State& state) {
    ShowGraph(state, "5", "{ENTER}x", true);
}
BENCHMARK(BM_ShowGraph5WithFourBlocks)->Unit(benchmark::kMicrosecond);

}  // namespace
