#pragma once
// The response formulas once more, written plainly in double precision, to check that the
// single-precision sweep loses nothing but rounding.
#include <cmath>
#include <complex>

#include "simulation/response_model.h"

namespace tvx::testing {

struct ReferencePoint {
    double Lev, Z, Phase, Gain, B6Gain, Pmax, SplMax;
};

inline ReferencePoint ReferenceAt(const ModelInputs& in, double f) {
    using C = std::complex<double>;
    const double pi = in.pi, rho = 1.18, c = in.soundSpeed, w = 2 * pi * f;
    const double bl2 = double(in.BxL) * in.BxL, sd2 = double(in.Sd) * in.Sd;
    const double Gm = 1 / (double(in.Zmax) - in.Re);
    const C j(0, 1);
    ReferencePoint r{};
    C Ym;
    double filter = 1;
    switch (in.box) {
    case ModelBox::Reflex: {
        const double Cab = in.Vb / (rho * c * c), Lcb = bl2 * Cab / sd2;
        const double Cp = sd2 / (4 * pi * pi * double(in.Fb) * in.Fb * bl2 * Cab);
        const double Rb = 2 * pi * in.Fb * Lcb / in.Qb;
        Ym = Gm + 1.0 / (j * w * (bl2 * in.Cms)) + j * w * (in.Mms / bl2) +
             1.0 / (Rb + j * (w * Lcb - 1 / (w * Cp)));
        const double h = double(in.Fb) / in.Fs, a = double(in.Vas) / in.Vb, Qt = in.Qt, Qb = in.Qb;
        const double A1 = 1 / Qt + h / Qb, A2 = h * h + 1 + a + h / (Qt * Qb), A3 = h * h / Qt + h / Qb,
                     A4 = h * h;
        const double v = f / in.Fs;
        r.Gain = std::pow(v, 4) / std::sqrt(std::pow(std::pow(v, 4) - A2 * v * v + A4, 2) +
                                            std::pow(A3 * v - A1 * std::pow(v, 3), 2));
        if (in.B6On == 1) {
            const double x = f / in.Faux;
            filter = std::sqrt(std::pow(x, 4) / (std::pow(x, 4) - 1.73154 * x * x + 1));
        }
        r.B6Gain = filter;
        break;
    }
    case ModelBox::Closed: {
        const double Cab = in.Vb / (rho * c * c);
        const double CaT = (1 - double(in.Fs) * in.Fs / (double(in.Fc) * in.Fc)) * Cab;
        const double MaT = 1 / (4 * pi * pi * double(in.Fc) * in.Fc * CaT);
        Ym = Gm + 1.0 / (j * w * (bl2 * CaT / sd2)) + j * w * (sd2 * MaT / bl2);
        const double x2 = std::pow(f / in.Fc, 2);
        r.Gain = x2 / std::sqrt((x2 - 1) * (x2 - 1) + x2 / (double(in.Qtc) * in.Qtc));
        break;
    }
    case ModelBox::Symmetric: {
        const double Lces = bl2 * in.Cms, Lc2 = bl2 * in.Vab2 / (sd2 * rho * c * c);
        const double Lp = Lces * Lc2 / (Lces + Lc2), Lc1 = bl2 * in.Vb1 / (sd2 * rho * c * c);
        const double Fb = in.Fc, Rb = 2 * pi * Fb * Lc1 / 10, Cp = 1 / (4 * pi * pi * Fb * Fb * Lc1);
        Ym = Gm + 1.0 / (j * w * Lp) + j * w * (in.Mms / bl2) + 1.0 / (Rb + j * (w * Lc1 - 1 / (w * Cp)));
        const double u = std::abs(f / Fb - Fb / f) / std::sqrt(double(in.AlfaT));
        r.Gain =
            1 / (in.AlfaT * u * std::sqrt(1 / (in.AlfaT * double(in.Qc) * in.Qc) + std::pow(u - 1 / u, 2)));
        break;
    }
    case ModelBox::Radiator:  // judged by its circuit alone (vented_circuit_test.cpp)
    case ModelBox::None: break;
    }
    const C Z = double(in.Re) + 1.0 / Ym;
    r.Z = std::abs(Z);
    r.Phase = std::atan(Z.imag() / Z.real()) * 180 / pi;
    r.Lev = 20 * std::log10(r.Gain * filter);

    double X = 0;
    if (in.box == ModelBox::Closed) {
        const double x2 = std::pow(f / in.Fc, 2), k = 1 / (double(in.Vas) / in.Vb + 1);
        X = k / std::sqrt(x2 * x2 + x2 * (1 / (double(in.Qtc) * in.Qtc) - 2) + 1);
    } else {
        const bool reflex = in.box == ModelBox::Reflex;
        const double Fb = reflex ? in.Fb : in.Fc, Ql = reflex ? in.Qb : 10.0, Qt = in.Qt;
        const double h = Fb / in.Fs, a = reflex ? double(in.Vas) / in.Vb : double(in.AlfaT);
        const double a1 = (Ql + h * Qt) / (std::sqrt(h) * Ql * Qt);
        const double a2 = (h + (a + 1 + h * h) * Ql * Qt) / (h * Ql * Qt);
        const double a3 = (h * Ql + Qt) / (std::sqrt(h) * Ql * Qt);
        const double d6 = a1 * a1 - 2 * a2, d4 = a2 * a2 + 2 - 2 * a1 * a3, d2 = a3 * a3 - 2 * a2;
        const double u = f / Fb, uv = u * f / in.Fs;
        const double N = std::pow(u, 4) + u * u * (1 / (Ql * Ql) - 2) + 1;
        const double D = std::pow(uv, 4) + d6 * std::pow(uv, 3) + d4 * uv * uv + d2 * uv + 1;
        X = std::sqrt(N / D);
    }
    r.Pmax = std::min<double>(in.PerMax0 / (X * X), in.Pe);
    r.SplMax = 10 * std::log10(r.Gain * r.Gain * in.NoRef * r.Pmax / 6.18825e-12);
    return r;
}

}  // namespace tvx::testing
