// The page's text views for tests and the standard VGA colours.
#include "platform/screen/page.h"

#include "platform/screen/cp437.h"

namespace tvx {

std::string Page::rowText(int row1) const {
    std::string text;
    for (int col = 1; col <= GridColumns; ++col) text += Cp437Glyph(cell(row1, col).code);
    return text;
}

std::string Page::gridText() const {
    std::string text;
    for (int row = 1; row <= GridRows; ++row) {
        std::string line = rowText(row);
        // On an all-blank row the search gives npos, and npos + 1 wraps to 0, so the whole line is
        // erased and remains as an empty line.
        line.erase(line.find_last_not_of(' ') + 1);
        if (row > 1) text += '\n';
        text += line;
    }
    return text;
}

std::array<Rgb63, 16> Page::StandardPalette() {
    // Entries 8 to 15 are entries 0 to 7 plus 21 on each channel, except entry 6: its green is 21
    // for brown, not 42.
    return {{{0, 0, 0},
             {0, 0, 42},
             {0, 42, 0},
             {0, 42, 42},
             {42, 0, 0},
             {42, 0, 42},
             {42, 21, 0},
             {42, 42, 42},
             {21, 21, 21},
             {21, 21, 63},
             {21, 63, 21},
             {21, 63, 63},
             {63, 21, 21},
             {63, 21, 63},
             {63, 63, 21},
             {63, 63, 63}}};
}

}  // namespace tvx
