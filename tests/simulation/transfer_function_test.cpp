// The complex response of each box: its modulus is the level the sweep stores and it delays
// every frequency; the symmetric load's band-pass is in phase at its tuning. (The closed forms
// of the closed and the vented box are checked through the export's files.)
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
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

// Graph 1's symmetric load is the band-pass without the vented chamber's loss.
ResponseModel Lossless(const Program& p) {
    ResponseModel m = PrepareResponse(ModelInputsOf(p));
    m.Ql = std::numeric_limits<float>::infinity();
    return m;
}

TEST_P(EveryBox, ModulusIsTheSweptLevel) {
    auto p = GetParam().make();
    ResponseSweep(*p);
    const ResponseModel m = Lossless(*p);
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

TEST(BoxTransfer, SymmetricLoadIsInPhaseAtItsTuning) {
    auto p = SymmetricProgram();
    ResponseSweep(*p);
    const ResponseModel m = Lossless(*p);
    const BoxTransfer t = EvaluateTransfer(m, p->box.Fc);
    EXPECT_NEAR(Degrees(t.value), 0, 1e-3);
    EXPECT_NEAR(std::abs(t.value), 1 / p->box.AlfaT, 1e-5);
    // Second-order slopes: +180° far below the tuning, -180° far above.
    EXPECT_NEAR(Degrees(EvaluateTransfer(m, p->box.Fc / 1000).value), 180, 1);
    EXPECT_NEAR(Degrees(EvaluateTransfer(m, p->box.Fc * 1000).value), -180, 1);
}

}  // namespace
}  // namespace tvx
