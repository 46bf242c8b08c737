#pragma once
// Text services. Program texts are UTF-8 everywhere inside the program; code page 437 exists
// only at the edges (screen glyphs, printer bytes, archive and box files), through cp437.h.
// Lengths, columns and cuts count characters, never bytes: use these helpers, not size().
#include <string>
#include <string_view>
#include <vector>

namespace tvx {

std::size_t TextLength(std::string_view utf8);  // characters
std::string Left(std::string_view s, std::size_t n);  // first n characters
std::string Right(std::string_view s, std::size_t n);  // last n characters
std::string Mid(std::string_view s, std::size_t start1, std::size_t n = std::string::npos);  // start from 1
std::size_t Instr(std::string_view s, std::string_view what);  // 1-based position, 0 = absent
std::string Spaces(std::size_t n);
// `s` in a column of `width` characters, blanks after (PadRight) or before (PadLeft) it; a text
// longer than the column stays whole.
std::string PadRight(std::string_view s, std::size_t width);
std::string PadLeft(std::string_view s, std::size_t width);
std::string Repeat(std::string_view ch, std::size_t n);  // n copies of one character
std::string UpperCase(std::string_view s);  // only a-z change
std::string TrimLeft(std::string_view s);  // blanks only
std::string TrimRight(std::string_view s);
std::string Trim(std::string_view s);
std::string Chr(int code);  // character of a code-page-437 code, as UTF-8; 5 outside 0..255
int Asc(std::string_view s);  // code-page-437 code of the first character; 5 on ""

// Text to number: leading blanks skipped, the longest prefix that reads as a number
// (sign, digits, one point, exponent); "" and non-numeric texts give 0; "1,5" gives 1.
float Val(std::string_view s);

// Number to text without mask: sign position (blank or "-"), up to 7 significant digits
// without trailing zeros, no leading zero before the point, one trailing blank.
// 25 -> " 25 ", 0.5 -> " .5 ", -1.5 -> "-1.5 ", 0 -> " 0 ".
std::string NumberText(float x);
std::string IntegerText(long x);  // " 25 ", "-3 "
// Integer to text as STR$ gives it: leading blank for non-negative values, no trailing blank.
std::string Str(long x);

// A numeric output mask ("###.#", ".####", "Fs = ###.# Hz"): fields are runs of "#" with at
// most one "."; the values fill the fields in order; other characters print unchanged.
// Overflowing values print in full preceded by "%".
std::string UsingMask(std::string_view mask, std::initializer_list<float> values);
std::string UsingMask(std::string_view mask, const std::vector<float>& values);

// Today's date as "MM-DD-YYYY" (from the platform clock).
std::string DateText();

}  // namespace tvx
