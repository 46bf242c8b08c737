// Values of a driver file: decimal numbers in a unit, and names.
#include <charconv>
#include <cmath>

#include "archive/driver_import_sources.h"
#include "platform/errors/shown_text.h"
#include "platform/screen/text.h"

namespace tvx {

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digits from `at` on; returns how many.
std::size_t SkipDigits(std::string_view text, std::size_t& at) {
    const std::size_t from = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    return at - from;
}
}  // namespace

bool ReadDecimal(std::string_view text, int shift, float& value) {
    const std::string number = CleanText(text);
    value = 0;
    if (number.empty()) return true;
    if (number.size() > MaxNumberLength) return false;
    // [+-] digits [. digits] or [+-] . digits, then [e [+-] 1 to 4 digits]: one pass, no
    // backtracking.
    std::size_t at = number[0] == '+' || number[0] == '-' ? 1 : 0;
    std::size_t digits = SkipDigits(number, at);
    if (at < number.size() && number[at] == '.') {
        ++at;
        digits += SkipDigits(number, at);
    }
    if (digits == 0) return false;
    const std::size_t mantissaEnd = at;
    int exponent = 0;
    if (at < number.size() && (number[at] == 'e' || number[at] == 'E')) {
        ++at;
        const std::size_t signAt = at;
        if (at < number.size() && (number[at] == '+' || number[at] == '-')) ++at;
        const std::size_t first = at;
        const std::size_t count = SkipDigits(number, at);
        if (count < 1 || count > 4) return false;
        std::from_chars(number.data() + first, number.data() + at, exponent);
        if (number[signAt] == '-') exponent = -exponent;
    }
    if (at != number.size()) return false;
    // The unit moves the decimal point: the digits are read once, as typed.
    const std::size_t signs = number[0] == '+' ? 1 : 0;
    const std::string scaled =
        number.substr(signs, mantissaEnd - signs) + "e" + std::to_string(exponent + shift);
    const auto [end, error] = std::from_chars(scaled.data(), scaled.data() + scaled.size(), value);
    return error == std::errc() && end == scaled.data() + scaled.size() && std::isfinite(value);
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
