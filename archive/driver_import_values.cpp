// Values of a driver file: decimal numbers in a unit, and names.
#include "archive/driver_import_sources.h"
#include "platform/errors/shown_text.h"
#include "platform/numbers/number_text.h"
#include "platform/screen/text.h"

namespace tvx {

bool ReadDecimal(std::string_view text, int shift, float& value, DecimalMark mark) {
    const std::string number = CleanText(text);
    value = 0;
    if (number.empty()) return true;
    if (number.size() > MaxNumberLength) return false;
    const std::optional<float> read = ReadNumber(number, {.mark = mark, .shift = shift});
    if (read) value = *read;
    return read.has_value();
}

std::string NotANumber(std::string_view name, std::string_view text) {
    const std::string clean = CleanText(text);
    if (clean.size() > MaxNumberLength)
        return std::string(name) + " has " + std::to_string(clean.size()) + " characters, more than the " +
               std::to_string(MaxNumberLength) + " a number may have";
    return std::string(name) + " " + QuotedStart(clean) + " is not a number";
}

bool SameSpelling(std::string_view a, std::string_view b) {
    return UpperCase(a) == UpperCase(b);
}

std::string CleanText(std::string_view text) {
    std::string clean(text);
    for (char& c : clean)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return Trim(clean);
}

}  // namespace tvx
