#pragma once
// A woofer's parameters from its impedance measured in free air: a start read off the curve in
// closed form, then a least-squares fit of the complex impedance (Eigen's Levenberg-Marquardt)
// over the model of free_air_model.h, once with a plain Le and, when the file reaches 2 kHz,
// once with the LR-2 inductance, which is kept when it fits clearly better.
#include <cstddef>
#include <stdexcept>

#include "measurement/free_air_model.h"
#include "measurement/zma_reader.h"

namespace tvx {

// Read off the curve: Fs where the phase crosses zero downwards at the highest peak, Re the
// least real part of the file, r0 = Zmax / Re, f1 and f2 where |Z| = Re sqrt(r0) below and above Fs,
// Qms = Fs sqrt(r0) / (f2 - f1), Qes = Qms / (r0 - 1).
struct ClosedFormStart {
    double Re = 0, Fs = 0, Zmax = 0, r0 = 0, f1 = 0, f2 = 0, Qms = 0, Qes = 0;
    std::size_t pointsAroundResonance = 0;  // of the file, from f1 to f2
};

// A curve with no resonance that lies wholly within its range.
struct NoResonance : std::runtime_error {
    using std::runtime_error::runtime_error;
};

ClosedFormStart ClosedFormStartOf(const ImpedanceCurve& curve);  // NoResonance

inline constexpr double LossyInductanceFromHz = 2000;  // the LR-2 fit is tried from here up
inline constexpr double LossyInductanceGain = 2.0 / 3;  // kept at this rms error of the plain fit or less

struct FreeAirFit {
    std::size_t points = 0;
    double fromHz = 0, toHz = 0;  // the file's range
    ClosedFormStart start;
    FreeAirWoofer woofer;  // the fit kept
    FreeAirWoofer sigma;  // one standard deviation of each value, from the fit; NaN: not determined
    bool lossyInductance = false;  // the LR-2 fit was kept
    double rmsPercent = 0;  // of the fit kept: the rms of |Z fitted - Z measured| / |Z measured|
    double plainRmsPercent = 0;
    double lossyRmsPercent = -1;  // -1: not tried (the file ends below 2 kHz)
};

FreeAirFit FitFreeAir(const ImpedanceCurve& curve);  // NoResonance

}  // namespace tvx
