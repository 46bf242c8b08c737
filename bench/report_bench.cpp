// The design report of four stored boxes, loading and evaluating them included, their woofer's
// Le known so that the curves run to 20 kHz (goal: at most 50 ms and 1 MB of page), and graph 5 drawn beside graph 3 (goal: as fast).
#include <benchmark/benchmark.h>

#include <sstream>

#include "jobs/design_report.h"
#include "simulation/simulation.h"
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
    using namespace tvx;
    c.count = 4;
    c.blocks[0].kind = ChainBlockKind::HighPass;
    c.blocks[0].family = HighPassFamily::Butterworth;
    c.blocks[0].order = 4;
    c.blocks[0].f = 18;
    c.blocks[1].kind = ChainBlockKind::Linkwitz;
    c.blocks[1].F0 = 30, c.blocks[1].Q0 = 0.7f, c.blocks[1].Fp = 22, c.blocks[1].Qp = 0.6f;
    c.blocks[2].kind = ChainBlockKind::Equaliser;
    c.blocks[2].f = 60, c.blocks[2].Q = 2, c.blocks[2].dB = -3;
    c.blocks[3].kind = ChainBlockKind::Gain;
    c.blocks[3].dB = -2;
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
