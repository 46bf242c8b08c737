// The phase and group delay a crossover program reads from the export, against the textbook
// closed forms of the boxes: the closed box a second-order high-pass of Qtc at Fc, the vented
// box the fourth-order high-pass of a box with leakage losses Qb (in rad/s, not the program's
// normalised polynomial), the B6 filter a second-order high-pass of Q 1.930 at Faux, the
// symmetric load's relative level (graph 1's) a band-pass made from a second-order low-pass; its
// phase and delay have the vented chamber's loss and are judged against its circuit in
// vented_circuit_test.cpp. The delay is taken from the closed form by a central difference, not
// by the program's derivative.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <string>

#include "tests/simulation/exported_columns.h"
#include "tests/testing/designed_boxes.h"

namespace tvx {
namespace {

using namespace tvx::testing;
using Complex = std::complex<double>;
using Response = std::function<Complex(double)>;

Complex HighPass2(double f, double f0, double q) {
    const Complex s(0, f / f0);
    return s * s / (s * s + s / q + 1.0);
}

// Small's vented box with leakage: s^4 / (s^4 + (wb/Ql + ws/Qt) s^3 + (wb^2 + (1 + alpha) ws^2
// + wb ws/(Ql Qt)) s^2 + (wb^2 ws/Qt + wb ws^2/Ql) s + wb^2 ws^2).
Complex VentedBox(double f, const Program& p) {
    const TransducerParams& w = p.woofer;
    const double ws = 2 * M_PI * w.Fs, wb = 2 * M_PI * p.box.Fb, qt = w.Qt, ql = p.box.Qb;
    const double alpha = double(w.Vas) / p.box.Vb;
    const Complex s(0, 2 * M_PI * f);
    const Complex d = std::pow(s, 4) + (wb / ql + ws / qt) * std::pow(s, 3) +
                      (wb * wb + (1 + alpha) * ws * ws + wb * ws / (ql * qt)) * s * s +
                      (wb * wb * ws / qt + wb * ws * ws / ql) * s + wb * wb * ws * ws;
    Complex g = std::pow(s, 4) / d;
    if (p.box.B6On == 1) g *= HighPass2(f, p.box.Faux, 1.930);
    return g;
}

// The symmetric load's band-pass: a second-order low-pass of Qc in y = f/Fb - Fb/f, shifted by
// AlfaT: 1 / (AlfaT - y^2 + j·y/Qc), in phase at the tuning.
Complex BandPass(double f, const BoxDesign& b) {
    const double y = f / b.Fc - b.Fc / f;
    return 1.0 / Complex(b.AlfaT - y * y, y / b.Qc);
}

Response ClosedFormOf(const Program& p) {
    if (p.state.boxTypeText == "BOX CHIUSO")
        return [&](double f) { return HighPass2(f, p.box.Fc, p.box.Qtc); };
    if (p.state.boxTypeText == "C. SIMMETRICO") return [&](double f) { return BandPass(f, p.box); };
    return [&](double f) { return VentedBox(f, p); };
}

std::unique_ptr<Program> Symmetric(float alfaT) {
    auto p = SymmetricProgram();
    p->box.AlfaT = alfaT;
    return p;
}

struct ClosedFormCase {
    const char* name;
    std::function<std::unique_ptr<Program>()> make;
};

std::unique_ptr<Program> Reflex(float Qb, int B6On) {
    auto p = ReflexProgram();
    p->box.Qb = Qb;
    p->box.B6On = B6On;
    p->box.Faux = 1.02f * (0.299f / p->woofer.Qt) * p->woofer.Fs;
    return p;
}

class ExportPhaseDelay : public ::testing::TestWithParam<ClosedFormCase> {};

TEST_P(ExportPhaseDelay, MatchClosedForm) {
    auto p = GetParam().make();
    const Response closedForm = ClosedFormOf(*p);
    const std::vector<ExportedPoint> points = ExportedPoints(*p);
    ASSERT_EQ(points.size(), 141u);
    for (const ExportedPoint& e : points) {
        const Complex g = closedForm(e.frequency);
        EXPECT_NEAR(e.level, 20 * std::log10(std::abs(g)), 2e-4) << e.frequency << " Hz";
        if (p->state.boxTypeText == "C. SIMMETRICO") continue;
        EXPECT_NEAR(PhaseDifference(e.phase, DegreesOf(g)), 0, 2e-3) << e.frequency << " Hz";
        const double delay = GroupDelayMs(closedForm, e.frequency);
        EXPECT_NEAR(e.delayMs, delay, 1e-4 * delay) << e.frequency << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, ExportPhaseDelay,
    ::testing::Values(ClosedFormCase{"ClosedQtc066", [] { return ClosedProgram(); }},
                      ClosedFormCase{"ClosedQtc12", [] { return ClosedProgram(0.0095f); }},
                      ClosedFormCase{"ReflexQb665", [] { return Reflex(6.65f, 0); }},
                      ClosedFormCase{"ReflexQb2", [] { return Reflex(2, 0); }},
                      ClosedFormCase{"ReflexB6", [] { return Reflex(6.65f, 1); }},
                      ClosedFormCase{"Symmetric", [] { return Symmetric(1); }},
                      ClosedFormCase{"SymmetricAlfaT15", [] { return Symmetric(1.5f); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tvx
