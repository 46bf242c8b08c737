// The complex response of each box: its modulus is the level the sweep stores, its phase and
// group delay those of the box's own transfer function.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "simulation/model_inputs.h"
#include "simulation/response_grid.h"
#include "simulation/simulation.h"
#include "simulation/transfer_function.h"
#include "tests/testing/designed_boxes.h"

namespace tvx {
namespace {

using namespace tvx::testing;

std::unique_ptr<Program> ReflexB6Program() {
    auto p = ReflexProgram();
    p->box.B6On = 1;
    p->box.Faux = 1.02f * (0.299f / p->woofer.Qt) * p->woofer.Fs;
    return p;
}

double Degrees(std::complex<double> z) {
    return std::arg(z) * 180 / M_PI;
}

struct BoxCase {
    const char* name;
    std::function<std::unique_ptr<Program>()> make;
};

class EveryBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(EveryBox, ModulusIsTheSweptLevelAtEveryGridPoint) {
    auto p = GetParam().make();
    ResponseSweep(*p);
    const ResponseModel m = PrepareResponse(ModelInputsOf(*p));
    for (const ResponseRow& row : p->table) {
        const BoxTransfer t = EvaluateTransfer(m, GridFrequency(row.LogF));
        EXPECT_NEAR(20 * std::log10(std::abs(t.value)), row.Lev, 2e-4) << "at x = " << row.LogF;
        EXPECT_GT(t.groupDelay, 0) << "a minimum-phase box delays every frequency";
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, EveryBox,
                         ::testing::Values(BoxCase{"Reflex", [] { return ReflexProgram(); }},
                                           BoxCase{"ReflexB6", ReflexB6Program},
                                           BoxCase{"Closed", [] { return ClosedProgram(); }},
                                           BoxCase{"Symmetric", SymmetricProgram}),
                         [](const auto& info) { return std::string(info.param.name); });

// s^2 / (s^2 + s/Q + 1): phase 180° - atan2(w/Q, 1 - w^2), delay (1 + w^2) / (Q·wc·((1 - w^2)^2 + w^2/Q^2)).
TEST(BoxTransfer, ClosedBoxPhaseAndDelayHaveTheirClosedForms) {
    auto p = ClosedProgram();
    const ResponseModel m = PrepareResponse(ModelInputsOf(*p));
    const double Fc = p->box.Fc, Q = p->box.Qtc, omegaC = 2 * 3.141593 * Fc;
    for (double w : {0.01, 0.3, 1.0, 2.0, 8.0}) {
        const BoxTransfer t = EvaluateTransfer(m, static_cast<float>(w * Fc));
        const double w2 = w * w, d = (1 - w2) * (1 - w2) + w2 / (Q * Q);
        EXPECT_NEAR(Degrees(t.value), 180 - std::atan2(w / Q, 1 - w2) * 180 / M_PI, 1e-3) << w;
        EXPECT_NEAR(t.groupDelay, (1 + w2) / (Q * omegaC * d), 1e-7) << w;
    }
    // At low frequency the delay tends to 1/(2π·Fc·Qtc).
    EXPECT_NEAR(EvaluateTransfer(m, 0.01f * p->box.Fc).groupDelay, 1 / (omegaC * Q), 1e-6);
}

TEST(BoxTransfer, SymmetricLoadIsInPhaseAtItsTuning) {
    auto p = SymmetricProgram();
    ResponseSweep(*p);  // gives the vented chamber its loss Q
    const ResponseModel m = PrepareResponse(ModelInputsOf(*p));
    const BoxTransfer t = EvaluateTransfer(m, p->box.Fc);
    EXPECT_NEAR(Degrees(t.value), 0, 1e-3);
    EXPECT_NEAR(std::abs(t.value), 1 / p->box.AlfaT, 1e-5);
    // Second-order slopes: +180° far below the tuning, -180° far above.
    EXPECT_NEAR(Degrees(EvaluateTransfer(m, p->box.Fc / 1000).value), 180, 1);
    EXPECT_NEAR(Degrees(EvaluateTransfer(m, p->box.Fc * 1000).value), -180, 1);
}

TEST(BoxTransfer, B6FilterAddsItsQuarterTurnAndDelayAtFaux) {
    auto plain = ReflexProgram();
    auto b6 = ReflexB6Program();
    const float Faux = b6->box.Faux;
    const BoxTransfer without = EvaluateTransfer(PrepareResponse(ModelInputsOf(*plain)), Faux);
    const BoxTransfer with = EvaluateTransfer(PrepareResponse(ModelInputsOf(*b6)), Faux);
    // s^2 / (s^2 + s/1.930 + 1) at s = j is j·1.930: +90° and 2·1.930/(2π·Faux) of delay.
    EXPECT_NEAR(std::remainder(Degrees(with.value) - Degrees(without.value), 360.0), 90, 1e-3);
    EXPECT_NEAR(with.groupDelay - without.groupDelay, 2 * 1.930 / (2 * 3.141593 * Faux), 2e-5);
}

}  // namespace
}  // namespace tvx
