// Cost of one ResponseSweep and one PowerSweep of each box type on the 141-point grid,
// progress dots on the headless console included.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "core/program.h"
#include "simulation/simulation.h"
#include "tests/testing/designed_boxes.h"

namespace {

using tvx::Program;
using DesignedProgram = std::function<std::unique_ptr<Program>()>;

// The reflex box with its B6 filter on, so that the filter's cost is counted too.
std::unique_ptr<Program> ReflexWithB6() {
    auto p = tvx::testing::ReflexProgram();
    p->box.B6On = 1;
    p->box.Faux = 23.9f;
    return p;
}

std::unique_ptr<Program> Closed() {
    return tvx::testing::ClosedProgram();
}

void BM_ResponseSweep(benchmark::State& state, const DesignedProgram& design) {
    auto p = design();
    for (auto _ : state) {
        tvx::ResponseSweep(*p);
        benchmark::DoNotOptimize(p->table);
    }
}

void BM_PowerSweep(benchmark::State& state, const DesignedProgram& design) {
    auto p = design();
    tvx::ResponseSweep(*p);
    for (auto _ : state) {
        tvx::PowerSweep(*p);
        benchmark::DoNotOptimize(p->table);
    }
}

BENCHMARK_CAPTURE(BM_ResponseSweep, Reflex, DesignedProgram(ReflexWithB6));
BENCHMARK_CAPTURE(BM_ResponseSweep, Closed, DesignedProgram(Closed));
BENCHMARK_CAPTURE(BM_ResponseSweep, Symmetric, DesignedProgram(tvx::testing::SymmetricProgram));
BENCHMARK_CAPTURE(BM_ResponseSweep, Radiator, DesignedProgram([] { return tvx::testing::RadiatorProgram(2); }));
BENCHMARK_CAPTURE(BM_PowerSweep, Reflex, DesignedProgram(ReflexWithB6));
BENCHMARK_CAPTURE(BM_PowerSweep, Closed, DesignedProgram(Closed));
BENCHMARK_CAPTURE(BM_PowerSweep, Symmetric, DesignedProgram(tvx::testing::SymmetricProgram));
BENCHMARK_CAPTURE(BM_PowerSweep, Radiator, DesignedProgram([] { return tvx::testing::RadiatorProgram(2); }));

}  // namespace
