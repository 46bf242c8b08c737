#pragma once
// Designed boxes for the response model tests, on a plausible 12-inch woofer (Fs 30 Hz,
// Qt 0.353, Vas 0.1 m^3) whose derived quantities come from ComputeDerived.
#include <cmath>
#include <memory>

#include "shell/program.h"
#include "transducer/transducer.h"

namespace tvx::testing {

inline std::unique_ptr<Program> SweepProgram() {
    auto p = std::make_unique<Program>();
    TransducerParams& w = p->woofer;
    w.Name = "W300";
    w.Maker = "ACME";
    w.Fs = 30;
    w.Qm = 3;
    w.Qe = 0.4f;
    w.Mms = 0.03f;
    w.Vas = 0.1f;
    w.Znom = 8;
    w.Sd = 0.05f;
    w.Xmax = 0.005f;
    w.Zmax = 40;
    w.Re = 6;
    w.Pe = 60;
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

inline float Impedance(const ResponseRow& row) { return 2.5f * row.ZPlot + 37.5f; }
inline float Phase(const ResponseRow& row) { return 9 * row.PhasePlot + 45; }
inline float MaxPower(const ResponseRow& row) { return 10 * row.PerPlot + 150; }
inline float MaxSpl(const ResponseRow& row) { return 2.5f * row.SplPlot + 107.5f; }

}  // namespace tvx::testing
