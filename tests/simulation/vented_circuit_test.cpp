// The bass reflex with box losses against its equivalent circuit, solved here: the voice coil
// (Re, driven through Ragg), the motor Bl, the cone's losses, mass and suspension, and behind
// it the box air (Cab) with the port's air mass (Map) and the leakage (Ral, Qb = wb·Cab·Ral)
// in parallel; the passive-radiator box has the radiators' mass, loss and suspension in series
// (Mar, Rar, Car) in the port's place. The woofer's data are made consistent (Qe from Re, Bl and Mms; Vas from Cms and
// Sd), so the circuit's terminal impedance, radiated pressure and sound pressure level must be
// those the program exports: one physical system behind the impedance, the response formulas
// and the sensitivity.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

#include "tests/simulation/box_circuit.h"
#include "tests/simulation/exported_columns.h"
#include "tests/testing/designed_boxes.h"
#include "transducer/transducer.h"

namespace tvx {
namespace {

using namespace tvx::testing;
using Complex = std::complex<double>;

constexpr double Rho = 1.18, C = 345;  // the program's air

struct Circuit {
    double Re, Ragg, Bl, Rms, Mms, Cms, Sd, Cab, Map, Ral;
    double Mar = 0, Rar = 0, Car = 0;  // the radiators, acoustic; Mar 0: a port of mass Map

    Complex boxAdmittance(const Complex& s) const {
        const Complex outlet = Mar > 0 ? 1.0 / (s * Mar + Rar + 1.0 / (s * Car)) : 1.0 / (s * Map);
        return s * Cab + outlet + 1.0 / Ral;
    }

    // Cone velocity per volt at the amplifier and the impedance at the woofer's terminals.
    struct Solution {
        Complex velocity, impedance;
    };
    Solution solve(double f) const {
        const Complex s(0, 2 * M_PI * f);
        const Complex mechanical = Rms + s * Mms + 1.0 / (s * Cms) + Sd * Sd / boxAdmittance(s);
        return {Bl / (mechanical * (Re + Ragg) + Bl * Bl), Re + Bl * Bl / mechanical};
    }
    // Radiated volume velocity: cone, port and leak together, which is what leaves the box's
    // compliance: U0 = s·Cab·Sd·u / Yb. The pressure goes with s·U0 (per volt).
    Complex volumeAcceleration(double f) const {
        const Complex s(0, 2 * M_PI * f);
        return s * s * Cab * Sd * solve(f).velocity / boxAdmittance(s);
    }
    // Normalised by its value far above resonance, Sd·Bl / (Mms·(Re + Ragg)).
    Complex pressure(double f) const { return volumeAcceleration(f) * Mms * (Re + Ragg) / (Sd * Bl); }
    // dB at 1 m into half space for 2.83 V: p = rho·|s·U0| / (2·pi·r), against 20 uPa.
    double splFor283Volts(double f) const {
        return 20 * std::log10(Rho * std::abs(volumeAcceleration(f)) * 2.83 / (2 * M_PI) / 2e-5);
    }
};

// The exported impedance, sound pressure level and phase (the woofer at its terminals), and
// the graphs' level and group delay (with Ragg), at every point against the circuit.
void ExpectExportIsCircuits(Program& p, const Circuit& circuit, const Circuit& terminals) {
    const std::vector<ExportedPoint> points = ExportedPoints(p);
    ASSERT_EQ(points.size(), 141u);
    for (const ExportedPoint& e : points) {
        const Complex z = circuit.solve(e.frequency).impedance;
        EXPECT_NEAR(e.impedance, std::abs(z), 2e-4 * std::abs(z)) << e.frequency << " Hz";
        EXPECT_NEAR(e.impedancePhase, DegreesOf(z), 5e-3) << e.frequency << " Hz";
        EXPECT_NEAR(e.spl, terminals.splFor283Volts(e.frequency), 2e-3) << e.frequency << " Hz";
        EXPECT_NEAR(PhaseDifference(e.phase, DegreesOf(terminals.pressure(e.frequency))), 0, 5e-3)
            << e.frequency << " Hz";
        // The graphs' values, with Ragg.
        EXPECT_NEAR(e.level, 20 * std::log10(std::abs(circuit.pressure(e.frequency))), 5e-4)
            << e.frequency << " Hz";
        const double delay = GroupDelayMs([&](double f) { return circuit.pressure(f); }, e.frequency);
        EXPECT_NEAR(e.delayMs, delay, 2e-4 * std::abs(delay)) << e.frequency << " Hz";
    }
}

// The example woofer made consistent with its circuit: Zmax = Re·(1 + Qm/Qe) makes Bl give
// that Qe, Vas follows from Cms and Sd.
void MakeConsistent(TransducerParams& w) {
    w.Zmax = w.Re * (1 + w.Qm / w.Qe);
    const double Cms = 1 / (4 * M_PI * M_PI * double(w.Fs) * w.Fs * w.Mms);
    w.Vas = float(Rho * C * C * double(w.Sd) * w.Sd * Cms);
}

struct CircuitCase {
    const char* name;
    float Qb, Ragg;
};

class VentedCircuit : public ::testing::TestWithParam<CircuitCase> {};

TEST_P(VentedCircuit, ExportIsItsResponse) {
    auto p = ReflexProgram();
    TransducerParams& w = p->woofer;
    MakeConsistent(w);  // Fs 30 Hz, Mms 30 g, Qm 3, Qe 0.4, Re 6
    const double Cms = 1 / (4 * M_PI * M_PI * double(w.Fs) * w.Fs * w.Mms);
    w.Ragg = GetParam().Ragg;
    p->box.Qb = GetParam().Qb;
    ComputeDerived(*p);

    const double omegaS = 2 * M_PI * w.Fs, omegaB = 2 * M_PI * p->box.Fb;
    const double Bl = std::sqrt(omegaS * w.Mms * w.Re / p->derived.Qe0);  // the bare Qe
    const double Cab = p->box.Vb / (Rho * C * C);
    const Circuit circuit{w.Re, w.Ragg, Bl,  omegaS * w.Mms / w.Qm,       w.Mms,
                          Cms,  w.Sd,   Cab, 1 / (omegaB * omegaB * Cab), p->box.Qb / (omegaB * Cab)};

    // The FRD and ZMA are the woofer at its own terminals: the same circuit without Ragg.
    Circuit terminals = circuit;
    terminals.Ragg = 0;

    ExpectExportIsCircuits(*p, circuit, terminals);
}

INSTANTIATE_TEST_SUITE_P(Losses, VentedCircuit,
                         ::testing::Values(CircuitCase{"Qb7", 7, 0}, CircuitCase{"Qb3", 3, 0},
                                           CircuitCase{"Qb20Ragg", 20, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RadiatorCase {
    const char* name;
    int count;
    float Qms, Ragg;
};

class RadiatorCircuit : public ::testing::TestWithParam<RadiatorCase> {};

// The box tuned by the program's added mass; the circuit takes the radiators' whole moving
// mass and finds its own tuning for the leakage: wB^2 = (1/Cab + 1/Car) / Mar.
TEST_P(RadiatorCircuit, ExportIsItsResponse) {
    auto p = RadiatorProgram(GetParam().count);
    TransducerParams& w = p->woofer;
    MakeConsistent(w);
    w.Ragg = GetParam().Ragg;
    RadiatorData& r = p->box.Radiator;
    r.Qms = GetParam().Qms;
    ComputeDerived(*p);

    const double omegaS = 2 * M_PI * w.Fs;
    const double Cms = 1 / (omegaS * omegaS * w.Mms);
    const double Bl = std::sqrt(omegaS * w.Mms * w.Re / p->derived.Qe0);
    const double Cab = p->box.Vb / (Rho * C * C);
    const double n = r.Count, area2 = n * double(r.Sd) * r.Sd;
    const double mass = double(r.Mms) + p->box.RadiatorAddedMass;
    const double radiatorCms = r.Vas / (Rho * C * C * double(r.Sd) * r.Sd);
    const double Mar = mass / area2, Car = radiatorCms * area2;
    const double Rar = 2 * M_PI * r.Fs * double(r.Mms) / r.Qms / area2;
    const double omegaB = std::sqrt((1 / Cab + 1 / Car) / Mar);
    EXPECT_NEAR(omegaB / (2 * M_PI), p->box.Fb, 1e-4 * p->box.Fb);  // the tuning asked for
    Circuit circuit{w.Re, w.Ragg, Bl, omegaS * w.Mms / w.Qm, w.Mms, Cms, w.Sd, Cab, 0, p->box.Qb / (omegaB * Cab)};
    circuit.Mar = Mar, circuit.Rar = Rar, circuit.Car = Car;
    Circuit terminals = circuit;
    terminals.Ragg = 0;

    ExpectExportIsCircuits(*p, circuit, terminals);
}

INSTANTIATE_TEST_SUITE_P(Radiators, RadiatorCircuit,
                         ::testing::Values(RadiatorCase{"OneQms6", 1, 6, 0}, RadiatorCase{"TwoQms2", 2, 2, 0},
                                           RadiatorCase{"FourQms20Ragg", 4, 20, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The symmetric load on the same consistent woofer: its closed chamber of 50 litres, its vented
// chamber tuned to the woofer's resonance on that chamber (AlfaT = 1) with the loss Q of 10 its
// impedance has. The circuit (tests/simulation/box_circuit.h) radiates what leaves the vented
// chamber through duct and leak; the FRD, ZMA and the CSV's pressure and delay must be it.
class SymmetricCircuit : public ::testing::TestWithParam<CircuitCase> {};

TEST_P(SymmetricCircuit, ExportIsItsResponse) {
    auto p = SweepProgram();
    TransducerParams& w = p->woofer;
    w.Zmax = w.Re * (1 + w.Qm / w.Qe);
    const double Cms = 1 / (4 * M_PI * M_PI * double(w.Fs) * w.Fs * w.Mms);
    w.Vas = float(Rho * C * C * double(w.Sd) * w.Sd * Cms);
    w.Ragg = GetParam().Ragg;
    ComputeDerived(*p);
    BoxDesign& b = p->box;
    p->state.boxTypeText = "C. SIMMETRICO";
    b.Vab2 = 0.05f;
    const float k = 1 + w.Vas / b.Vab2;
    b.Vb1 = w.Vas / k;
    b.AlfaT = 1;
    b.Qc = w.Qt * std::sqrt(k);
    b.Fc = w.Fs * std::sqrt(k);
    b.VentArea = 0.005f;

    const CircuitWoofer withRagg{w.Fs, w.Qm, p->derived.Qe0, w.Mms, w.Sd, w.Re, w.Ragg, w.Znom};
    CircuitWoofer terminals = withRagg;
    terminals.Ragg = 0;
    const CircuitBoxData box{CircuitBox::Symmetric, b.Vab2, b.Vb1, b.Fc, 10, b.VentArea, 0};
    // dB at 1 m into half space for 2.83 V rms: p = rho·|j·omega·U| / (2·pi·r), against 20 uPa.
    const auto splFor283Volts = [&](const CircuitWoofer& cw, double f) {
        const double peak = std::abs(SolveCircuit(cw, box, 2.83 * 2.83 / cw.Znom, f).pressure);
        return 20 * std::log10(Rho * peak / (2 * M_PI) / std::sqrt(2.0) / 2e-5);
    };
    const std::vector<ExportedPoint> points = ExportedPoints(*p);
    ResponseSweep(*p);
    PowerSweep(*p);
    const ReadTable csv = ReadCsv(CsvText(ExportSheetOf(*p)));
    const std::size_t spl = CsvColumn(csv, "spl_2.83v_1m_db_with_ragg");
    ASSERT_EQ(points.size(), 141u);
    ASSERT_EQ(csv.rows.size(), 141u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ExportedPoint& e = points[i];
        const double f = e.frequency;
        const std::complex<double> z = SolveCircuit(terminals, box, 1, f).impedance;
        EXPECT_NEAR(e.impedance, std::abs(z), 2e-4 * std::abs(z)) << f << " Hz";
        EXPECT_NEAR(e.impedancePhase, DegreesOf(z), 5e-3) << f << " Hz";
        EXPECT_NEAR(e.spl, splFor283Volts(terminals, f), 2e-3) << f << " Hz";
        EXPECT_NEAR(PhaseDifference(e.phase, DegreesOf(SolveCircuit(terminals, box, 1, f).pressure)), 0, 5e-3)
            << f << " Hz";
        EXPECT_NEAR(csv.rows[i].at(spl), splFor283Volts(withRagg, f), 2e-3) << f << " Hz";
        const double delay = 1000 * CircuitGroupDelay(withRagg, box, f);
        EXPECT_NEAR(e.delayMs, delay, 2e-4 * std::abs(delay) + 1e-5) << f << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(Drives, SymmetricCircuit,
                         ::testing::Values(CircuitCase{"Bare", 10, 0}, CircuitCase{"Ragg", 10, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tvx
