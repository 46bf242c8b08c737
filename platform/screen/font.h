#pragma once
// The 8x16 code-page-437 glyphs, converted at build time from a free bitmap font shipped in a
// Debian package (Terminus IBM-437 face).
#include <cstdint>

#include "platform/screen/page.h"

namespace tvx {

// 16 rows of 8 pixels, bit 7 leftmost.
const uint8_t* Glyph(uint8_t code);
// Paint one text cell (row 1..30, column 1..80): foreground colour on background 0.
void DrawGlyph(Page& page, int row1, int col1, uint8_t code, uint8_t colour);

}  // namespace tvx
