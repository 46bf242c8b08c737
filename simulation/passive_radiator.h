#pragma once
// The passive radiator's own arithmetic: its suspension and loss from its data, and the mass a
// box of volume Vb needs on each radiator to tune to Fb. With n radiators of equivalent volume
// Vas each, the box resonates at fB = fN·sqrt(1 + n·Vas/Vb), where fN is one radiator's
// resonance with its added mass.
#include "records/box_design.h"

namespace tvx {

// What a radiator's data keep to, in the design dialog as in a box file: the woofer's limits on
// Sd and Xmax, a moving mass below 1 kg, bare as with the added mass, and Vas and Mms, both
// given, agreeing within 10 %.
namespace radiator_rules {
constexpr int MaxCount = 4;
constexpr float MaxQms = 99.99f;
constexpr float MaxSd = 0.5f, MaxXmax = 0.06f;  // m^2, m
constexpr float MaxMovingMass = 1.0f;  // kg
constexpr float CrossCheck = 0.1f;
}  // namespace radiator_rules

// Suspension compliance of one radiator, m/N: Vas / (rho·c^2·Sd^2).
float RadiatorCompliance(const RadiatorData& r, float soundSpeed);
// Moving mass of the bare radiator, kg, from its resonance and Vas: 1 / ((2·pi·Fs)^2 · Cms).
float RadiatorMassOfVas(const RadiatorData& r, float soundSpeed, float twoPi);
// Vas of the bare radiator, m^3, from its resonance and moving mass.
float RadiatorVasOfMass(const RadiatorData& r, float soundSpeed, float twoPi);
// Mechanical loss of one radiator, kg/s: 2·pi·Fs·Mms / Qms.
float RadiatorResistance(const RadiatorData& r, float twoPi);

struct RadiatorTuning {
    float Fn = 0;  // Hz: each radiator's resonance with its added mass
    float addedMass = 0;  // kg on each radiator; negative when the tuning cannot be reached
};
// The radiators tuning a box of volume Vb to Fb.
RadiatorTuning TuneRadiators(const RadiatorData& r, float Vb, float Fb, float soundSpeed, float twoPi);

}  // namespace tvx
