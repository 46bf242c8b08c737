// The .wdr driver file: INI text, a [Driver] section of key=value lines in SI units, keys in
// any case, CRLF or LF line ends, UTF-8 or Latin-1 text. A value of 0 or a missing key is
// unknown; keys the import has no place for are passed over.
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
};

constexpr Key Numbers[] = {
    {"Fs", &DataSheet::Fs, nullptr},         {"Qms", &DataSheet::Qm, nullptr},
    {"Qes", &DataSheet::Qe, nullptr},        {"Qts", &DataSheet::Qt, nullptr},
    {"Vas", &DataSheet::Vas, nullptr},       {"Re", &DataSheet::Re, nullptr},
    {"Znom", &DataSheet::Znom, nullptr},     {"BL", &DataSheet::BxL, nullptr},
    {"Xmax", &DataSheet::Xmax, nullptr},     {"Sd", &DataSheet::Sd, nullptr},
    {"Mms", &DataSheet::Mms, nullptr},       {"Cms", &DataSheet::Cms, nullptr},
    {"Pe", &DataSheet::Pe, nullptr},         {"Le", nullptr, &DriverExtension::Le},
    {"Rms", nullptr, &DriverExtension::Rms},
};

constexpr int MaxVoiceCoils = 4;

// The length of the UTF-8 sequence at text[i], or 0 when none starts there.
std::size_t Utf8Sequence(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c < 0x80                 ? 1
                               : c >= 0xC2 && c <= 0xDF ? 2
                               : c >= 0xE0 && c <= 0xEF ? 3
                               : c >= 0xF0 && c <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    return length;
}

// UTF-8 as it is; anything else is taken as Latin-1, whose characters are the first 256 of
// Unicode.
std::string AsUtf8(std::string_view text) {
    bool utf8 = true;
    for (std::size_t i = 0, n = 0; utf8 && i < text.size(); i += n) utf8 = (n = Utf8Sequence(text, i)) != 0;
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

// One key=value of the [Driver] section into the driver.
void TakeValue(SourceDriver& driver, const std::string& key, const std::string& value, int line) {
    if (SameSpelling(key, "Brand") || (SameSpelling(key, "Manufacturer") && driver.sheet.Maker.empty())) {
        driver.sheet.Maker = CleanText(value);
        return;
    }
    if (SameSpelling(key, "Model")) {
        driver.sheet.Name = CleanText(value);
        return;
    }
    if (SameSpelling(key, "numVC")) {
        float coils = 0;
        if (!ReadDecimal(value, 0, coils) || coils < 0 || coils > MaxVoiceCoils ||
            coils != static_cast<int>(coils))
            Refuse(line, "numVC " + QuotedStart(value) + " is not a number of voice coils (1 to " +
                             std::to_string(MaxVoiceCoils) + ")");
        driver.extension.voiceCoils = static_cast<int>(coils);
        return;
    }
    for (const Key& k : Numbers) {
        if (!SameSpelling(key, k.name)) continue;
        float number = 0;
        if (!ReadDecimal(value, 0, number))
            Refuse(line, NotANumber(k.name, value));
        if (number < 0) number = 0;  // unknown, as 0
        if (k.sheet) driver.sheet.*k.sheet = number;
        if (k.extension) driver.extension.*k.extension = number;
    }
}

}  // namespace

void ReadWdrDriver(std::string_view bytes, const DriverSink& sink) {
    if (bytes.find('\0') != std::string_view::npos) throw DriverFileError("binary data, not a driver file");
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const std::string text = AsUtf8(bytes);
    std::optional<SourceDriver> driver;
    bool inDriver = false;
    int line = 0;
    for (std::size_t start = 0; start <= text.size(); ++line) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string content = CleanText(std::string_view(text).substr(start, end - start));
        start = end + 1;
        if (content.empty() || content.front() == ';' || content.front() == '#') continue;
        if (content.front() == '[') {
            if (content.back() != ']') Refuse(line + 1, "a section heading without its closing ]");
            inDriver = SameSpelling(Trim(content.substr(1, content.size() - 2)), "Driver");
            if (inDriver && !driver) driver.emplace().line = line + 1;
            continue;
        }
        if (!inDriver) continue;
        const std::size_t equals = content.find('=');
        if (equals == std::string::npos) Refuse(line + 1, QuotedStart(content) + " is not a key=value line");
        TakeValue(*driver, Trim(content.substr(0, equals)), Trim(content.substr(equals + 1)), line + 1);
    }
    if (!driver) throw DriverFileError("no [Driver] section: not a driver file");
    sink.driver(*driver);
}

}  // namespace tvx
