// Text services: character-counted cuts of UTF-8 texts, number texts with and without mask,
// text to number, and the date.
#include "platform/screen/text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>

#include "platform/errors/numbered_error.h"
#include "platform/numbers/number_text.h"
#include "platform/screen/cp437.h"

namespace tvx {

// ---- characters ----------------------------------------------------------------------------

namespace {

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte offset of character number n (0-based); s.size() when the text is shorter.
std::size_t ByteOffset(std::string_view s, std::size_t n) {
    std::size_t pos = 0;
    while (pos < s.size() && n > 0) {
        ++pos;
        while (pos < s.size() && IsContinuation(s[pos])) ++pos;
        --n;
    }
    return pos;
}

}  // namespace

std::size_t TextLength(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8)
        if (!IsContinuation(c)) ++n;
    return n;
}

std::string Left(std::string_view s, std::size_t n) {
    return std::string(s.substr(0, ByteOffset(s, n)));
}

std::string Right(std::string_view s, std::size_t n) {
    std::size_t length = TextLength(s);
    if (n >= length) return std::string(s);
    return std::string(s.substr(ByteOffset(s, length - n)));
}

std::string Mid(std::string_view s, std::size_t start1, std::size_t n) {
    if (start1 < 1) RaiseError(err::IllegalCall);
    std::string_view rest = s.substr(ByteOffset(s, start1 - 1));
    return std::string(rest.substr(0, ByteOffset(rest, n)));
}

std::size_t Instr(std::string_view s, std::string_view what) {
    if (what.empty()) return s.empty() ? 0 : 1;
    std::size_t at = s.find(what);
    return at == std::string_view::npos ? 0 : TextLength(s.substr(0, at)) + 1;
}

std::string Spaces(std::size_t n) {
    return std::string(n, ' ');
}

std::string PadRight(std::string_view s, std::size_t width) {
    return std::string(s) + Spaces(width - std::min(width, TextLength(s)));
}

std::string PadLeft(std::string_view s, std::size_t width) {
    return Spaces(width - std::min(width, TextLength(s))) + std::string(s);
}

std::string Repeat(std::string_view ch, std::size_t n) {
    std::string one = Left(ch, 1);
    std::string out;
    out.reserve(one.size() * n);
    for (std::size_t i = 0; i < n; ++i) out += one;
    return out;
}

std::string UpperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string TrimLeft(std::string_view s) {
    std::size_t first = s.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}

std::string TrimRight(std::string_view s) {
    std::size_t last = s.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

std::string Trim(std::string_view s) {
    return TrimLeft(TrimRight(s));
}

std::string Chr(int code) {
    if (code < 0 || code > 255) RaiseError(err::IllegalCall);
    return Cp437Char(static_cast<uint8_t>(code));
}

int Asc(std::string_view s) {
    if (s.empty()) RaiseError(err::IllegalCall);
    return static_cast<unsigned char>(ToCp437(Left(s, 1))[0]);
}

// ---- text to number ------------------------------------------------------------------------

float Val(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    const std::string_view number = s.substr(i, NumberLength(s.substr(i)));
    if (number.empty()) return 0.0f;
    const std::optional<float> value = ReadNumber(number);
    if (!value) RaiseError(err::Overflow);
    return *value;
}

// ---- number to text ------------------------------------------------------------------------

namespace {

// A number as the single precision shows it: sign, 7 significant decimal digits (no trailing
// zeros kept) and the power of ten of the first digit.
struct Decimal {
    bool negative = false;
    std::string digits;  // "" for zero
    int exponent = 0;  // value = 0.d1d2d3... * 10^(exponent + 1)
};

Decimal ToDecimal(float x) {
    Decimal d;
    if (!std::isfinite(x)) RaiseError(err::Overflow);
    if (x == 0.0f) return d;
    char buffer[32];
    const double value = x;  // "2.500000e+01": seven significant digits, whatever the locale
    const auto written = std::to_chars(buffer, std::end(buffer), value, std::chars_format::scientific, 6);
    std::string_view text(buffer, written.ptr - buffer);
    d.negative = text[0] == '-';
    if (d.negative) text.remove_prefix(1);
    d.digits = std::string(1, text[0]) + std::string(text.substr(2, 6));
    const std::string_view exponent = text.substr(text.find('e') + 1);
    std::from_chars(exponent.data() + (exponent[0] == '+' ? 1 : 0), exponent.data() + exponent.size(),
                    d.exponent);
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Digits of a decimal in fixed form cut to `decimals` places, rounded half away from zero.
struct Fixed {
    bool negative = false;
    std::string integer;  // "" when the integer part is 0
    std::string fraction;  // exactly `decimals` digits
};

Fixed ToFixed(float x, int decimals) {
    Decimal d = ToDecimal(x);
    // All digits of the value from the units position on, as one integer string scaled by
    // 10^decimals, plus the first dropped digit for the rounding.
    int integerDigits = d.exponent + 1;  // may be <= 0
    std::string scaled;
    int wanted = integerDigits + decimals;  // digits kept from d.digits (may be outside 0..size)
    for (int k = 0; k < wanted; ++k)
        scaled += k < static_cast<int>(d.digits.size()) && k >= 0 ? d.digits[k] : '0';
    bool roundUp = wanted >= 0 && wanted < static_cast<int>(d.digits.size()) && d.digits[wanted] >= '5';
    if (roundUp) {
        int k = static_cast<int>(scaled.size()) - 1;
        while (k >= 0 && scaled[k] == '9') scaled[k--] = '0';
        if (k >= 0)
            ++scaled[k];
        else
            scaled.insert(scaled.begin(), '1');
    }
    if (static_cast<int>(scaled.size()) < decimals)
        scaled.insert(scaled.begin(), decimals - scaled.size(), '0');
    Fixed f;
    f.fraction = scaled.substr(scaled.size() - decimals);
    f.integer = scaled.substr(0, scaled.size() - decimals);
    std::size_t firstNonZero = f.integer.find_first_not_of('0');
    f.integer = firstNonZero == std::string::npos ? "" : f.integer.substr(firstNonZero);
    bool zero = f.integer.empty() && f.fraction.find_first_not_of('0') == std::string::npos;
    f.negative = d.negative && !zero;
    return f;
}

std::string TwoDigitExponent(int e) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%c%02d", e < 0 ? '-' : '+', std::abs(e));
    return buffer;
}

// The number without its sign position or trailing blank: "25", ".5", "-1.5", "1.234568E+08".
std::string BareNumber(float x) {
    Decimal d = ToDecimal(x);
    if (d.digits.empty()) return "0";
    std::string sign = d.negative ? "-" : "";
    int n = static_cast<int>(d.digits.size());
    int fixedDecimals = -d.exponent - 1 + n;  // digits after the point in fixed form
    if (d.exponent >= 7 || fixedDecimals > 7) {
        // Exponent form where the fixed form would need more than the 7 digits of a single.
        std::string mantissa = d.digits.substr(0, 1);
        if (n > 1) mantissa += "." + d.digits.substr(1);
        return sign + mantissa + "E" + TwoDigitExponent(d.exponent);
    }
    if (d.exponent < 0) return sign + "." + std::string(-d.exponent - 1, '0') + d.digits;
    if (n <= d.exponent + 1) return sign + d.digits + std::string(d.exponent + 1 - n, '0');
    return sign + d.digits.substr(0, d.exponent + 1) + "." + d.digits.substr(d.exponent + 1);
}

}  // namespace

std::string NumberText(float x) {
    std::string bare = BareNumber(x);
    return (bare[0] == '-' ? "" : " ") + bare + " ";
}

std::string IntegerText(long x) {
    return Str(x) + " ";
}

std::string Str(long x) {
    return (x < 0 ? "" : " ") + std::to_string(x);
}

// ---- masks ---------------------------------------------------------------------------------

namespace {

struct Field {
    int before = 0;  // "#" positions before the point
    int decimals = 0;  // "#" positions after the point
    bool point = false;
};

// Length in bytes of the field starting at mask[i], 0 when none starts there.
std::size_t FieldAt(std::string_view mask, std::size_t i, Field& field) {
    field = Field{};
    std::size_t k = i;
    while (k < mask.size() && mask[k] == '#') {
        ++field.before;
        ++k;
    }
    if (k < mask.size() && mask[k] == '.' &&
        (field.before > 0 || (k + 1 < mask.size() && mask[k + 1] == '#'))) {
        field.point = true;
        ++k;
        while (k < mask.size() && mask[k] == '#') {
            ++field.decimals;
            ++k;
        }
    }
    return k - i;
}

std::string FormatField(const Field& field, float value) {
    Fixed f = ToFixed(value, field.decimals);
    std::string fraction = field.point ? "." + f.fraction : "";
    int width = field.before + (field.point ? 1 : 0) + field.decimals;
    std::string sign = f.negative ? "-" : "";
    std::string integer = f.integer;
    bool fits = static_cast<int>(sign.size() + integer.size()) <= field.before;
    if (integer.empty() && fits && field.before > 0 && static_cast<int>(sign.size()) + 1 <= field.before)
        integer = "0";  // the leading zero, only where there is room for it
    std::string text = sign + integer + fraction;
    if (!fits) return "%" + sign + (f.integer.empty() && field.before > 0 ? "0" : f.integer) + fraction;
    return std::string(width - text.size(), ' ') + text;
}

}  // namespace

std::string UsingMask(std::string_view mask, const std::vector<float>& values) {
    std::string out;
    std::size_t next = 0;  // next value to print
    bool anyField = false;
    std::size_t i = 0;
    while (true) {
        if (i >= mask.size()) {
            // The mask is used again from its start while values remain.
            if (!anyField || next >= values.size()) break;
            i = 0;
        }
        Field field;
        std::size_t length = FieldAt(mask, i, field);
        if (length == 0) {
            out += mask[i++];
            continue;
        }
        anyField = true;
        if (next >= values.size()) break;
        out += FormatField(field, values[next++]);
        i += length;
    }
    return out;
}

std::string UsingMask(std::string_view mask, std::initializer_list<float> values) {
    return UsingMask(mask, std::vector<float>(values));
}

// ---- date ----------------------------------------------------------------------------------

std::string DateText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900);
    return buffer;
}

}  // namespace tvx
