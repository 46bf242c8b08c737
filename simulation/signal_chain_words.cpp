#include "simulation/signal_chain_words.h"

#include "platform/numbers/number_text.h"

namespace tvx {

namespace {

std::string N(float x) {
    return ShortestNumber(x);
}

std::string Pair(const ChainBlock& b) {
    return "from " + N(b.F0) + " Hz, Q " + N(b.Q0) + " to " + N(b.Fp) + " Hz, Q " + N(b.Qp);
}

std::string Block(const ChainBlock& b) {
    switch (b.kind) {
    case ChainBlockKind::HighPass:
        switch (b.family) {
        case HighPassFamily::Butterworth:
            return "Butterworth high-pass of order " + std::to_string(b.order) + " at " + N(b.f) + " Hz";
        case HighPassFamily::LinkwitzRiley:
            return "Linkwitz-Riley high-pass of order " + std::to_string(b.order) + " at " + N(b.f) + " Hz";
        case HighPassFamily::OwnQ: return "second-order high-pass of Q " + N(b.Q) + " at " + N(b.f) + " Hz";
        }
        return "";
    case ChainBlockKind::Linkwitz: return "Linkwitz transform " + Pair(b);
    case ChainBlockKind::Equaliser: return "EQ band at " + N(b.f) + " Hz, Q " + N(b.Q) + ", " + N(b.dB) + " dB";
    case ChainBlockKind::Gain: return "gain " + N(b.dB) + " dB";
    }
    return "";
}

}  // namespace

std::string ChainInEnglish(const SignalChain& c) {
    if (c.count == 0) return "nothing";
    std::string text;
    for (int i = 0; i < c.count; ++i) text += (i > 0 ? "; " : "") + Block(c.blocks[i]);
    return text;
}

std::string RoomInEnglish(const RoomSetting& room) {
    std::string text;
    switch (room.space) {
    case RadiationSpace::FullSpace: text = "full space (4 pi)"; break;
    case RadiationSpace::HalfSpace: text = "half space (2 pi)"; break;
    case RadiationSpace::QuarterSpace: text = "quarter space (pi)"; break;
    case RadiationSpace::EighthSpace: text = "eighth space (pi/2)"; break;
    }
    if (room.profile == RoomProfileKind::Shelf) text += ", a shelf " + Pair(room.shelf);
    if (room.profile == RoomProfileKind::Curve)
        text += ", the curve of " + room.curveName + " (" + std::to_string(room.curve.size()) + " points)";
    return text;
}

}  // namespace tvx
