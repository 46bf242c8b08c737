#pragma once
// The one way the program reads and writes a number as text, outside the screens' own forms
// (NumberText and the masks of text.h, which are built on it). Nothing here consults the C
// locale: "0.5" is one half whatever LC_NUMERIC says, and a number is always written with a
// point.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tvx {

// The decimal mark a text uses: a point, or where a file's own convention gives a comma (a CSV
// whose header is parted by semicolons or tabs, a driver file written with a decimal comma) a
// comma or a point.
enum class DecimalMark { Point, CommaOrPoint };

// How a number is read: its decimal mark, and the unit's decimal places. The value is the
// number times 10^shift rounded once to single precision, so "56.3" litres is exactly the
// single ".0563" typed in as m^3.
struct NumberForm {
    DecimalMark mark = DecimalMark::Point;
    int shift = 0;
};

// The length of the longest start of `text` that is a number, 0 when none: a sign, digits
// with at most one decimal mark (at least one digit), then an exponent (e or E, a sign,
// digits) when it has digits. No blanks, no hexadecimal, no "inf" or "nan".
std::size_t NumberLength(std::string_view text, DecimalMark mark = DecimalMark::Point);

// The whole of `text` as a number of that grammar; nothing when it is not one or when its value
// is beyond the single's finite range. A value too small for a single reads as 0.
std::optional<float> ReadNumber(std::string_view text, NumberForm form = {});

// The shortest text that reads back as exactly `x`: "25", "0.0563", "1e-05", "-3.5".
std::string ShortestNumber(float x);
// The same, or `unknown` for a value that is not known.
std::string ShortestNumber(std::optional<float> x, std::string_view unknown);

// `x` written in a unit 10^shift times smaller, the decimal point moved in the text so that no
// rounding of the product shows: (0.0004f henry, 3) is "0.4" millihenry, not "0.39999998".
std::string ShortestNumberIn(float x, int shift);

// `x` with `decimals` places after the point (0 to 20), rounded from its exact binary value
// as printf's "%.*f" does in the C locale: FixedNumber(0.375, 2) is "0.38", (0.125, 2) "0.12".
std::string FixedNumber(double x, int decimals);

}  // namespace tvx
