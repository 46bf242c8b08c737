// The fit judged from outside: curves of the woofer's circuit solved here, with and without
// noise, give back the circuit's textbook parameters.
#include <gtest/gtest.h>

#include <cmath>

#include "measurement/impedance_fit.h"
#include "measurement/second_measurement.h"
#include "tests/testing/woofer_circuit.h"

namespace tvx {
namespace {

using testing::Off;
using testing::WooferCircuit;
using testing::ZmaText;

struct Case {
    const char* name;
    double noise;
    // Fractions, so 0.005 is 0.5 %. The first bounds Fs and Re, the second Qms and Qes, the third
    // the coil's values.
    double fsRe, qs, le;  // the largest relative error taken
};

class FreeAirCircuit : public ::testing::TestWithParam<Case> {};

TEST_P(FreeAirCircuit, GivesBackItsParameters) {
    const Case& c = GetParam();
    const WooferCircuit circuit;
    const FreeAirFit fit = FitFreeAir(ReadZma(ZmaText(circuit, 400, c.noise)));
    EXPECT_LE(Off(fit.woofer.Fs, circuit.Fs()), c.fsRe);
    EXPECT_LE(Off(fit.woofer.Re, circuit.Re), c.fsRe);
    EXPECT_LE(Off(fit.woofer.Qms, circuit.Qms()), c.qs);
    EXPECT_LE(Off(fit.woofer.Qes, circuit.Qes()), c.qs);
    // Stops here if the plain model was chosen: its single Le stands for the whole coil and can't
    // be compared with the circuit's Le beside R2 and L2.
    ASSERT_TRUE(fit.lossyInductance);
    EXPECT_LE(Off(fit.woofer.coil.Le, circuit.Le), c.le);
    // With noise, R2 and L2 are not held to a bound; the noisy case checks Le alone of the coil.
    if (c.noise == 0) {
        EXPECT_LE(Off(fit.woofer.coil.R2, circuit.R2), c.le);
        EXPECT_LE(Off(fit.woofer.coil.L2, circuit.L2), c.le);
        EXPECT_LT(fit.rmsPercent, 0.01);
    }
    // The uncertainties are of the size the errors have.
    EXPECT_GT(fit.sigma.Fs, 0);
    EXPECT_LT(fit.sigma.Fs, 0.01 * fit.woofer.Fs + 1e-9);
    // The lossy model has more parameters and so tends to fit closer anyway. It must bring the
    // error below the plain model's by this factor to be taken.
    EXPECT_LT(fit.rmsPercent, fit.plainRmsPercent * LossyInductanceGain);
}

INSTANTIATE_TEST_SUITE_P(Noise, FreeAirCircuit,
                         ::testing::Values(Case{"Noiseless", 0, 0.001, 0.001, 0.001},
                                           Case{"OnePercent", 0.01, 0.005, 0.02, 0.05}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FreeAirFit, PlainCoilKeepsPlainLe) {
    WooferCircuit circuit;
    // An R2 of 0 takes the lossy part out of the circuit and leaves Le alone.
    circuit.R2 = 0;
    circuit.Le = 0.9e-3;
    const FreeAirFit fit = FitFreeAir(ReadZma(ZmaText(circuit)));
    EXPECT_FALSE(fit.lossyInductance);
    EXPECT_LE(Off(fit.woofer.coil.Le, circuit.Le), 0.001);
    EXPECT_LE(Off(fit.woofer.Fs, circuit.Fs()), 0.001);
}

TEST(FreeAirFit, LossyCoilTriedFromTwoKilohertz) {
    const WooferCircuit circuit;
    const FreeAirFit below = FitFreeAir(ReadZma(ZmaText(circuit, 200, 0, 10, 1999)));
    EXPECT_FALSE(below.lossyInductance);
    // -1 means the lossy model was not tried, as opposed to tried and turned down, which would
    // leave an error of 0 or more. A curve that ends at exactly 2000 Hz is tried.
    EXPECT_EQ(below.lossyRmsPercent, -1);
    EXPECT_LE(Off(below.woofer.Fs, circuit.Fs()), 0.005);
    const FreeAirFit at = FitFreeAir(ReadZma(ZmaText(circuit, 200, 0, 10, 2000)));
    EXPECT_GE(at.lossyRmsPercent, 0);
    EXPECT_TRUE(at.lossyInductance);
}

TEST(FreeAirFit, ClosedFormStartIsNearTheResonance) {
    WooferCircuit circuit;
    circuit.R2 = 0;  // the coil's losses raise the least resistance of the curve
    const ClosedFormStart s = ClosedFormStartOf(ReadZma(ZmaText(circuit)));
    EXPECT_LE(Off(s.Fs, circuit.Fs()), 0.01);
    EXPECT_LE(Off(s.Re, circuit.Re), 0.05);
    // The Qs may be 10 % off, against 0.1 % for the noiseless fit: these are starting values, not
    // results.
    EXPECT_LE(Off(s.Qms, circuit.Qms()), 0.1);
    EXPECT_LE(Off(s.Qes, circuit.Qes()), 0.1);
    EXPECT_GT(s.pointsAroundResonance, 10u);
}

TEST(FreeAirFit, NoResonanceInRangeIsRefused) {
    const WooferCircuit circuit;
    // Above the resonance only, and a plain resistor.
    EXPECT_THROW(FitFreeAir(ReadZma(ZmaText(circuit, 100, 0, 200, 20000))), NoResonance);
    std::string resistor;
    for (int f = 10; f < 40; ++f) resistor += std::to_string(f) + " 8 0\n";
    EXPECT_THROW(FitFreeAir(ReadZma(resistor)), NoResonance);
}

TEST(FreeAirModel, LossyCoilWithEndlessR2IsPlainLe) {
    const FreeAirWoofer plain{6, 30, 4, 0.5, {1.5e-3, 0, 0}};
    FreeAirWoofer lossy = plain;
    // With R2 endless, all the current passes through L2, so the coil acts as 0.5 mH + 1 mH = 1.5
    // mH, the plain woofer's Le. At 20 kHz L2 is about 126 ohm, and what 1e12 ohm beside it
    // changes is some 1e-10 of the impedance, under the 1e-9 allowed.
    lossy.coil = {0.5e-3, 1e12, 1e-3};
    for (const double f : {10.0, 30.0, 500.0, 20000.0}) {
        const std::complex<double> a = FreeAirImpedance(plain, f), b = FreeAirImpedance(lossy, f);
        EXPECT_NEAR(std::abs(a - b) / std::abs(a), 0, 1e-9) << f;
    }
}

// The second measurement against the circuit with the load it names.
TEST(SecondMeasurement, AddedMassGivesTheMotor) {
    const WooferCircuit free;
    WooferCircuit loaded = free;
    loaded.addedMass = 0.020;
    const FreeAirFit a = FitFreeAir(ReadZma(ZmaText(free))), b = FitFreeAir(ReadZma(ZmaText(loaded)));
    const MotorParameters m = FromAddedMass(a, b, loaded.addedMass, free.Sd);
    ASSERT_FALSE(m.movedWrongWay);
    EXPECT_LE(Off(m.Mms.value, free.Mms), 0.002);
    EXPECT_LE(Off(m.Cms.value, free.Cms), 0.002);
    EXPECT_LE(Off(m.Vas.value, free.Vas()), 0.002);
    EXPECT_LE(Off(m.BL.value, free.BL), 0.002);
    EXPECT_GT(m.Mms.sigma, 0);
    // Without Sd no Vas; a mass that raised the resonance tells nothing.
    EXPECT_EQ(FromAddedMass(a, b, loaded.addedMass, 0).Vas.value, 0);
    // Swapping the fits makes the loaded curve pass for the free one, so the "mass" seems to raise
    // the resonance.
    EXPECT_TRUE(FromAddedMass(b, a, loaded.addedMass, free.Sd).movedWrongWay);
}

TEST(SecondMeasurement, ClosedVolumeGivesVasWhateverAirItAdds) {
    const WooferCircuit free;
    WooferCircuit boxed = free;
    boxed.boxM3 = 0.030;
    // The air that moves with the cone lowers the boxed resonance while the volume's stiffness
    // raises it. The frequency ratio alone therefore gives too little stiffness, and Vas must come
    // out right in spite of that.
    boxed.boxAirMass = 0.002;  // the naive (Fc / Fs)^2 - 1 would be some 8 % off
    const FreeAirFit a = FitFreeAir(ReadZma(ZmaText(free))), b = FitFreeAir(ReadZma(ZmaText(boxed)));
    const MotorParameters m = FromClosedVolume(a, b, boxed.boxM3, free.Sd);
    ASSERT_FALSE(m.movedWrongWay);
    EXPECT_LE(Off(m.Vas.value, free.Vas()), 0.002);
    EXPECT_LE(Off(m.Cms.value, free.Cms), 0.002);
    EXPECT_LE(Off(m.Mms.value, free.Mms), 0.002);
    EXPECT_LE(Off(m.BL.value, free.BL), 0.002);
    // The other way round from the added mass: the volume gives Vas directly, and it is Mms that
    // can't be had without Sd.
    EXPECT_EQ(FromClosedVolume(a, b, boxed.boxM3, 0).Mms.value, 0);
    EXPECT_TRUE(FromClosedVolume(b, a, boxed.boxM3, free.Sd).movedWrongWay);
}

}  // namespace
}  // namespace tvx
