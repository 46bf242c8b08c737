#pragma once
// What limits a real box at a drive level: how far the cone moves, how fast the air in the
// ducts moves, and the largest input power that Xmax, Pe and a duct velocity limit each allow.
// The drive level is a power rated on Znom, as graph 3's maximum power is: U = sqrt(P·Znom) rms,
// taken at the input of the B6 filter and the signal chain when there are (they stand before the
// amplifier), else at the woofer (with the added resistance).
#include "core/program_state.h"  // DefaultDuctVelocityLimit
#include "simulation/response_model.h"

namespace tvx {

// The power rated on Znom that a voltage (rms) gives.
float PowerOfVoltage(float volts, float Znom);

struct LimitsModel {
    // The excursion polynomials; for the symmetric load those of the woofer on its closed
    // chamber before its vented chamber, which is what moves the cone.
    PowerModel shape;
    float staticExcursion = 0;  // m peak at the test power, far below every resonance
    float testPower = 0, Pe = 0, Xmax = 0, twoPi = 0;
    int B6On = 0;
    float Faux = 0;
    bool hasDuct = false;  // a vented box with its vent designed
    float conePerDuct = 0;  // Sd over the ducts' total area
    float velocityLimit = 0;
    bool hasRadiator = false;  // the passive-radiator box
    float radiatorXmax = 0;  // m
    ChainModel chain;  // before the woofer: the test power is taken at its input
};

struct PointLimits {
    float excursionMm = 0;  // peak, at the test power
    float ductVelocity = 0;  // m/s peak at the test power; 0 without ducts
    float maxPowerXmax = 0;  // W: the cone reaches Xmax
    float maxPowerPe = 0;  // W: the voice coil's thermal limit, Pe / |H|^2 through the B6 filter
    float maxPowerVelocity = 0;  // W: the duct reaches the velocity limit; 0 without ducts
    float radiatorExcursionMm = 0;  // each passive radiator's, peak; 0 without them
    float maxPowerRadiatorXmax = 0;  // W: the radiators reach their Xmax; 0 without them
};

LimitsModel PrepareLimits(const ModelInputs& in, float testPower, float velocityLimit);
// The B6 filter and the chain stand before the woofer: they shape the drive, and so every limit.
// `coilCurrent` is |I| over the current without the voice coil's inductance: the force on the
// cone, so its excursion and the duct's air, follow it; the coil's heating, rated on Znom, does not.
PointLimits EvaluateLimits(const LimitsModel& m, float f, float coilCurrent = 1);

// The highest duct velocity over the grid (m/s peak) with ducts of `ventArea` m^2 in all, at
// `power` W: the vent screen's test of each diameter.
float PeakDuctVelocity(ModelInputs in, float ventArea, float power);

}  // namespace tvx
