// The closed-form reading of an impedance curve that starts the fit.
#include <algorithm>
#include <cmath>
#include <optional>

#include "measurement/impedance_fit.h"

namespace tvx {

namespace {

double Phase(const ImpedancePoint& p) {
    return std::arg(p.z);
}

double Magnitude(const ImpedancePoint& p) {
    return std::abs(p.z);
}

// Where a quantity crosses `level` between points i and i + 1, on a logarithmic frequency axis.
double Crossing(const ImpedanceCurve& c, std::size_t i, double a, double b, double level) {
    const double t = (level - a) / (b - a);
    return std::exp(std::log(c[i].f) + t * (std::log(c[i + 1].f) - std::log(c[i].f)));
}

}  // namespace

ClosedFormStart ClosedFormStartOf(const ImpedanceCurve& c) {
    ClosedFormStart s;
    // Re: the least resistance of the file, where neither the cone nor the coil's losses add any.
    s.Re = std::min_element(c.begin(), c.end(), [](const auto& a, const auto& b) {
               return a.z.real() < b.z.real();
           })->z.real();
    if (!(s.Re > 0)) throw NoResonance("the resistance falls to zero or below: not the impedance of a woofer");
    // The resonance: of the downward crossings of the phase through zero, the one at the
    // highest |Z| (the coil's inductance may cross again far above it).
    std::optional<std::size_t> peak;
    for (std::size_t i = 0; i + 1 < c.size(); ++i) {
        if (!(Phase(c[i]) > 0 && Phase(c[i + 1]) <= 0)) continue;
        if (!peak || std::max(Magnitude(c[i]), Magnitude(c[i + 1])) >
                         std::max(Magnitude(c[*peak]), Magnitude(c[*peak + 1])))
            peak = i;
    }
    if (!peak) throw NoResonance("the phase never falls through zero: no resonance in the file's range");
    const std::size_t i = *peak;
    s.Fs = Crossing(c, i, Phase(c[i]), Phase(c[i + 1]), 0);
    const double t = (std::log(s.Fs) - std::log(c[i].f)) / (std::log(c[i + 1].f) - std::log(c[i].f));
    s.Zmax = Magnitude(c[i]) + t * (Magnitude(c[i + 1]) - Magnitude(c[i]));
    s.r0 = s.Zmax / s.Re;
    const double level = s.Re * std::sqrt(s.r0);
    std::size_t below = i, above = i + 1;
    while (below > 0 && Magnitude(c[below]) > level) --below;
    while (above + 1 < c.size() && Magnitude(c[above]) > level) ++above;
    if (s.r0 <= 1.2 || Magnitude(c[below]) > level || Magnitude(c[above]) > level)
        throw NoResonance("the impedance peak at " + std::to_string(std::lround(s.Fs)) +
                          " Hz does not fall back on both sides within the file: no resonance in its range");
    s.f1 = Crossing(c, below, Magnitude(c[below]), Magnitude(c[below + 1]), level);
    s.f2 = Crossing(c, above - 1, Magnitude(c[above - 1]), Magnitude(c[above]), level);
    s.Qms = s.Fs * std::sqrt(s.r0) / (s.f2 - s.f1);
    s.Qes = s.Qms / (s.r0 - 1);
    s.pointsAroundResonance = above - below - 1;
    return s;
}

}  // namespace tvx
