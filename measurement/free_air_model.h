#pragma once
// The woofer in free air as the program models it: the voice coil's resistance Re and its
// inductance, in series with the motional impedance of the cone, a parallel resonance of
// Re Qms / Qes at Fs whose mechanical Q is Qms. The inductance is a plain Le, or the LR-2 model
// that real coils follow: Le in series with R2 parallel L2 (the coil's eddy-current losses).
#include <complex>

namespace tvx {

// The voice coil's inductance; 0 = unknown (no inductance). R2 = 0: a plain Le.
struct VoiceCoil {
    double Le = 0, R2 = 0, L2 = 0;  // H, Ohm, H
};

// The impedance the inductance adds in series at `f` Hz.
inline std::complex<double> CoilImpedance(const VoiceCoil& c, double f) {
    const double w = 2 * 3.14159265358979323846 * f;
    std::complex<double> z(0, w * c.Le);
    if (c.R2 > 0 && c.L2 > 0) {
        const std::complex<double> l2(0, w * c.L2);
        z += c.R2 * l2 / (c.R2 + l2);
    }
    return z;
}

struct FreeAirWoofer {
    double Re = 0, Fs = 0, Qms = 0, Qes = 0;
    VoiceCoil coil;
};

inline std::complex<double> FreeAirImpedance(const FreeAirWoofer& w, double f) {
    const double u = f / w.Fs - w.Fs / f;
    return w.Re + w.Re * w.Qms / w.Qes / std::complex<double>(1, w.Qms * u) + CoilImpedance(w.coil, f);
}

}  // namespace tvx
