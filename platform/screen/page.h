#pragma once
// The 640x480, 16-colour page with its palette and the shadow 80x30 grid of characters and
// colours that tests read. Pure data: drawing lives in the console.
#include <array>
#include <cstdint>
#include <string>

namespace tvx {

constexpr int PageWidth = 640;
constexpr int PageHeight = 480;
constexpr int GridColumns = 80;
constexpr int GridRows = 30;

struct Rgb63 {
    uint8_t r, g, b;
};  // intensities 0..63

struct GridCell {
    uint8_t code = 32;  // code page 437
    uint8_t colour = 7;
};

struct Page {
    std::array<uint8_t, PageWidth * PageHeight> pixels{};  // colour index 0..15
    std::array<Rgb63, 16> palette = StandardPalette();
    std::array<GridCell, GridColumns * GridRows> grid{};

    uint8_t& pixel(int x, int y) { return pixels[y * PageWidth + x]; }
    uint8_t pixel(int x, int y) const { return pixels[y * PageWidth + x]; }
    GridCell& cell(int row1, int col1) { return grid[(row1 - 1) * GridColumns + (col1 - 1)]; }
    const GridCell& cell(int row1, int col1) const { return grid[(row1 - 1) * GridColumns + (col1 - 1)]; }

    // Text of one grid row (1..30) as UTF-8, 80 characters, trailing blanks kept: what the
    // screen shows, so a control code is its picture, never the raw byte.
    std::string rowText(int row1) const;
    // The whole grid, 30 lines joined by '\n', trailing blanks of each line removed.
    std::string gridText() const;

    static std::array<Rgb63, 16> StandardPalette();
};

}  // namespace tvx
