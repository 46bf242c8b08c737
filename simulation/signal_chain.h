#pragma once
// The signal chain before the woofer and the room around the box as complex functions of
// frequency: each block is one or two sections N(s)/D(s) of second order at most, s = j·f/fc.
// The chain multiplies the woofer's drive (level, phase, delay, excursion, duct velocity and
// the power limits follow it); the room multiplies the sound pressure only.
#include <array>
#include <complex>
#include <vector>

#include "records/signal_chain.h"

namespace tvx {

// ---- the ranges a block's values must stay within ----
inline constexpr float MinChainHz = 1, MaxChainHz = 1000;
inline constexpr float MinChainQ = 0.1f, MaxChainQ = 10;
inline constexpr float MaxEqDb = 24;  // an EQ band cuts or boosts by at most this much
inline constexpr float MaxGainDb = 40;
// A Linkwitz transform boosting the drive by more than this is said where the chain is set.
inline constexpr float LinkwitzBoostCeilingDb = 12;
// A room curve read from a file: its points and the level each may give.
inline constexpr std::size_t MaxRoomPoints = 200;
inline constexpr float MaxRoomDb = 40;
inline constexpr float MinRoomHz = 1, MaxRoomHz = 100000;

bool ValidHighPassOrder(HighPassFamily family, int order);
// Every value of the block within its range (a Linkwitz pair also serves as the room's shelf).
bool ValidBlock(const ChainBlock& b);
bool ValidRoomCurve(const std::vector<RoomPoint>& curve);
bool ValidRoom(const RoomSetting& room);
bool ValidChain(const SignalChain& c);

struct ChainSection {
    double n0 = 1, n1 = 0, n2 = 0, d0 = 1, d1 = 0, d2 = 0;  // N(s) = n0 + n1 s + n2 s^2, D alike
    double fc = 1;  // Hz, s = j f / fc
};

struct ChainValue {
    std::complex<double> value{1, 0};
    double groupDelay = 0;  // s, -d(arg)/d(omega)
};

struct ChainModel {
    bool neutral = true;  // no block, half space, no profile: nothing to multiply
    std::array<ChainSection, 2 * MaxChainBlocks> drive{};
    int driveSections = 0;
    double spaceGain = 1;  // pressure, relative to half space
    bool hasShelf = false;
    ChainSection shelf;
    std::vector<RoomPoint> curve;
};

ChainModel PrepareChain(const SignalChain& c);
// The product of the chain's blocks at f: what reaches the woofer per unit at the chain's input.
ChainValue DriveResponse(const ChainModel& m, double f);
// The room's factor on the sound pressure at f (a curve read from a file has no phase).
ChainValue RoomResponse(const ChainModel& m, double f);
// |DriveResponse|^2 and |RoomResponse|^2, without the phase: what the level and the limits need.
double DriveGainSquared(const ChainModel& m, double f);
double RoomGainSquared(const ChainModel& m, double f);
// |DriveResponse| in single precision, for the excursion, the duct and the power limits.
float DriveGain(const ChainModel& m, float f);

// A limit's power at the chain's input: the power the box alone allows (at the woofer) over
// the chain's gain squared. A frequency the chain cuts off allows at most PowerCeiling.
inline constexpr double PowerCeiling = 1e9;  // W
float PowerThroughChain(float boxWatts, float driveGain);

// One block alone.
ChainValue BlockResponse(const ChainBlock& b, double f);
// The largest boost of a Linkwitz transform in dB: at 0 Hz, (F0/Fp)^2, or a peak above it.
float LinkwitzBoostDb(const ChainBlock& b);
// The largest boost of the whole chain's Linkwitz transforms, or 0 when none passes the ceiling.
float BoostPastCeilingDb(const SignalChain& c);

}  // namespace tvx
