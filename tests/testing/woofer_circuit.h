#pragma once
// A woofer solved as its circuit in the tests: the voice coil (Re, a series inductance Le and an
// eddy-current loss R2 parallel L2) driving the cone through the force factor, the cone a mass,
// a compliance and a mechanical resistance, optionally loaded by an added mass and the air
// spring of a closed volume. Written out as the ZMA text a measurement program would give.
#include <cmath>
#include <complex>
#include <cstdio>
#include <random>
#include <string>

namespace tvx::testing {

struct WooferCircuit {
    double Re = 6.2, Le = 0.4e-3, R2 = 4.0, L2 = 1.2e-3;  // R2 = 0: no eddy-current loss
    double BL = 7.5, Mms = 0.025, Cms = 1.1e-3, Rms = 1.4;  // T m, kg, m/N, kg/s
    double Sd = 0.022;  // m^2
    double addedMass = 0;  // kg on the cone
    double boxM3 = 0;  // closed volume behind the cone; 0 = free air
    double boxAirMass = 0;  // kg the box's air adds to the moving mass

    static constexpr double Pi = 3.14159265358979323846;
    static constexpr double Rho = 1.18, C = 345;

    std::complex<double> impedance(double f) const {
        const double w = 2 * Pi * f;
        const std::complex<double> j(0, 1);
        std::complex<double> mech = Rms + j * w * (Mms + addedMass + boxAirMass) + 1.0 / (j * w * Cms);
        if (boxM3 > 0) mech += 1.0 / (j * w * (boxM3 / (Rho * C * C * Sd * Sd)));
        std::complex<double> coil = j * w * Le;
        if (R2 > 0) coil += R2 * (j * w * L2) / (R2 + j * w * L2);
        return Re + coil + BL * BL / mech;
    }

    // The textbook values of the free woofer.
    double Fs() const { return 1 / (2 * Pi * std::sqrt(Mms * Cms)); }
    double Qms() const { return 2 * Pi * Fs() * Mms / Rms; }
    double Qes() const { return 2 * Pi * Fs() * Mms * Re / (BL * BL); }
    double Vas() const { return Rho * C * C * Sd * Sd * Cms; }
};

// `points` frequencies spaced evenly on a log scale from `from` to `to` Hz, written as
// frequency, |Z| and phase in degrees after a comment line; each |Z| and phase moved by up to
// +-`noise` (a fraction; the phase by that many radians) with a fixed seed.
inline std::string ZmaText(const WooferCircuit& c, int points = 400, double noise = 0, double from = 10,
                           double to = 20000, unsigned seed = 1) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> spread(-noise, noise);
    std::string text = "* the woofer's circuit\n";
    for (int i = 0; i < points; ++i) {
        const double f = from * std::pow(to / from, double(i) / (points - 1));
        const std::complex<double> z = c.impedance(f) * (1 + spread(random));
        const double phase = std::arg(z) + spread(random);
        char line[96];
        std::snprintf(line, sizeof line, "%.6f %.6f %.6f\n", f, std::abs(z), phase * 180 / WooferCircuit::Pi);
        text += line;
    }
    return text;
}

// How far a fitted value is from the circuit's, relative to it: 0.01 is 1 %.
inline double Off(double got, double want) {
    return std::abs(got / want - 1);
}

}  // namespace tvx::testing
