// The built-in 8x16 glyphs: a real code-page-437 face with double box lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/screen/font.h"

namespace tvx {
namespace {

bool SameGlyph(uint8_t a, uint8_t b) {
    return std::memcmp(Glyph(a), Glyph(b), 16) == 0;
}
int LitPixels(uint8_t code) {
    int n = 0;
    for (int r = 0; r < 16; ++r) n += __builtin_popcount(Glyph(code)[r]);
    return n;
}

TEST(Font, DoubleBoxLinesAreNotFoldedOntoSingleOnes) {
    EXPECT_FALSE(SameGlyph(0xCD, 0xC4));  // double and single horizontal
    EXPECT_FALSE(SameGlyph(0xC9, 0xDA));  // double and single top-left corner
    EXPECT_FALSE(SameGlyph(0xBA, 0xB3));  // double and single vertical
}

TEST(Font, LettersHavePixelsAndMissingCodesStayBlank) {
    EXPECT_GT(LitPixels('A'), 10);
    EXPECT_FALSE(SameGlyph('A', 'B'));
    EXPECT_EQ(LitPixels(' '), 0);
    EXPECT_EQ(LitPixels(0x07), 0);
    EXPECT_EQ(LitPixels(0x0E), 0);
    EXPECT_EQ(LitPixels(0xDB), 128);  // the full block fills its cell
}

TEST(Font, DrawGlyphPaintsTheWholeCellForegroundOnBlack) {
    Page page;
    page.pixels.fill(9);
    DrawGlyph(page, 2, 3, 'A', 14);
    int lit = 0;
    for (int y = 16; y < 32; ++y)
        for (int x = 16; x < 24; ++x) {
            const uint8_t p = page.pixel(x, y);
            ASSERT_TRUE(p == 0 || p == 14);
            lit += p == 14;
            EXPECT_EQ(p == 14, (Glyph('A')[y - 16] & (0x80 >> (x - 16))) != 0);
        }
    EXPECT_EQ(lit, LitPixels('A'));
    EXPECT_EQ(page.pixel(15, 16), 9);  // neighbours untouched
    EXPECT_EQ(page.pixel(24, 31), 9);
}

}  // namespace
}  // namespace tvx
