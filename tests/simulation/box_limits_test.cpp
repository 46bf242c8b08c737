// Cone excursion, duct air velocity, group delay and the three power limits of each box type,
// checked against the box's equivalent circuit solved in the test (tests/simulation/box_circuit.h).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "simulation/box_limits.h"
#include "simulation/model_inputs.h"
#include "simulation/passive_radiator.h"
#include "simulation/response_export.h"
#include "simulation/simulation.h"
#include "simulation/transfer_function.h"
#include "tests/simulation/box_circuit.h"
#include "tests/testing/chain_blocks.h"
#include "tests/testing/example_woofer.h"
#include "transducer/transducer.h"

namespace tvx {
namespace {

using namespace tvx::testing;

// The example woofer made self-consistent, so that its Thiele-Small values and its circuit
// describe one driver: Vas from Sd, Mms and Fs, Zmax = Re (1 + Qm/Qe); 0.5 Ohm added in series.
std::unique_ptr<Program> ConsistentWoofer() {
    auto p = std::make_unique<Program>();
    TransducerParams& w = p->woofer;
    SetExampleWoofer(w);
    w.Vas = EquivalentVolume(p->state, w.Fs, w.Sd, w.Mms);
    w.Zmax = w.Re * (1 + w.Qm / w.Qe);
    w.Ragg = 0.5f;
    ComputeDerived(*p);
    return p;
}

CircuitWoofer CircuitOf(const Program& p) {
    const TransducerParams& w = p.woofer;
    return {w.Fs, w.Qm, p.derived.Qe0, w.Mms, w.Sd, w.Re, w.Ragg, w.Znom};
}

constexpr float DuctArea = 0.005f;  // m^2, two ducts of 5.6 cm

struct Design {
    std::unique_ptr<Program> program;
    CircuitBoxData circuit;
};

Design Reflex(bool b6) {
    auto p = ConsistentWoofer();
    BoxDesign& b = p->box;
    p->state.boxTypeText = "BOX REFLEX";
    b.Vb = 0.2f, b.Fb = 28, b.Qb = 7, b.VentArea = DuctArea;
    b.B6On = b6 ? 1 : 0;
    b.Faux = b6 ? 32.0f : 0.0f;
    return {std::move(p), {CircuitBox::Reflex, b.Vb, b.Vb, b.Fb, b.Qb, DuctArea, b.Faux}};
}

Design Closed() {
    auto p = ConsistentWoofer();
    BoxDesign& b = p->box;
    p->state.boxTypeText = "BOX CHIUSO";
    b.Vb = 0.1f;
    b.Qtc = p->woofer.Qt * std::sqrt(1 + p->woofer.Vas / b.Vb);
    b.Fc = b.Qtc * p->woofer.Fs / p->woofer.Qt;
    return {std::move(p), {CircuitBox::Closed, b.Vb, 0, 0, 0, 0, 0}};
}

// Vented chamber tuned to the woofer's resonance on its closed chamber; AlfaT = 1.
Design Symmetric() {
    auto p = ConsistentWoofer();
    const TransducerParams& w = p->woofer;
    BoxDesign& b = p->box;
    p->state.boxTypeText = "C. SIMMETRICO";
    b.Vab2 = 0.1f;
    const float k = 1 + w.Vas / b.Vab2;
    b.Vb1 = w.Vas / k;
    b.AlfaT = w.Vas / (b.Vb1 * k);
    b.Qc = w.Qt * std::sqrt(k);
    b.Fc = w.Fs * std::sqrt(k);
    b.Qb = 10;
    b.VentArea = DuctArea;
    return {std::move(p), {CircuitBox::Symmetric, b.Vab2, b.Vb1, b.Fc, 10, DuctArea, 0}};
}

// Two radiators of 20 Hz, Qms 4, 0.03 m^2, 4 mm and 60 g tuning 0.08 m^3 to 26 Hz.
Design Radiator() {
    auto p = ConsistentWoofer();
    BoxDesign& b = p->box;
    p->state.boxTypeText = "RAD. PASSIVO";
    b.Vb = 0.08f, b.Fb = 26, b.Qb = 7;
    RadiatorData& r = b.Radiator;
    r = {20, 4, 0.03f, 0.004f, 0, 0.06f, 2};
    r.Vas = RadiatorVasOfMass(r, p->state.soundSpeed, p->state.twoPi);
    b.RadiatorAddedMass = TuneRadiators(r, b.Vb, b.Fb, p->state.soundSpeed, p->state.twoPi).addedMass;
    const double mass = double(r.Mms) + b.RadiatorAddedMass;
    const double cms = 1 / (4 * M_PI * M_PI * double(r.Fs) * r.Fs * r.Mms);
    const double rms = 2 * M_PI * r.Fs * double(r.Mms) / r.Qms;
    CircuitBoxData c{CircuitBox::Radiator, b.Vb, b.Vb, b.Fb, b.Qb, 0, 0};
    c.radMass = mass, c.radCms = cms, c.radRms = rms, c.radSd = r.Sd, c.radCount = r.Count;
    return {std::move(p), c};
}

struct BoxCase {
    const char* name;
    std::function<Design()> make;
};

class EveryBoxLimits : public ::testing::TestWithParam<BoxCase> {};

constexpr float Frequencies[] = {10, 15, 22, 30, 41, 55, 80, 120, 250};
constexpr float TestPower = 40;  // W

// The program's excursion-power factor 27.92 rounds (2 pi)^2 / sqrt 2 = 27.9155 up by 1.6e-4:
// every excursion and velocity is that much larger than the circuit's, every power limit 3.2e-4
// smaller.
constexpr double Amplitude = 3e-4, Power = 6e-4;

double Relative(double a, double b) {
    return std::abs(a - b) / std::abs(b);
}

TEST_P(EveryBoxLimits, ExcursionAndDuctVelocity) {
    const Design d = GetParam().make();
    const ModelInputs in = ModelInputsOf(*d.program);
    const LimitsModel m = PrepareLimits(in, TestPower, DefaultDuctVelocityLimit);
    const CircuitWoofer w = CircuitOf(*d.program);
    for (float f : Frequencies) {
        const PointLimits got = EvaluateLimits(m, f);
        const CircuitPoint want = SolveCircuit(w, d.circuit, TestPower, f);
        EXPECT_LT(Relative(got.excursionMm, 1000 * std::abs(want.excursion)), Amplitude) << f << " Hz";
        if (d.circuit.type == CircuitBox::Closed || d.circuit.type == CircuitBox::Radiator) {
            EXPECT_EQ(got.ductVelocity, 0) << f << " Hz";
            EXPECT_EQ(got.maxPowerVelocity, 0) << f << " Hz";
        } else {
            EXPECT_LT(Relative(got.ductVelocity, want.ductVelocity), Amplitude) << f << " Hz";
            // Velocity goes with the voltage: the limit is reached at (limit/v)^2 times the power.
            const double atLimit = TestPower * std::pow(DefaultDuctVelocityLimit / want.ductVelocity, 2);
            EXPECT_LT(Relative(got.maxPowerVelocity, atLimit), Power) << f << " Hz";
        }
        const double toXmax = TestPower * std::pow(in.Xmax / std::abs(want.excursion), 2);
        EXPECT_LT(Relative(got.maxPowerXmax, toXmax), Power) << f << " Hz";
        // The test power is taken before the B6 filter: the coil heats with what passes it.
        const double toPe = d.program->woofer.Pe * TestPower / want.coilPower;
        EXPECT_LT(Relative(got.maxPowerPe, toPe), 5e-5) << f << " Hz";
        // Each radiator moves the volume the circuit sends through it over its area.
        const double radiator = std::abs(want.radiatorExcursion);
        if (d.circuit.type != CircuitBox::Radiator) {
            EXPECT_EQ(got.radiatorExcursionMm, 0) << f << " Hz";
            continue;
        }
        EXPECT_LT(Relative(got.radiatorExcursionMm, 1000 * radiator), Amplitude) << f << " Hz";
        EXPECT_LT(Relative(got.maxPowerRadiatorXmax, TestPower * std::pow(in.RadXmax / radiator, 2)), Power)
            << f << " Hz";
    }
}

// With the voice coil's inductance the current falls above resonance, and with it the force
// on the cone: the export's excursion, duct velocity and their power limits follow the circuit
// with Le in series with Re, up to 2 kHz.
TEST_P(EveryBoxLimits, ExportLimitsWithLe) {
    const Design d = GetParam().make();
    Program& p = *d.program;
    ResponseSweep(p);
    PowerSweep(p);
    constexpr float Le = 1.5e-3f;
    const ExportSheet sheet = ExportSheetOf(p, {Le, 2000}, {TestPower, std::nullopt});
    CircuitWoofer w = CircuitOf(p);
    w.Le = Le;
    ASSERT_GT(sheet.points.size(), 141u);
    for (const ExportPoint& e : sheet.points) {
        const CircuitPoint want = SolveCircuit(w, d.circuit, TestPower, e.frequency);
        EXPECT_LT(Relative(e.impedance, std::abs(want.impedance)), 3e-4) << e.frequency << " Hz";
        EXPECT_LT(Relative(e.excursionMm, 1000 * std::abs(want.excursion)), Amplitude)
            << e.frequency << " Hz";
        const double toXmax = TestPower * std::pow(p.woofer.Xmax / std::abs(want.excursion), 2);
        EXPECT_LT(Relative(e.maxPowerXmax, toXmax), Power) << e.frequency << " Hz";
        EXPECT_LT(Relative(e.maxPowerPe, p.woofer.Pe * TestPower / want.coilPower), 5e-5) << e.frequency << " Hz";
        if (d.circuit.type == CircuitBox::Radiator) {
            const double radiator = std::abs(want.radiatorExcursion);
            EXPECT_LT(Relative(e.radiatorExcursionMm, 1000 * radiator), Amplitude) << e.frequency << " Hz";
            EXPECT_LT(Relative(e.maxPowerRadiatorXmax, TestPower * std::pow(p.box.Radiator.Xmax / radiator, 2)), Power)
                << e.frequency << " Hz";
        }
        if (d.circuit.type == CircuitBox::Closed || d.circuit.type == CircuitBox::Radiator) continue;
        EXPECT_LT(Relative(e.ductVelocity, want.ductVelocity), Amplitude) << e.frequency << " Hz";
    }
}

TEST_P(EveryBoxLimits, GroupDelayIsTheCircuits) {
    const Design d = GetParam().make();
    const ResponseModel m = PrepareResponse(ModelInputsOf(*d.program));
    const CircuitWoofer w = CircuitOf(*d.program);
    // The symmetric load's vented chamber has its loss Q of 10 here too.
    for (float f : Frequencies) {
        const double want = CircuitGroupDelay(w, d.circuit, f);
        EXPECT_NEAR(EvaluateTransfer(m, f).groupDelay, want, 2e-3 * std::abs(want) + 2e-6) << f << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, EveryBoxLimits,
                         ::testing::Values(BoxCase{"Reflex", [] { return Reflex(false); }},
                                           BoxCase{"ReflexB6", [] { return Reflex(true); }},
                                           BoxCase{"Closed", Closed}, BoxCase{"Symmetric", Symmetric},
                                           BoxCase{"Radiator", Radiator}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without the B6 filter the reflex and the closed box move their cones as graph 3 assumes, so
// the power that reaches Xmax is graph 3's maximum power wherever Pe does not cut it.
TEST(BoxLimits, XmaxPowerIsGraph3sBelowPe) {
    for (const auto& make :
         {std::function<Design()>([] { return Reflex(false); }), std::function<Design()>(Closed)}) {
        const Design d = make();
        const ModelInputs in = ModelInputsOf(*d.program);
        const LimitsModel m = PrepareLimits(in, TestPower, DefaultDuctVelocityLimit);
        PowerModel graph3 = PreparePower(in);
        graph3.Pe = 1e9f;
        for (float f : Frequencies)
            EXPECT_NEAR(EvaluateLimits(m, f).maxPowerXmax, EvaluatePower(graph3, f, 1).Pmax,
                        1e-5 * EvaluatePower(graph3, f, 1).Pmax)
                << d.program->state.boxTypeText << " at " << f << " Hz";
    }
}

// Graph 3's maximum power of the radiator box: where the cone or a radiator reaches its Xmax
// first, as the circuit has them at a drive level.
TEST(BoxLimits, RadiatorBoxPowerStopsAtEitherXmax) {
    const Design d = Radiator();
    const ModelInputs in = ModelInputsOf(*d.program);
    PowerModel graph3 = PreparePower(in);
    graph3.Pe = 1e9f;
    const CircuitWoofer w = CircuitOf(*d.program);
    bool radiatorFirst = false, coneFirst = false;
    for (float f : Frequencies) {
        const CircuitPoint at = SolveCircuit(w, d.circuit, TestPower, f);
        const double byCone = TestPower * std::pow(in.Xmax / std::abs(at.excursion), 2);
        const double byRadiator = TestPower * std::pow(in.RadXmax / std::abs(at.radiatorExcursion), 2);
        (byRadiator < byCone ? radiatorFirst : coneFirst) = true;
        const double want = std::min(byCone, byRadiator);
        EXPECT_LT(Relative(EvaluatePower(graph3, f, 1).Pmax, want), Power) << f << " Hz";
    }
    EXPECT_TRUE(radiatorFirst && coneFirst);  // the table sees both limits
}

// A fourth-order Butterworth high-pass at Fb before the reflex: the circuit driven through that
// filter's textbook polynomial moves its cone as the model does, and the voice coil takes Pe
// at the filter's input only where the filter passes it.
TEST(BoxLimits, SubsonicHighPassAtFbIsTheCircuitsWithThatFilter) {
    const Design d = Reflex(false);
    const float fb = d.program->box.Fb;
    d.program->box.Chain.blocks[0] = testing::HighPass(HighPassFamily::Butterworth, 4, fb);
    d.program->box.Chain.count = 1;
    const LimitsModel m = PrepareLimits(ModelInputsOf(*d.program), TestPower, DefaultDuctVelocityLimit);
    for (float f : Frequencies) {
        const std::complex<double> s(0, f / fb);
        const std::complex<double> filter = std::pow(s, 4) / (std::pow(s, 4) + 2.6131259 * std::pow(s, 3) +
                                                              3.4142136 * s * s + 2.6131259 * s + 1.0);
        const CircuitPoint want = SolveCircuit(CircuitOf(*d.program), d.circuit, TestPower, f);
        const PointLimits got = EvaluateLimits(m, f);
        EXPECT_LT(Relative(got.excursionMm, 1000 * std::abs(want.excursion * filter)), Amplitude)
            << f << " Hz";
        EXPECT_LT(Relative(got.ductVelocity, want.ductVelocity * std::abs(filter)), Amplitude) << f << " Hz";
        EXPECT_LT(Relative(got.maxPowerPe, d.program->woofer.Pe / std::norm(filter)), 1e-5) << f << " Hz";
    }
}

// A drive level given as a voltage is the power that voltage gives in Znom.
TEST(BoxLimits, VoltageIsRatedOnZnom) {
    EXPECT_FLOAT_EQ(PowerOfVoltage(2.83f, 8), 2.83f * 2.83f / 8);
}

}  // namespace
}  // namespace tvx
