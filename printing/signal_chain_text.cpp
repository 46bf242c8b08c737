#include "printing/signal_chain_text.h"

#include <cmath>

#include "platform/numbers/number_text.h"
#include "platform/screen/text.h"

namespace tvx {

namespace {

// A value rounded to two places and written without blanks or trailing zeros: "18", "0.71".
std::string Short(float x) {
    return ShortestNumber(static_cast<float>(std::round(static_cast<double>(x) * 100) / 100));
}

std::string Decibels(float dB) {
    return (dB > 0 ? "+" : "") + Short(dB) + "dB";
}

std::string HighPassShort(const ChainBlock& b) {
    switch (b.family) {
    case HighPassFamily::Butterworth: return "PA BUT" + std::to_string(b.order) + " " + Short(b.f) + "Hz";
    case HighPassFamily::LinkwitzRiley: return "PA LR" + std::to_string(b.order) + " " + Short(b.f) + "Hz";
    case HighPassFamily::OwnQ: return "PA Q" + Short(b.Q) + " " + Short(b.f) + "Hz";
    }
    return "";
}

std::string BlockShort(const ChainBlock& b) {
    switch (b.kind) {
    case ChainBlockKind::HighPass: return HighPassShort(b);
    case ChainBlockKind::Linkwitz: return "LT " + Short(b.F0) + ">" + Short(b.Fp) + "Hz";
    case ChainBlockKind::Equaliser: return "EQ " + Short(b.f) + "Hz " + Decibels(b.dB);
    case ChainBlockKind::Gain: return "G " + Decibels(b.dB);
    }
    return "";
}

}  // namespace

std::string BlockLine(const ChainBlock& b) {
    switch (b.kind) {
    case ChainBlockKind::HighPass:
        switch (b.family) {
        case HighPassFamily::Butterworth:
            return "P.ALTO BUTTERW." + Str(b.order) + UsingMask(" ####.# Hz", {b.f});
        case HighPassFamily::LinkwitzRiley:
            return "P.ALTO LINK.-RILEY" + Str(b.order) + UsingMask(" ####.# Hz", {b.f});
        case HighPassFamily::OwnQ: return UsingMask("P.ALTO Q=##.## ####.# Hz", {b.Q, b.f});
        }
        return "";
    case ChainBlockKind::Linkwitz: return UsingMask("LT ####.#/##.##>####.#/##.##", {b.F0, b.Q0, b.Fp, b.Qp});
    case ChainBlockKind::Equaliser: return UsingMask("EQ ####.# Hz Q ##.## ###.# dB", {b.f, b.Q, b.dB});
    case ChainBlockKind::Gain: return UsingMask("GUADAGNO ###.# dB", {b.dB});
    }
    return "";
}

std::string SpaceText(RadiationSpace space) {
    switch (space) {
    case RadiationSpace::FullSpace: return "4 PI";
    case RadiationSpace::HalfSpace: return "2 PI";
    case RadiationSpace::QuarterSpace: return "PI";
    case RadiationSpace::EighthSpace: return "PI/2";
    }
    return "";
}

std::string RoomProfileText(const RoomSetting& room) {
    switch (room.profile) {
    case RoomProfileKind::None: return "nessuno";
    case RoomProfileKind::Shelf: return "mensola " + Short(room.shelf.F0) + ">" + Short(room.shelf.Fp) + " Hz";
    case RoomProfileKind::Curve: return "curva " + room.curveName;
    }
    return "";
}

std::string ChainSummary(const SignalChain& c) {
    if (c.count == 0) return "Catena: nessuna";
    std::string line = "Catena: ";
    for (int i = 0; i < c.count; ++i) line += (i > 0 ? ", " : "") + BlockShort(c.blocks[i]);
    return line;
}

std::string RoomSummary(const RoomSetting& room) {
    std::string line = "Ambiente: " + SpaceText(room.space);
    if (room.profile != RoomProfileKind::None) line += ", " + RoomProfileText(room);
    return line;
}

std::string ChainNotice(const SignalChain& c, std::size_t width) {
    return Left(ChainSummary(c) + "  " + RoomSummary(c.room), width);
}

}  // namespace tvx
