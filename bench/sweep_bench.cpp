// Cost of one ResponseSweep and one PowerSweep of each box type on the 141-point grid,
// progress dots on the headless console included.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "shell/program.h"
#include "simulation/simulation.h"
#include "transducer/transducer.h"

namespace {

using tvx::Program;

std::unique_ptr<Program> DesignedProgram(const std::string& typeText) {
    auto p = std::make_unique<Program>();
    tvx::TransducerParams& w = p->woofer;
    w.Name = "W300";
    w.Fs = 30;
    w.Qm = 3;
    w.Qe = 0.4f;
    w.Mms = 0.03f;
    w.Vas = 0.1f;
    w.Znom = 8;
    w.Sd = 0.05f;
    w.Xmax = 0.005f;
    w.Zmax = 40;
    w.Re = 6;
    w.Pe = 60;
    tvx::ComputeDerived(*p);
    tvx::BoxDesign& b = p->box;
    p->state.boxTypeText = typeText;
    if (typeText == "BOX REFLEX") {
        b.Vb = 0.0778f;
        b.Fb = 30;
        b.Qb = 6.65f;
        b.B6On = 1;
        b.Faux = 23.9f;
    } else if (typeText == "BOX CHIUSO") {
        b.Vb = 0.05f;
        b.Qtc = w.Qt * std::sqrt(3.0f);
        b.Fc = b.Qtc * w.Fs / w.Qt;
    } else {
        b.Vab2 = 0.05f;
        b.Vb1 = 0.1f / 3;
        b.AlfaT = 1;
        b.Qc = w.Qt * std::sqrt(3.0f);
        b.Fc = w.Fs * std::sqrt(3.0f);
        b.LogFl = std::log10(b.Fc / 1.618034f);
    }
    return p;
}

void BM_ResponseSweep(benchmark::State& state, const std::string& typeText) {
    auto p = DesignedProgram(typeText);
    for (auto _ : state) {
        tvx::ResponseSweep(*p);
        benchmark::DoNotOptimize(p->table);
    }
}

void BM_PowerSweep(benchmark::State& state, const std::string& typeText) {
    auto p = DesignedProgram(typeText);
    tvx::ResponseSweep(*p);
    for (auto _ : state) {
        tvx::PowerSweep(*p);
        benchmark::DoNotOptimize(p->table);
    }
}

BENCHMARK_CAPTURE(BM_ResponseSweep, Reflex, std::string("BOX REFLEX"));
BENCHMARK_CAPTURE(BM_ResponseSweep, Closed, std::string("BOX CHIUSO"));
BENCHMARK_CAPTURE(BM_ResponseSweep, Symmetric, std::string("C. SIMMETRICO"));
BENCHMARK_CAPTURE(BM_PowerSweep, Reflex, std::string("BOX REFLEX"));
BENCHMARK_CAPTURE(BM_PowerSweep, Closed, std::string("BOX CHIUSO"));
BENCHMARK_CAPTURE(BM_PowerSweep, Symmetric, std::string("C. SIMMETRICO"));

}  // namespace
