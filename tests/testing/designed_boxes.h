#pragma once
// Designed boxes of each type on the example woofer (with Pe 60 W), its derived quantities
// from ComputeDerived: programs ready for a response sweep.
#include <cmath>
#include <memory>

#include "core/program.h"
#include "simulation/passive_radiator.h"
#include "tests/testing/example_woofer.h"
#include "transducer/transducer.h"

namespace tvx::testing {

inline std::unique_ptr<Program> SweepProgram() {
    auto p = std::make_unique<Program>();
    SetExampleWoofer(p->woofer);
    p->woofer.Pe = 60;
    ComputeDerived(*p);
    return p;
}

// Bass reflex tuned to Fs in 78 litres (the B4 box of a woofer of Qt 0.383).
inline std::unique_ptr<Program> ReflexProgram() {
    auto p = SweepProgram();
    p->state.boxTypeText = "BOX REFLEX";
    p->box.Vb = 0.0778f;
    p->box.Fb = 30;
    p->box.Qb = 6.65f;
    return p;
}

inline std::unique_ptr<Program> ClosedProgram(float Vb = 0.05f) {
    auto p = SweepProgram();
    const float Qt = p->woofer.Qt;
    p->state.boxTypeText = "BOX CHIUSO";
    p->box.Vb = Vb;
    p->box.Qtc = Qt * std::sqrt(1 + p->woofer.Vas / Vb);
    p->box.Fc = p->box.Qtc * p->woofer.Fs / Qt;
    return p;
}

// Closed chamber 0.05 m^3 (k = 3), vented chamber for AlfaT = 1.
inline std::unique_ptr<Program> SymmetricProgram() {
    auto p = SweepProgram();
    const TransducerParams& w = p->woofer;
    BoxDesign& b = p->box;
    p->state.boxTypeText = "C. SIMMETRICO";
    b.Vab2 = 0.05f;
    const float k = 1 + w.Vas / b.Vab2;
    b.Vb1 = w.Vas / k;
    b.AlfaT = w.Vas / (b.Vb1 * k);
    b.Qc = w.Qt * std::sqrt(k);
    b.Fc = w.Fs * std::sqrt(k);
    b.LogFl = std::log10(2 * b.Fc / (std::sqrt(b.AlfaT) + std::sqrt(b.AlfaT + 4)));
    return p;
}

// `count` radiators of 20 Hz, Qms 6, 0.05 m^2, 12 mm and 80 g (Vas 0.278 m^3 each) tune
// 60 litres to 28 Hz.
inline std::unique_ptr<Program> RadiatorProgram(int count = 1) {
    auto p = SweepProgram();
    BoxDesign& b = p->box;
    p->state.boxTypeText = "RAD. PASSIVO";
    b.Vb = 0.06f;
    b.Fb = 28;
    b.Qb = 6.65f;
    b.Radiator = {20, 6, 0.05f, 0.012f, 0, 0.08f, static_cast<int16_t>(count)};
    b.Radiator.Vas = RadiatorVasOfMass(b.Radiator, p->state.soundSpeed, p->state.twoPi);
    const RadiatorTuning t = TuneRadiators(b.Radiator, b.Vb, b.Fb, p->state.soundSpeed, p->state.twoPi);
    b.RadiatorFn = t.Fn;
    b.RadiatorAddedMass = t.addedMass;
    return p;
}

}  // namespace tvx::testing
