// One design through its dialogs and its evaluation, from the box type dialog to the swept
// table: the bass reflex (alignment row 5 and one duct of 7.36 cm) against the box with two
// passive radiators tuned by the same row.
#include <benchmark/benchmark.h>

#include <string>

#include "enclosure/enclosure.h"
#include "tests/testing/designed_boxes.h"

namespace {

void BM_DesignAndEvaluate(benchmark::State& state, const std::string& keys) {
    auto p = tvx::testing::SweepProgram();
    p->woofer.Qt = 0.383f;  // every alignment row but the first
    for (auto _ : state) {
        p->box = {};
        p->state.boxTypeText.clear();
        p->con.queueKeys(keys);
        tvx::ChooseBoxType(*p, tvx::DesignAnew, tvx::TypeDialog::Ask);
        if (p->state.boxTypeText.empty()) state.SkipWithError("the design was not committed");
        benchmark::DoNotOptimize(p->table);
    }
}

BENCHMARK_CAPTURE(BM_DesignAndEvaluate, Reflex, std::string("15{ENTER}7.36{ENTER}S"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DesignAndEvaluate, Radiator,
                  std::string("420{ENTER}6{ENTER}0.05{ENTER}0.012{ENTER}0.278{ENTER}{ENTER}2{ENTER}5 "))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
