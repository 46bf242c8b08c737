#include "platform/numbers/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace tvx {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsMark(char c, DecimalMark mark) {
    return c == '.' || (c == ',' && mark == DecimalMark::CommaOrPoint);
}

// Far beyond any exponent a single can use, and far within a long long when digits are added.
constexpr long long ExponentCeiling = 1'000'000;

}  // namespace

std::size_t NumberLength(std::string_view text, DecimalMark mark) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    std::size_t digits = 0;
    while (at < text.size() && IsDigit(text[at])) ++at, ++digits;
    if (at < text.size() && IsMark(text[at], mark)) {
        ++at;
        while (at < text.size() && IsDigit(text[at])) ++at, ++digits;
    }
    if (digits == 0) return 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t k = at + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
        if (k < text.size() && IsDigit(text[k])) {
            while (k < text.size() && IsDigit(text[k])) ++k;
            at = k;
        }
    }
    return at;
}

std::optional<float> ReadNumber(std::string_view text, NumberForm form) {
    if (text.empty() || NumberLength(text, form.mark) != text.size()) return std::nullopt;
    // The digits without the mark and the power of ten of the last one, then one rounding to
    // the nearest single by the standard library's locale-free conversion.
    const bool negative = text[0] == '-';
    std::size_t at = text[0] == '+' || text[0] == '-' ? 1 : 0;
    std::string digits;
    long long exponent = form.shift;
    bool fraction = false;
    for (; at < text.size() && text[at] != 'e' && text[at] != 'E'; ++at) {
        if (!IsDigit(text[at])) {
            fraction = true;  // the mark
            continue;
        }
        if (fraction) --exponent;
        if (!digits.empty() || text[at] != '0') digits += text[at];
    }
    if (at < text.size()) {
        ++at;
        const bool down = text[at] == '-';
        if (text[at] == '+' || text[at] == '-') ++at;
        long long e = 0;
        for (; at < text.size(); ++at) e = std::min(e * 10 + (text[at] - '0'), ExponentCeiling);
        exponent += down ? -e : e;
    }
    const float zero = negative ? -0.0f : 0.0f;
    if (digits.empty()) return zero;
    // The value is below 10^(size + exponent) and at least 10^(size + exponent - 1).
    const long long order = static_cast<long long>(digits.size()) + exponent;
    if (order > std::numeric_limits<float>::max_exponent10 + 1) return std::nullopt;
    if (order < std::numeric_limits<float>::min_exponent10 - 10) return zero;
    const std::string exact = (negative ? "-" : "") + digits + "e" + std::to_string(exponent);
    float value = 0;
    const auto [end, error] = std::from_chars(exact.data(), exact.data() + exact.size(), value);
    if (error == std::errc::result_out_of_range)
        return order <= 0 ? std::optional<float>(zero) : std::nullopt;
    if (error != std::errc() || end != exact.data() + exact.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string ShortestNumber(float x) {
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr);
}

std::string ShortestNumber(std::optional<float> x, std::string_view unknown) {
    return x ? ShortestNumber(*x) : std::string(unknown);
}

std::string ShortestNumberIn(float x, int shift) {
    const std::optional<float> moved = ReadNumber(ShortestNumber(x), {DecimalMark::Point, shift});
    return moved ? ShortestNumber(*moved) : ShortestNumber(x);
}

std::string FixedNumber(double x, int decimals) {
    decimals = std::clamp(decimals, 0, 20);
    // The largest double has 309 digits before the point.
    char buffer[std::numeric_limits<double>::max_exponent10 + 32];
    return std::string(
        buffer, std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals).ptr);
}

}  // namespace tvx
