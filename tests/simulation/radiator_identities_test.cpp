// Two identities of the passive-radiator box that hold whatever the woofer: without loss in
// the radiators the response has a zero at their resonance fN (the radiators then short the
// box air, so nothing leaves it), and as their compliance grows with the tuning held, the box
// becomes the vented box of that tuning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>

#include "simulation/model_inputs.h"
#include "simulation/passive_radiator.h"
#include "simulation/response_grid.h"
#include "simulation/transfer_function.h"
#include "tests/testing/designed_boxes.h"

namespace tvx {
namespace {

using namespace tvx::testing;

// The program's inputs with the radiators' loss taken away.
ModelInputs Lossless(const Program& p) {
    ModelInputs in = ModelInputsOf(p);
    in.RadRms = 0;
    return in;
}

TEST(RadiatorIdentities, ResponseZeroAtRadiatorResonance) {
    auto p = RadiatorProgram(2);
    const ModelInputs in = Lossless(*p);
    const double fN = 1 / (2 * M_PI * std::sqrt(double(in.RadMass) * in.RadCms));
    EXPECT_NEAR(fN, p->box.RadiatorFn, 1e-4 * fN);
    const ResponseModel m = PrepareResponse(in);
    const double atZero = std::abs(EvaluateTransfer(m, float(fN)).value);
    for (double beside : {0.9 * fN, 1.1 * fN}) {
        EXPECT_LT(atZero, 1e-4 * std::abs(EvaluateTransfer(m, float(beside)).value)) << beside << " Hz";
        EXPECT_LT(EvaluateResponse(m, float(fN)).Gain, 1e-4f * EvaluateResponse(m, float(beside)).Gain);
    }
}

// The largest level difference over the grid between the radiator box whose radiators'
// Vas is `ratio` times Vb (tuned to the same Fb by their added mass) and the reflex box.
double LargestDifferenceFromReflex(double ratio) {
    auto p = RadiatorProgram(1);
    BoxDesign& b = p->box;
    b.Radiator.Vas = float(ratio * b.Vb);
    b.RadiatorAddedMass = TuneRadiators(b.Radiator, b.Vb, b.Fb, p->state.soundSpeed, p->state.twoPi).addedMass;
    const ResponseModel radiator = PrepareResponse(Lossless(*p));
    p->state.boxTypeText = "BOX REFLEX";
    const ResponseModel reflex = PrepareResponse(ModelInputsOf(*p));
    double largest = 0;
    for (float x = GridStart; x <= GridEnd; x += GridStep) {
        const float f = GridFrequency(x);
        largest = std::max(largest, double(std::abs(EvaluateResponse(radiator, f).Lev - EvaluateResponse(reflex, f).Lev)));
    }
    return largest;
}

TEST(RadiatorIdentities, TendsToTheVentedBoxOfItsTuning) {
    const double at1e3 = LargestDifferenceFromReflex(1e3), at1e6 = LargestDifferenceFromReflex(1e6);
    // The radiators' stiffness still tells below the tuning: 0.075 dB at 10 Hz.
    EXPECT_LT(at1e3, 0.1);
    EXPECT_GT(at1e3, 0.01);
    EXPECT_LT(at1e6, 0.001);
}

}  // namespace
}  // namespace tvx
