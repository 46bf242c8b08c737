// The fit of a woofer measured twice: two impedance files of 1 000 points each (free air and
// with an added mass, 1 % noise) read, fitted with both inductance models and combined.
#include <benchmark/benchmark.h>

#include <string>

#include "measurement/second_measurement.h"
#include "tests/testing/woofer_circuit.h"

namespace {

void BM_FitWithSecondMeasurement(benchmark::State& state) {
    tvx::testing::WooferCircuit free;
    tvx::testing::WooferCircuit loaded = free;
    loaded.addedMass = 0.02;
    const std::string a = tvx::testing::ZmaText(free, 1000, 0.01);
    const std::string b = tvx::testing::ZmaText(loaded, 1000, 0.01, 10, 20000, 2);
    for (auto _ : state) {
        const tvx::FreeAirFit f = tvx::FitFreeAir(tvx::ReadZma(a));
        const tvx::FreeAirFit m = tvx::FitFreeAir(tvx::ReadZma(b));
        benchmark::DoNotOptimize(tvx::FromAddedMass(f, m, loaded.addedMass, free.Sd));
    }
}
BENCHMARK(BM_FitWithSecondMeasurement)->Unit(benchmark::kMillisecond);

}  // namespace
