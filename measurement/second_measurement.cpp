// The second measurement's values, each with the standard deviation that the fits' own carry
// into it (the fits taken as independent, each value's logarithm moved a little in turn).
#include "measurement/second_measurement.h"

#include <array>
#include <cmath>
#include <functional>

namespace tvx {

namespace {

constexpr double TwoPi = 2 * 3.14159265358979323846;

// What the formulas read: the free-air Fs, Re, Qes, Qms and the second resonance with its Qes.
enum Input { Fs, Re, Qes, Qms, Fs2, Qes2, InputCount };
using Inputs = std::array<double, InputCount>;

struct Measured {
    Inputs value, sigma;
};

Measured MeasuredOf(const FreeAirFit& free, const FreeAirFit& second) {
    return {{free.woofer.Fs, free.woofer.Re, free.woofer.Qes, free.woofer.Qms, second.woofer.Fs, second.woofer.Qes},
            {free.sigma.Fs, free.sigma.Re, free.sigma.Qes, free.sigma.Qms, second.sigma.Fs, second.sigma.Qes}};
}

Estimate Propagated(const Measured& m, const std::function<double(const Inputs&)>& g) {
    const double value = g(m.value);
    double variance = 0;
    for (int i = 0; i < InputCount; ++i) {
        if (!(m.sigma[i] > 0)) continue;  // an undetermined input adds nothing it can tell
        Inputs up = m.value, down = m.value;
        constexpr double step = 1e-6;
        up[i] *= std::exp(step), down[i] *= std::exp(-step);
        const double slope = (g(up) - g(down)) / (2 * step);  // by the input's logarithm
        variance += std::pow(slope * m.sigma[i] / m.value[i], 2);
    }
    return {value, std::sqrt(variance)};
}

double VasFromCms(double cms, double sd) {
    return air::Density * air::SoundSpeed * air::SoundSpeed * sd * sd * cms;
}

double CmsFromVas(double vas, double sd) {
    return vas / (air::Density * air::SoundSpeed * air::SoundSpeed * sd * sd);
}

double MmsFromCms(double fs, double cms) {
    return 1 / (TwoPi * fs * TwoPi * fs * cms);
}

double ForceFactor(const Inputs& v, double mms) {
    return std::sqrt(TwoPi * v[Fs] * mms * v[Re] / v[Qes]);
}

double MechanicalResistance(const Inputs& v, double mms) {
    return TwoPi * v[Fs] * mms / v[Qms];
}

}  // namespace

MotorParameters FromAddedMass(const FreeAirFit& free, const FreeAirFit& loaded, double addedKg, double sd) {
    MotorParameters out;
    if (!(loaded.woofer.Fs < free.woofer.Fs)) {
        out.movedWrongWay = true;
        return out;
    }
    const Measured m = MeasuredOf(free, loaded);
    const auto mms = [addedKg](const Inputs& v) { return addedKg / (std::pow(v[Fs] / v[Fs2], 2) - 1); };
    const auto cms = [&](const Inputs& v) { return 1 / (TwoPi * v[Fs] * TwoPi * v[Fs] * mms(v)); };
    out.Mms = Propagated(m, mms);
    out.Cms = Propagated(m, cms);
    out.BL = Propagated(m, [&](const Inputs& v) { return ForceFactor(v, mms(v)); });
    out.Rms = Propagated(m, [&](const Inputs& v) { return MechanicalResistance(v, mms(v)); });
    if (sd > 0) out.Vas = Propagated(m, [&](const Inputs& v) { return VasFromCms(cms(v), sd); });
    return out;
}

MotorParameters FromClosedVolume(const FreeAirFit& free, const FreeAirFit& boxed, double boxM3, double sd) {
    MotorParameters out;
    const auto vas = [boxM3](const Inputs& v) { return boxM3 * (v[Fs2] * v[Qes2] / (v[Fs] * v[Qes]) - 1); };
    const Measured m = MeasuredOf(free, boxed);
    if (!(boxed.woofer.Fs > free.woofer.Fs) || !(vas(m.value) > 0)) {
        out.movedWrongWay = true;
        return out;
    }
    out.Vas = Propagated(m, vas);
    if (sd <= 0) return out;
    const auto cms = [&](const Inputs& v) { return CmsFromVas(vas(v), sd); };
    out.Cms = Propagated(m, cms);
    out.Mms = Propagated(m, [&](const Inputs& v) { return MmsFromCms(v[Fs], cms(v)); });
    out.BL = Propagated(m, [&](const Inputs& v) { return ForceFactor(v, MmsFromCms(v[Fs], cms(v))); });
    out.Rms = Propagated(m, [&](const Inputs& v) { return MechanicalResistance(v, MmsFromCms(v[Fs], cms(v))); });
    return out;
}

}  // namespace tvx
