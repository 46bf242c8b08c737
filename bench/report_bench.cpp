// The design report of four stored boxes, loading and evaluating them included (goal: at most
// 50 ms and 1 MB of page), and graph 5 drawn beside graph 3 (goal: as fast).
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
void ShowGraph(benchmark::State& state, const char* graph, const char* keys) {
    auto p = tvx::testing::ReflexProgram();
    p->box.VentArea = 0.0042545f;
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

}  // namespace
