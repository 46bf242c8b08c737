#include "cli/chain_options.h"

#include <filesystem>
#include <vector>

#include "platform/files/files.h"
#include "platform/numbers/number_text.h"
#include "simulation/room_curve.h"
#include "simulation/signal_chain.h"

namespace tvx {

namespace {

// The numbers of a text parted by commas, all of them numbers, exactly `count` of them.
std::optional<std::vector<float>> Numbers(std::string_view text, std::size_t count) {
    std::vector<float> numbers;
    for (;;) {
        const std::size_t comma = text.find(',');
        const std::optional<float> n = ReadNumber(text.substr(0, comma));
        if (!n) return std::nullopt;
        numbers.push_back(*n);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (numbers.size() != count) return std::nullopt;
    return numbers;
}

// The block `b` with the numbers of `text`, parted by commas, in `fields` in their order;
// nothing unless they are exactly as many and the block is valid.
using BlockFields = std::vector<float ChainBlock::*>;
std::optional<ChainBlock> BlockOf(std::string_view text, ChainBlock b, const BlockFields& fields) {
    const auto n = Numbers(text, fields.size());
    if (!n) return std::nullopt;
    for (std::size_t i = 0; i < fields.size(); ++i) b.*fields[i] = (*n)[i];
    if (!ValidBlock(b)) return std::nullopt;
    return b;
}

ChainBlock OfKind(ChainBlockKind kind) {
    ChainBlock b;
    b.kind = kind;
    return b;
}

}  // namespace

std::optional<ChainBlock> HighPassOption(std::string_view text) {
    struct Filter {
        std::string_view name;
        HighPassFamily family;
        int16_t order;
    };
    constexpr Filter Filters[] = {
        {"bw1", HighPassFamily::Butterworth, 1},   {"bw2", HighPassFamily::Butterworth, 2},
        {"bw3", HighPassFamily::Butterworth, 3},   {"bw4", HighPassFamily::Butterworth, 4},
        {"lr2", HighPassFamily::LinkwitzRiley, 2}, {"lr4", HighPassFamily::LinkwitzRiley, 4},
        {"q2", HighPassFamily::OwnQ, 2},
    };
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    for (const Filter& filter : Filters) {
        if (text.substr(0, comma) != filter.name) continue;
        ChainBlock b = OfKind(ChainBlockKind::HighPass);
        b.family = filter.family;
        b.order = filter.order;
        const bool ownQ = filter.family == HighPassFamily::OwnQ;
        return BlockOf(text.substr(comma + 1), b,
                       ownQ ? BlockFields{&ChainBlock::f, &ChainBlock::Q} : BlockFields{&ChainBlock::f});
    }
    return std::nullopt;
}

std::optional<ChainBlock> LinkwitzOption(std::string_view text) {
    return BlockOf(text, OfKind(ChainBlockKind::Linkwitz),
                   {&ChainBlock::F0, &ChainBlock::Q0, &ChainBlock::Fp, &ChainBlock::Qp});
}

std::optional<ChainBlock> EqOption(std::string_view text) {
    return BlockOf(text, OfKind(ChainBlockKind::Equaliser),
                   {&ChainBlock::f, &ChainBlock::Q, &ChainBlock::dB});
}

std::optional<ChainBlock> GainOption(std::string_view text) {
    return BlockOf(text, OfKind(ChainBlockKind::Gain), {&ChainBlock::dB});
}

std::optional<RadiationSpace> SpaceOption(std::string_view text) {
    if (text == "4pi") return RadiationSpace::FullSpace;
    if (text == "2pi") return RadiationSpace::HalfSpace;
    if (text == "pi") return RadiationSpace::QuarterSpace;
    if (text == "pi/2") return RadiationSpace::EighthSpace;
    return std::nullopt;
}

namespace {

std::string RoomCurveFaultText(const RoomCurveRead& read) {
    const std::string line = "line " + std::to_string(read.line);
    switch (read.fault) {
    case RoomCurveFault::None: return "";
    case RoomCurveFault::NotTwoNumbers: return line + " is not a frequency in Hz and a level in dB";
    case RoomCurveFault::OutOfRange: return line + " is not a frequency from 1 to 100000 Hz and a level from -40 to 40 dB";
    case RoomCurveFault::NotRising: return line + ": the frequency is not above the one before it";
    case RoomCurveFault::TooManyPoints: return line + " is one point past the 200 a room curve may have";
    case RoomCurveFault::TooFewPoints: return "a room curve needs two points or more";
    }
    return "";
}

}  // namespace

std::string ReadChainOptions(const std::vector<ChainBlock>& blocks, const std::string& space,
                             const std::string& room, ChainOverride& chain) {
    if (blocks.size() > MaxChainBlocks)
        return "at most " + std::to_string(MaxChainBlocks) + " blocks stand before the woofer, not " +
               std::to_string(blocks.size());
    if (!blocks.empty()) chain.blocks = blocks;
    if (!space.empty()) chain.space = SpaceOption(space);
    if (room.empty()) return "";
    std::string text;
    const HostFileRead read = ReadHostFile(room, TextFileLimit, text);
    switch (read.outcome) {
    case HostFileRead::Read: break;
    case HostFileRead::Missing: return "--room: " + room + ": no such file";
    case HostFileRead::NotAFile: return "--room: " + room + " " + read.kind + ", not a file";
    case HostFileRead::TooLarge: return "--room: " + room + " is too large for a room curve";
    case HostFileRead::Unreadable: return "--room: " + room + " cannot be read";
    }
    const RoomCurveRead curve = ReadRoomCurve(text);
    if (curve.fault != RoomCurveFault::None) return "--room: " + room + ": " + RoomCurveFaultText(curve);
    RoomSetting setting;
    setting.profile = RoomProfileKind::Curve;
    setting.curve = curve.points;
    setting.curveName = std::filesystem::path(room).filename().string();
    chain.room = setting;
    return "";
}

}  // namespace tvx
