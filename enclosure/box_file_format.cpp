#include "enclosure/box_file_format.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/errors/numbered_error.h"
#include "simulation/signal_chain.h"
#include "platform/files/field_forms.h"
#include "platform/files/files.h"
#include "platform/numbers/number_text.h"
#include "platform/screen/text.h"
#include "simulation/passive_radiator.h"

namespace tvx {

namespace {

constexpr std::size_t HeaderNameWidth = 16;
constexpr std::size_t PrintZoneWidth = 14;
constexpr std::string_view LineEnd = "\r\n";
constexpr char EndOfFileMark = '\x1a';  // DOS editors end a text file with Ctrl-Z

// ---- line 2: the numbers of each box kind, in file order ----

struct LineTwoField {
    float BoxFileContents::*field;
    bool positive;  // a volume, a tuning or a Q: only a value above 0 makes a box
};

constexpr LineTwoField ReflexFields[] = {
    {&BoxFileContents::Fb, true},        {&BoxFileContents::Qb, true},
    {&BoxFileContents::Vb, true},        {&BoxFileContents::VentLength, false},
    {&BoxFileContents::VentArea, false}, {&BoxFileContents::Ragg, false}};
constexpr LineTwoField ClosedFields[] = {{&BoxFileContents::Vb, true}, {&BoxFileContents::Ragg, false}};
constexpr LineTwoField SymmetricFields[] = {{&BoxFileContents::Vab2, true},
                                            {&BoxFileContents::Vb1, true},
                                            {&BoxFileContents::VentLength, false},
                                            {&BoxFileContents::VentArea, false},
                                            {&BoxFileContents::Ragg, false}};

// Empty for a kind that has no line 2.
std::span<const LineTwoField> LineTwoFields(int kind) {
    switch (kind) {
    case 1: return ReflexFields;
    case 2: return ClosedFields;
    case 3: return SymmetricFields;
    case 4: return ReflexFields;
    default: return {};
    }
}

// ---- reading ----

[[noreturn]] void NotABoxFile() {
    RaiseError(err::FileNotFound);
}

// The whole item must read as one number: sign, digits with at most one point, an optional
// exponent. Anything else in a box file means the file is not one of ours, and so is a value
// out of the single range (a damaged file, not an arithmetic overflow).
float StrictNumber(std::string_view item) {
    const std::optional<float> value = ReadNumber(Trim(item));
    if (!value) NotABoxFile();
    return *value;
}

// Lines end with CR LF as written; a lone LF or CR is taken as a line end too.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return lines;
}

std::size_t SkipBlanks(std::string_view s, std::size_t i) {
    while (i < s.size() && s[i] == ' ') ++i;
    return i;
}

// Line 1 as the print statement left it: the kind ends at the first blank or comma; the
// header starts at the next non-blank character and ends at a comma or the line end, so a
// name holding a comma comes back cut there.
void ParseLineOne(std::string_view line, BoxFileContents& contents) {
    std::size_t i = SkipBlanks(line, 0);
    const std::size_t kindEnd = std::min(line.find_first_of(" ,", i), line.size());
    const float kind = StrictNumber(line.substr(i, kindEnd - i));
    if (kind != 1 && kind != 2 && kind != 3 && kind != 4) NotABoxFile();
    contents.boxKind = static_cast<int16_t>(kind);

    i = SkipBlanks(line, kindEnd);
    if (i < line.size() && line[i] == ',') i = SkipBlanks(line, i + 1);
    const std::size_t headerEnd = std::min(line.find(',', i), line.size());
    contents.header = TrimRight(line.substr(i, headerEnd - i));
    if (contents.header.empty()) NotABoxFile();
}

// The kinds whose line 2 holds a duct count: the reflex's line serves the radiator box too.
bool Vented(int kind) {
    return kind == 1 || kind == 3 || kind == 4;
}

// A number item, which must be there.
float NextNumber(SequentialReader& items) {
    if (items.atEnd()) NotABoxFile();
    return StrictNumber(items.readText());
}

bool WholeIn(float n, int low, int high) {
    return n >= low && n <= high && n == std::floor(n);
}

// A whole number from `low` to `high`.
int NextCode(SequentialReader& items, int low, int high) {
    const float n = NextNumber(items);
    if (!WholeIn(n, low, high)) NotABoxFile();
    return static_cast<int>(n);
}

// The radiator's items in file order, with the limits of its entry.
struct RadiatorField {
    float RadiatorData::*field;
    float upper;
};
constexpr float Unbounded = 3.4e38f;
constexpr RadiatorField RadiatorFields[] = {
    {&RadiatorData::Fs, Unbounded},           {&RadiatorData::Qms, radiator_rules::MaxQms},
    {&RadiatorData::Sd, radiator_rules::MaxSd}, {&RadiatorData::Xmax, radiator_rules::MaxXmax},
    {&RadiatorData::Vas, Unbounded},          {&RadiatorData::Mms, radiator_rules::MaxMovingMass}};
// The dialog's rules, each a hair wider: the numbers come back from 7 digits, and a box the
// dialog made must load again.
constexpr float Rounding = 1e-5f;
constexpr float MaxMovingMass = radiator_rules::MaxMovingMass + Rounding;  // kg, with the added mass
constexpr float CrossCheck = radiator_rules::CrossCheck + Rounding;  // Vas and Mms agree as the dialog has them

// The radiators of a kind-4 file, which must tune its box with a mass the dialog would give.
void ParseRadiator(SequentialReader& items, BoxFileContents& contents) {
    RadiatorData& r = contents.radiator;
    for (const RadiatorField& f : RadiatorFields) {
        const float value = NextNumber(items);
        if (!(value > 0 && value <= f.upper)) NotABoxFile();
        r.*f.field = value;
    }
    r.Count = static_cast<int16_t>(NextCode(items, 1, radiator_rules::MaxCount));
    constexpr float SoundSpeed = 345.0f, TwoPi = 2.0f * 3.141593f;
    bool tunes = false;
    try {  // numbers no radiator has can overflow the arithmetic: such a file is no box either
        const bool agree = std::fabs(r.Vas - RadiatorVasOfMass(r, SoundSpeed, TwoPi)) <= r.Vas * CrossCheck;
        const RadiatorTuning t = TuneRadiators(r, contents.Vb, contents.Fb, SoundSpeed, TwoPi);
        tunes = agree && t.addedMass >= -Rounding * r.Mms && r.Mms + t.addedMass < MaxMovingMass;
    } catch (const NumberedError&) {
    }
    if (!tunes) NotABoxFile();
}

// ---- the chain and the room ----

// Each block is its kind and four numbers, whatever the kind needs of them.
std::array<float, 4> BlockNumbers(const ChainBlock& b) {
    switch (b.kind) {
    case ChainBlockKind::HighPass:
        return {static_cast<float>(b.family), static_cast<float>(b.order), b.f, b.Q};
    case ChainBlockKind::Linkwitz: return {b.F0, b.Q0, b.Fp, b.Qp};
    case ChainBlockKind::Equaliser: return {b.f, b.Q, b.dB, 0};
    case ChainBlockKind::Gain: return {b.dB, 0, 0, 0};
    }
    return {};
}

void AppendChain(const SignalChain& c, std::vector<WriteItem>& items) {
    items.emplace_back(static_cast<float>(c.count));
    for (int i = 0; i < c.count; ++i) {
        items.emplace_back(static_cast<float>(c.blocks[i].kind));
        for (float x : BlockNumbers(c.blocks[i])) items.emplace_back(x);
    }
    items.emplace_back(static_cast<float>(c.room.space));
    items.emplace_back(static_cast<float>(c.room.profile));
    if (c.room.profile == RoomProfileKind::Shelf)
        for (float x : BlockNumbers(c.room.shelf)) items.emplace_back(x);
    if (c.room.profile == RoomProfileKind::Curve) {
        items.emplace_back(static_cast<float>(c.room.curve.size()));
        for (const RoomPoint& point : c.room.curve) {
            items.emplace_back(point.f);
            items.emplace_back(point.dB);
        }
        items.emplace_back(c.room.curveName.find('"') == std::string::npos ? c.room.curveName : std::string());
    }
}

ChainBlock ReadBlock(SequentialReader& items, ChainBlockKind kind) {
    ChainBlock b;
    b.kind = kind;
    std::array<float, 4> x{};
    for (float& v : x) v = NextNumber(items);
    switch (kind) {
    case ChainBlockKind::HighPass:
        if (!WholeIn(x[0], 1, 3) || !WholeIn(x[1], 1, 4)) NotABoxFile();
        b.family = static_cast<HighPassFamily>(x[0]);
        b.order = static_cast<int16_t>(x[1]);
        b.f = x[2], b.Q = x[3];
        break;
    case ChainBlockKind::Linkwitz: b.F0 = x[0], b.Q0 = x[1], b.Fp = x[2], b.Qp = x[3]; break;
    case ChainBlockKind::Equaliser: b.f = x[0], b.Q = x[1], b.dB = x[2]; break;
    case ChainBlockKind::Gain: b.dB = x[0]; break;
    }
    if (BlockNumbers(b) != x || !ValidBlock(b)) NotABoxFile();
    return b;
}

SignalChain ReadChain(SequentialReader& items) {
    SignalChain c;
    c.count = static_cast<int16_t>(NextCode(items, 0, MaxChainBlocks));
    for (int i = 0; i < c.count; ++i)
        c.blocks[i] = ReadBlock(items, static_cast<ChainBlockKind>(NextCode(items, 1, 4)));
    c.room.space = static_cast<RadiationSpace>(NextCode(items, 1, 4));
    c.room.profile = static_cast<RoomProfileKind>(NextCode(items, 0, 2));
    if (c.room.profile == RoomProfileKind::Shelf) c.room.shelf = ReadBlock(items, ChainBlockKind::Linkwitz);
    if (c.room.profile == RoomProfileKind::Curve) {
        const int points = NextCode(items, 2, static_cast<int>(MaxRoomPoints));
        for (int i = 0; i < points; ++i) {
            const float f = NextNumber(items);
            c.room.curve.push_back({f, NextNumber(items)});
        }
        if (items.atEnd()) NotABoxFile();
        c.room.curveName = items.readText();
    }
    // A chain stored is never the neutral one: that is written as no chain at all.
    if (!ValidChain(c) || IsNeutral(c)) NotABoxFile();
    return c;
}

// Line 2: exactly the numbers of the kind and the date, then either nothing (a file of an
// earlier version) or all the items that follow the date.
void ParseLineTwo(std::string_view line, BoxFileContents& contents) {
    SequentialReader items{std::string(line)};
    for (const LineTwoField& f : LineTwoFields(contents.boxKind)) {
        if (items.atEnd()) NotABoxFile();
        const float value = StrictNumber(items.readText());
        if (value < 0 || (f.positive && value == 0)) NotABoxFile();
        contents.*f.field = value;
    }
    if (items.atEnd()) NotABoxFile();
    contents.date = items.readText();
    const bool radiator = contents.boxKind == 4;  // its items were always written
    if (items.atEnd() && !radiator) return;
    // The number of ducts: a whole number a vent screen can give.
    if (Vented(contents.boxKind)) contents.ducts = static_cast<int16_t>(NextCode(items, 1, 32767));
    if (items.atEnd()) NotABoxFile();
    contents.maker = items.readText();
    if (radiator) ParseRadiator(items, contents);
    if (!items.atEnd()) contents.chain = ReadChain(items);
    if (!items.atEnd()) NotABoxFile();
}

}  // namespace

std::string BoxFileHeader(std::string_view name, std::string_view tag) {
    if (tag.empty()) return std::string(name);
    return Left(std::string(name) + Spaces(HeaderNameWidth), HeaderNameWidth) + std::string(tag);
}

BoxFileHeaderParts SplitBoxFileHeader(std::string_view header) {
    const std::string upper = UpperCase(header);
    BoxFileHeaderParts parts;
    if (TextLength(upper) <= HeaderNameWidth) {
        parts.name = upper;
        return parts;
    }
    parts.hasLabel = true;
    parts.name = TrimRight(Left(upper, HeaderNameWidth));
    parts.label = Mid(upper, HeaderNameWidth + 1);
    // Every trailing marker goes: files stored twice with the filter carry more than one.
    while (parts.label.ends_with(B6Tag)) {
        parts.label.resize(parts.label.size() - B6Tag.size());
        parts.b6 = true;
    }
    return parts;
}

std::string ComposeBoxFile(const BoxFileContents& contents) {
    std::string kind = IntegerText(contents.boxKind);
    kind += Spaces(PrintZoneWidth - TextLength(kind) % PrintZoneWidth);
    std::string file = kind + contents.header + std::string(LineEnd);

    const auto fields = LineTwoFields(contents.boxKind);
    if (fields.empty()) return file;
    std::vector<WriteItem> items;
    for (const LineTwoField& f : fields) items.emplace_back(contents.*f.field);
    items.emplace_back(contents.date);
    if (Vented(contents.boxKind)) items.emplace_back(static_cast<float>(contents.ducts));
    items.emplace_back(contents.maker.find('"') == std::string::npos ? contents.maker : std::string());
    if (contents.boxKind == 4) {
        const RadiatorData& r = contents.radiator;
        for (const RadiatorField& f : RadiatorFields) items.emplace_back(r.*f.field);
        items.emplace_back(static_cast<float>(r.Count));
    }
    if (!IsNeutral(contents.chain)) AppendChain(contents.chain, items);
    return file + WriteFormat(items) + std::string(LineEnd);
}

BoxFileContents ParseBoxFile(std::string_view text) {
    text = text.substr(0, text.find(EndOfFileMark));
    const std::vector<std::string_view> lines = SplitLines(text);
    if (lines.size() < 2) NotABoxFile();
    for (std::size_t n = 2; n < lines.size(); ++n)
        if (!Trim(lines[n]).empty()) NotABoxFile();
    BoxFileContents contents;
    ParseLineOne(lines[0], contents);
    ParseLineTwo(lines[1], contents);
    return contents;
}

}  // namespace tvx
