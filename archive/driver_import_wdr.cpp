// The .wdr driver file: INI text, a [Driver] section of key=value lines in SI units, keys in
// any case, CRLF or LF line ends, UTF-8 or Latin-1 text, numbers with a decimal point or, as
// the writer's locale gave them, a decimal comma. A value of 0 (or less) or a missing key is
// unknown; keys the import has no place for are passed over. The older layout's [Main] and
// [Parameters] sections (Vas in litres, Le in mH, Znom as Z) fill what [Driver] leaves unknown.
#include <optional>

#include "archive/driver_import_sources.h"
#include "platform/errors/shown_text.h"
#include "platform/screen/text.h"

namespace tvx {

namespace {

struct Key {
    const char* name;
    float DataSheet::*sheet;
    float DriverExtension::*extension;
    int olderShift = 0;  // the older layout's unit: decimal places from the SI one
};

constexpr Key Numbers[] = {
    {"Fs", &DataSheet::Fs, nullptr},         {"Qms", &DataSheet::Qm, nullptr},
    {"Qes", &DataSheet::Qe, nullptr},        {"Qts", &DataSheet::Qt, nullptr},
    {"Vas", &DataSheet::Vas, nullptr},       {"Re", &DataSheet::Re, nullptr},
    {"Znom", &DataSheet::Znom, nullptr},     {"BL", &DataSheet::BxL, nullptr},
    {"Xmax", &DataSheet::Xmax, nullptr},     {"Sd", &DataSheet::Sd, nullptr},
    {"Mms", &DataSheet::Mms, nullptr},       {"Cms", &DataSheet::Cms, nullptr},
    {"Pe", &DataSheet::Pe, nullptr},         {"Le", nullptr, &DriverExtension::Le},
    {"Rms", nullptr, &DriverExtension::Rms},    {"R2", nullptr, &DriverExtension::R2},
    {"L2", nullptr, &DriverExtension::L2},
};

// The older layout: the same keys, Vas in litres, Le in mH, and Z for Znom.
constexpr Key OlderNumbers[] = {
    {"Vas", &DataSheet::Vas, nullptr, -3},
    {"Le", nullptr, &DriverExtension::Le, -3},
    {"Z", &DataSheet::Znom, nullptr},
};

enum class Section { Other, Driver, Older };

// UTF-8 as it is; anything else is taken as Latin-1, whose characters are the first 256 of
// Unicode.
std::string AsUtf8(std::string_view text) {
    bool utf8 = true;
    for (std::size_t i = 0, n = 0; utf8 && i < text.size(); i += n) utf8 = (n = Utf8CharLength(text.substr(i))) != 0;
    if (utf8) return std::string(text);
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

[[noreturn]] void Refuse(int line, const std::string& reason) {
    throw DriverFileError("line " + std::to_string(line) + ": " + reason);
}

// A number as the file's writer gave it: "0,469" in a locale with a decimal comma.
bool ReadLocaleDecimal(const std::string& value, int shift, float& number) {
    return ReadDecimal(value, shift, number, DecimalMark::CommaOrPoint);
}

const Key* FindKey(const std::string& key, bool older) {
    if (older)
        for (const Key& k : OlderNumbers)
            if (SameSpelling(key, k.name)) return &k;
    for (const Key& k : Numbers)
        if (SameSpelling(key, k.name)) return &k;
    return nullptr;
}

// One key=value of a section into the driver.
void TakeValue(SourceDriver& driver, const std::string& key, const std::string& value, int line, bool older) {
    // Brand wins over Manufacturer, in either order; an empty value says nothing.
    const bool brand = SameSpelling(key, "Brand");
    if (brand || SameSpelling(key, "Manufacturer")) {
        if (!value.empty() && (brand || driver.sheet.Maker.empty()))
            driver.sheet.Maker = CleanText(value);
        return;
    }
    if (SameSpelling(key, "Model")) {
        driver.sheet.Name = CleanText(value);
        return;
    }
    if (SameSpelling(key, "numVC")) {
        float coils = 0;
        if (!ReadLocaleDecimal(value, 0, coils) || !IsVoiceCoilCount(coils))
            Refuse(line, "numVC " + QuotedStart(value) + " is not a number of voice coils (1 to " +
                             std::to_string(MaxVoiceCoils) + ")");
        driver.extension.voiceCoils = static_cast<int>(coils);
        return;
    }
    const Key* k = FindKey(key, older);
    if (!k) return;
    float number = 0;
    if (!ReadLocaleDecimal(value, older ? k->olderShift : 0, number))
        Refuse(line, NotANumber(k->name, value));
    if (number < 0) number = 0;  // unknown, as 0
    if (k->sheet) driver.sheet.*k->sheet = number;
    if (k->extension) driver.extension.*k->extension = number;
}

// What [Driver] leaves unknown, from the older sections.
void Complete(SourceDriver& driver, const SourceDriver& older) {
    for (const Key& k : Numbers) {
        if (k.sheet && driver.sheet.*k.sheet == 0) driver.sheet.*k.sheet = older.sheet.*k.sheet;
        if (k.extension && driver.extension.*k.extension == 0)
            driver.extension.*k.extension = older.extension.*k.extension;
    }
    if (driver.extension.voiceCoils == 0) driver.extension.voiceCoils = older.extension.voiceCoils;
    if (driver.sheet.Maker.empty()) driver.sheet.Maker = older.sheet.Maker;
    if (driver.sheet.Name.empty()) driver.sheet.Name = older.sheet.Name;
}

}  // namespace

void ReadWdrDriver(std::string_view bytes, const DriverSink& sink) {
    if (bytes.find('\0') != std::string_view::npos) throw DriverFileError("binary data, not a driver file");
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const std::string text = AsUtf8(bytes);
    std::optional<SourceDriver> driver, older;
    Section section = Section::Other;
    int line = 0;
    for (std::size_t start = 0; start <= text.size(); ++line) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string content = CleanText(std::string_view(text).substr(start, end - start));
        start = end + 1;
        if (content.empty() || content.front() == ';' || content.front() == '#') continue;
        if (content.front() == '[') {
            if (content.back() != ']') Refuse(line + 1, "a section heading without its closing ]");
            const std::string name = Trim(content.substr(1, content.size() - 2));
            section = SameSpelling(name, "Driver")                                         ? Section::Driver
                      : SameSpelling(name, "Main") || SameSpelling(name, "Parameters") ? Section::Older
                                                                                       : Section::Other;
            std::optional<SourceDriver>& into = section == Section::Driver ? driver : older;
            if (section != Section::Other && !into) into.emplace().line = line + 1;
            continue;
        }
        if (section == Section::Other) continue;
        const std::size_t equals = content.find('=');
        if (equals == std::string::npos) Refuse(line + 1, QuotedStart(content) + " is not a key=value line");
        TakeValue(section == Section::Driver ? *driver : *older, Trim(content.substr(0, equals)),
                  Trim(content.substr(equals + 1)), line + 1, section == Section::Older);
    }
    if (!driver && !older) throw DriverFileError("no [Driver] section: not a driver file");
    if (!driver) driver = older;
    else if (older) Complete(*driver, *older);
    sink.driver(*driver);
}

}  // namespace tvx
