#pragma once
// The 16 standard colours of the page, by the numbers the palette gives them. Titles are
// written in Cyan, text in White, warnings and refusals in LightRed.
namespace tvx::colour {

enum : int {
    Black = 0,
    Blue = 1,
    Green = 2,
    Cyan = 3,
    Red = 4,
    Magenta = 5,
    Brown = 6,
    White = 7,
    Grey = 8,
    LightBlue = 9,
    LightGreen = 10,
    LightCyan = 11,
    LightRed = 12,
    LightMagenta = 13,
    Yellow = 14,
    BrightWhite = 15,
};

}  // namespace tvx::colour
