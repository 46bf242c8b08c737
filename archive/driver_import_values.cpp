// Values of a driver file: decimal numbers in a unit, and names.
#include <charconv>
#include <cmath>
#include <regex>

#include "archive/driver_import_sources.h"
#include "platform/text.h"

namespace tvx {

bool ReadDecimal(std::string_view text, int shift, float& value) {
    static const std::regex form(R"(([+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+))(?:[eE]([+-]?[0-9]{1,4}))?)");
    const std::string number = CleanText(text);
    value = 0;
    if (number.empty()) return true;
    std::smatch m;
    if (!std::regex_match(number, m, form)) return false;
    // The unit moves the decimal point: the digits are read once, as typed.
    const int exponent = (m[2].matched ? std::stoi(m[2].str()) : 0) + shift;
    const std::string scaled = m[1].str() + "e" + std::to_string(exponent);
    const char* first = scaled.data() + (scaled.front() == '+' ? 1 : 0);
    const auto [end, error] = std::from_chars(first, scaled.data() + scaled.size(), value);
    return error == std::errc() && end == scaled.data() + scaled.size() && std::isfinite(value);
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
