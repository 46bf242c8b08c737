#pragma once
// The frequency-domain model of the three box types, free of any screen: the sweeps feed it
// one grid frequency at a time, tests and benchmarks call it directly.
#include <array>
#include <string_view>

#include "records/signal_chain.h"
#include "simulation/signal_chain.h"

namespace tvx {

constexpr float AirDensity = 1.18f;  // kg/m^3

enum class ModelBox { None, Reflex, Closed, Symmetric, Radiator };
// By the type text, not the kind code: while a design dialog is open the code may already
// name the type being chosen, and the text is always the type of the committed design.
ModelBox ModelBoxOf(std::string_view boxTypeText);

// Everything the model reads, in SI units.
struct ModelInputs {
    ModelBox box = ModelBox::None;
    // woofer and derived quantities
    float Fs = 0, Qt = 0, Vas = 0, Re = 0, Zmax = 0, Mms = 0, Cms = 0, BxL = 0, Sd = 0, Pe = 0;
    float NoRef = 0, PerMax0 = 0;
    float Xmax = 0, Znom = 0;  // m, Ohm
    // box
    float Vb = 0, Fb = 0, Qb = 0, Qtc = 0, Fc = 0, Vb1 = 0, Vab2 = 0, AlfaT = 0, Qc = 0;
    int B6On = 0;
    float Faux = 0;
    float VentArea = 0;  // m^2, all ducts together; 0 while no vent is designed
    // passive radiators (Vb, Fb and Qb are the box's): each one's moving mass with its added
    // mass (kg), compliance (m/N), loss (kg/s), area (m^2) and Xmax (m), and how many
    float RadMass = 0, RadCms = 0, RadRms = 0, RadSd = 0, RadXmax = 0;
    int RadCount = 0;
    SignalChain chain;  // before the woofer, and the room
    // program constants
    float pi = 3.141593f, twoPi = 2.0f * 3.141593f, ln10 = 2.302585f, soundSpeed = 345.0f;
};

// The passive-radiator box on the frequency normalised to the woofer's Fs, s = j·f/Fs: the
// response is s^3·(s^2 + damping·s + zero) / D(s), the cone's excursion (against its value far
// below resonance in free air) |A(s)| / |D(s)|, each radiator's |share·s| / |D(s)|.
struct RadiatorPolynomials {
    std::array<float, 6> D{};  // from s^0 upwards
    std::array<float, 4> A{};
    float zero = 0;  // (fN/Fs)^2
    float damping = 0;  // the radiators' loss over their mass, on the woofer's Fs
    float share = 0;  // the cone's area over the radiators', times (fB^2 - fN^2)/Fs^2
    float Fb = 0;  // Hz: the box's tuning as the radiators give it
};

// Quantities formed once per sweep.
struct ResponseModel {
    ModelBox box = ModelBox::None;
    float twoPi = 0, ln10 = 0, degreesPerRadian = 0;
    float Re = 0, Gm = 0;
    float parallelL = 0;  // woofer compliance (with the closed chamber) seen at the terminals
    float parallelC = 0;  // moving mass seen at the terminals
    bool ventedBranch = false;  // reflex and symmetric load
    float branchR = 0, branchL = 0, branchC = 0;  // the vented branch, R, L and C in series
    // Passive radiators: in the vented branch's place of C, their loss, mass and compliance in
    // parallel (G, C and L).
    bool radiatorBranch = false;
    float radiatorG = 0, radiatorC = 0, radiatorL = 0;
    RadiatorPolynomials radiator;
    // pressure gain
    float Fs = 0, A1 = 0, A2 = 0, A3 = 0, A4 = 0;  // reflex
    float Fc = 0, Qtc = 0;  // closed
    float Fb = 0, AlfaT = 0, Qc = 0;  // symmetric
    float Ql = 0;  // symmetric: the vented chamber's loss Q, which its impedance has
    int B6On = 0;
    float Faux = 0;
    ChainModel chain;
};

struct PointResponse {
    float Lev = 0;  // dB, with the B6 filter, the chain and the room
    float LevWithoutRoom = 0;  // dB, the same without the room: where F3 is found
    float Z = 0;  // Ohm
    float PhaseDeg = 0;  // degrees
    float Gain = 0;  // |G| without the B6 filter
    float B6Gain = 0;  // |H| of the B6 filter (reflex), 0 for the other boxes
};

// The B6 auxiliary electrical filter is a second-order high-pass at Faux of Q 1.930,
// |H|^2 = w^4 / (w^4 - D w^2 + 1) with D = 2 - 1/Q^2 = 1.73154: its level and its phase both
// take D from here.
inline constexpr double B6FilterDamping = 1.73154;
// |H| of the B6 filter tuned to Faux.
float B6FilterGain(float f, float Faux);

ResponseModel PrepareResponse(const ModelInputs& in);
PointResponse EvaluateResponse(const ResponseModel& m, float f);

struct PowerModel {
    ModelBox box = ModelBox::None;
    float ln10 = 0, PerMax0 = 0, Pe = 0, NoRef = 0, splReference = 0;
    float Fs = 0, Fb = 0, Ql = 0, d6 = 0, d4 = 0, d2 = 0;  // reflex, symmetric
    float Fc = 0, Qtc = 0, k = 0;  // closed
    RadiatorPolynomials radiator;
    float radiatorXmaxRatio = 0;  // the radiators' Xmax over the woofer's
    ChainModel chain;
};

struct PointPower {
    float Pmax = 0;  // W
    float SplMax = 0;  // dB
};

PowerModel PreparePower(const ModelInputs& in);
// `gain` is |G| of the same frequency as ResponseSweep stored it. The power is the woofer's, at
// its terminals after every filter and the chain (the limits model takes it at their input);
// the room adds to the pressure.
PointPower EvaluatePower(const PowerModel& m, float f, float gain);
// Cone excursion relative to its value far below resonance in free air (the closed box tends
// to k there, the vented boxes to 1).
float RelativeExcursion(const PowerModel& m, float f);
// Each passive radiator's excursion on the same scale as RelativeExcursion's.
float RadiatorRelativeExcursion(const PowerModel& m, float f);
// Vented boxes: |1 - u^2 + j u/Ql| with u = f/Fb, the cone's volume velocity over the duct's.
float VentedLoad(const PowerModel& m, float f);

}  // namespace tvx
