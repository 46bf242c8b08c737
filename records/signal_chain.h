#pragma once
// What stands before the woofer and around the box: up to four electrical blocks in order
// (high-pass, Linkwitz transform, parametric EQ band, gain), and the room the box radiates
// into. Kept with the box; frequencies in Hz, gains in dB.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tvx {

constexpr int MaxChainBlocks = 4;

// The codes are those of a box file.
enum class ChainBlockKind : int16_t { HighPass = 1, Linkwitz = 2, Equaliser = 3, Gain = 4 };
enum class HighPassFamily : int16_t { Butterworth = 1, LinkwitzRiley = 2, OwnQ = 3 };

struct ChainBlock {
    ChainBlockKind kind = ChainBlockKind::Gain;
    // High-pass: family, order (Butterworth 1-4, Linkwitz-Riley 2 or 4, own Q always 2),
    // corner f and, for the own-Q second order, its Q.
    HighPassFamily family = HighPassFamily::Butterworth;
    int16_t order = 2;
    float f = 0, Q = 0;  // also the EQ band's centre and Q
    float dB = 0;  // EQ band and gain
    float F0 = 0, Q0 = 0, Fp = 0, Qp = 0;  // Linkwitz transform (also the room's shelf)
    bool operator==(const ChainBlock&) const = default;
};

// The codes are those of a box file: 1 full space (4 pi) ... 4 an eighth of it (pi/2).
enum class RadiationSpace : int16_t { FullSpace = 1, HalfSpace = 2, QuarterSpace = 3, EighthSpace = 4 };

enum class RoomProfileKind : int16_t { None = 0, Shelf = 1, Curve = 2 };

struct RoomPoint {
    float f = 0, dB = 0;
    bool operator==(const RoomPoint&) const = default;
};

struct RoomSetting {
    RadiationSpace space = RadiationSpace::HalfSpace;
    RoomProfileKind profile = RoomProfileKind::None;
    ChainBlock shelf;  // a Linkwitz pair: F0, Q0 to Fp, Qp (the gain rises below the corners)
    std::vector<RoomPoint> curve;  // frequency rising
    std::string curveName;  // the file it was read from, for the screens
    bool operator==(const RoomSetting&) const = default;
};

struct SignalChain {
    std::array<ChainBlock, MaxChainBlocks> blocks{};
    int16_t count = 0;
    RoomSetting room;
    bool operator==(const SignalChain&) const = default;
};

// Nothing before the woofer, half space, no room profile: every output as without a chain.
inline bool IsNeutral(const SignalChain& c) {
    return c.count == 0 && c.room.space == RadiationSpace::HalfSpace && c.room.profile == RoomProfileKind::None;
}

}  // namespace tvx
