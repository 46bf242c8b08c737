#pragma once
// Designed boxes with hand-made response curves for the graph tests: simple closed forms that
// look like what the model gives (a high-pass level, one impedance peak, a power limit), so the
// graphs can be drawn and read without running a sweep.
#include <cmath>

#include "core/program.h"

namespace tvx::testing {

inline void SetWoofer(Program& p) {
    p.woofer.Maker = "ACME";
    p.woofer.Name = "W200";
    p.woofer.Fs = 30;
    p.woofer.Qt = 0.4f;
    p.woofer.Vas = 0.08f;
    p.woofer.Re = 6;
    p.woofer.Zmax = 40;
    p.woofer.Pe = 60;
    p.woofer.Ragg = 0;
    p.derived.Spl = 88.5f;
    p.derived.PerMax0 = 20;
    p.derived.NoRef = 0.005f;
}

// Level of a second-order high-pass at fc (dB), impedance peak at fr, power limited by Pe.
inline void FillCurves(Program& p, float fc, float q, float fr, float zmax) {
    float x = 1.0f;
    for (auto& row : p.table) {
        const double f = std::pow(10.0, x);
        const double w = f / fc, w2 = w * w;
        const double gain = w2 / std::sqrt((w2 - 1) * (w2 - 1) + w2 / (q * q));
        const double detune = 3 * (f / fr - fr / f);
        const double zr = 6 + (zmax - 6) / (1 + detune * detune);
        const double zi = -(zmax - 6) * detune / (1 + detune * detune);
        const double z = std::hypot(zr, zi), phase = std::atan(zi / zr) * 180 / M_PI;
        const double excursion = 1 / std::sqrt(w2 * w2 + w2 * (1 / (q * q) - 2) + 1);
        const double pmax = std::min(60.0, 20 / (excursion * excursion));
        const double spl = 10 * std::log10(gain * gain * 0.005 * pmax / 6.18825e-12);
        row = {x,
               static_cast<float>(20 * std::log10(gain)),
               static_cast<float>(z / 2.5 - 15),
               static_cast<float>(phase / 9 - 5),
               static_cast<float>(gain),
               static_cast<float>(pmax / 10 - 15),
               static_cast<float>(spl / 2.5 - 43),
               0};
        x += 0.01f;
    }
}

inline void DesignClosedBox(Program& p) {
    const float fc = 53;
    SetWoofer(p);
    p.state.boxTypeText = "BOX CHIUSO";
    p.box.BoxKind = ClosedBox;
    p.box.Vb = 0.0377f;
    p.box.Qtc = 0.707f;
    p.box.Fc = fc;
    FillCurves(p, fc, 0.707f, fc, 30);
    p.box.LogF3 = std::log10(fc);
}

inline void DesignReflexBox(Program& p) {
    SetWoofer(p);
    p.state.boxTypeText = "BOX REFLEX";
    p.box.BoxKind = BassReflex;
    p.box.Vb = 0.06f;
    p.box.Fb = 32;
    p.box.Qb = 7;
    FillCurves(p, 36, 0.6f, 50, 28);
    p.box.LogF3 = std::log10(36.0f);
}

inline void DesignSymmetricLoad(Program& p) {
    SetWoofer(p);
    p.state.boxTypeText = "C. SIMMETRICO";
    p.box.BoxKind = SymmetricLoad;
    p.box.q = 0.7f;
    p.box.AlfaT = 2.5f;
    p.box.Vb1 = 0.03f;
    p.box.Vab2 = 0.02f;
    p.box.Fc = 55;
    p.box.LogFl = std::log10(40.0f);
    p.box.LevFl = -3;
    p.box.LogFh = std::log10(90.0f);
    p.box.LevFh = -3;
    FillCurves(p, 40, 0.7f, 55, 25);
}

}  // namespace tvx::testing
