/*
 * Looks up 16-byte glyph bitmaps by character code and paints them into the page's pixels, one
 * byte per pixel.
 */
#include "platform/screen/font.h"

namespace tvx {

namespace {
constexpr uint8_t Glyphs[256][16] = {
#include "font8x16.inc"
};
}  // namespace

const uint8_t* Glyph(uint8_t code) {
    return Glyphs[code];
}

void DrawGlyph(Page& page, int row1, int col1, uint8_t code, uint8_t colour) {
    const uint8_t* rows = Glyphs[code];
    // Row 2, column 3 starts at x 16, y 16.
    const int x0 = (col1 - 1) * 8;
    const int y0 = (row1 - 1) * 16;
    for (int r = 0; r < 16; ++r) {
        uint8_t* out = &page.pixel(x0, y0 + r);
        const uint8_t bits = rows[r];
        for (int b = 0; b < 8; ++b) out[b] = (bits & (0x80 >> b)) ? colour : 0;
    }
}

}  // namespace tvx
