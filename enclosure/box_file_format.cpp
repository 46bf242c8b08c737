#include "enclosure/box_file_format.h"

#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/errors/numbered_error.h"
#include "platform/files/field_forms.h"
#include "platform/files/files.h"
#include "platform/numbers/number_text.h"
#include "platform/screen/text.h"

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
    if (kind != 1 && kind != 2 && kind != 3) NotABoxFile();
    contents.boxKind = static_cast<int16_t>(kind);

    i = SkipBlanks(line, kindEnd);
    if (i < line.size() && line[i] == ',') i = SkipBlanks(line, i + 1);
    const std::size_t headerEnd = std::min(line.find(',', i), line.size());
    contents.header = TrimRight(line.substr(i, headerEnd - i));
    if (contents.header.empty()) NotABoxFile();
}

bool Vented(int kind) {
    return kind == 1 || kind == 3;
}

// The number of ducts: a whole number a vent screen can give.
int16_t DuctCount(std::string_view item) {
    const float n = StrictNumber(item);
    if (n < 1 || n > 32767 || n != std::floor(n)) NotABoxFile();
    return static_cast<int16_t>(n);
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
    if (items.atEnd()) return;
    if (Vented(contents.boxKind)) {
        contents.ducts = DuctCount(items.readText());
        if (items.atEnd()) NotABoxFile();
    }
    contents.maker = items.readText();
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
