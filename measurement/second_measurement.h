#pragma once
// The woofer's mass, compliance, Vas and force factor from a second measurement of it: with a
// known mass added to its cone (the resonance falls) or on a known closed volume (it rises).
#include "measurement/impedance_fit.h"

namespace tvx {

namespace air {  // as the program's model has them
inline constexpr double Density = 1.18;  // kg/m^3
inline constexpr double SoundSpeed = 345;  // m/s
}  // namespace air

// A value and one standard deviation of it; value 0 = unknown.
struct Estimate {
    double value = 0, sigma = 0;
};

struct MotorParameters {
    Estimate Mms, Cms, Vas, BL;  // kg, m/N, m^3, T m
    Estimate Rms;  // kg/s, the suspension's mechanical resistance: 2 pi Fs Mms / Qms
    bool movedWrongWay = false;  // the second resonance did not move as its load makes it: all unknown
};

// With `sd` (m^2; 0 = unknown) the values that need it; without it those stay unknown.
// Added mass in kg: Mms = M / ((Fs / Fm)^2 - 1), Cms = 1 / ((2 pi Fs)^2 Mms).
MotorParameters FromAddedMass(const FreeAirFit& free, const FreeAirFit& loaded, double addedKg, double sd);
// Closed volume in m^3: Vas = Vb (Fc Qec / (Fs Qes) - 1), which holds whatever air the box adds
// to the moving mass; Cms = Vas / (rho c^2 Sd^2).
MotorParameters FromClosedVolume(const FreeAirFit& free, const FreeAirFit& boxed, double boxM3, double sd);

}  // namespace tvx
