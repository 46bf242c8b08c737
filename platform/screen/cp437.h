#pragma once
// The one mapping between the program's UTF-8 texts and code page 437, used for the screen,
// the printer and the files.
#include <cstdint>
#include <string>
#include <string_view>

namespace tvx {

// UTF-8 to code page 437 bytes; characters without a code-page-437 form become '?'.
std::string ToCp437(std::string_view utf8);
// Code page 437 bytes to UTF-8 (0..31 map to themselves, control codes stay control codes).
std::string FromCp437(std::string_view bytes);
// The text in ASCII for the strictest readers of other programs' files: each character of the
// code page as its nearest ASCII ("ö" "o", "Ω" "Ohm", "²" "2", "°" "deg"), control codes as
// blanks, anything else '?'.
std::string ToAscii(std::string_view utf8);
// The UTF-8 text of one code-page-437 code.
std::string Cp437Char(uint8_t code);
// What the screen shows for a code: as Cp437Char, but the control codes and DEL are the PC's
// pictures for them ("☺", "←", "⌂") and code 0 is a blank.
std::string Cp437Glyph(uint8_t code);

}  // namespace tvx
