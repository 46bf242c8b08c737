// Build-time converter: reads a BDF bitmap font of 8x16 cells whose encodings are code page 437
// codes and writes the C++ initializer of a 256 x 16 glyph table (one byte per pixel row, bit 7
// leftmost). Codes the font lacks stay blank.
//
// Usage: bdf_glyph_table FONT.bdf OUTPUT.inc
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

constexpr int CellWidth = 8;
constexpr int CellHeight = 16;
using GlyphTable = std::array<std::array<uint8_t, CellHeight>, 256>;

struct FontBox {
    int width = 0, height = 0, xOffset = 0, yOffset = 0;
};

// Reads every glyph into the table, placing its bitmap on the common baseline of the font.
bool ReadBdf(std::istream& in, GlyphTable& table, std::string& problem) {
    FontBox font;
    int ascent = -1;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "FONTBOUNDINGBOX") {
            words >> font.width >> font.height >> font.xOffset >> font.yOffset;
        } else if (keyword == "FONT_ASCENT") {
            words >> ascent;
        } else if (keyword == "STARTCHAR") {
            if (ascent < 0) ascent = font.height + font.yOffset;
            if (font.height != CellHeight || font.width != CellWidth) {
                problem = "the font cell is not 8x16";
                return false;
            }
            int code = -1;
            FontBox glyph{CellWidth, CellHeight, 0, font.yOffset};
            while (std::getline(in, line) && line.rfind("BITMAP", 0) != 0) {
                std::istringstream fields(line);
                fields >> keyword;
                if (keyword == "ENCODING") fields >> code;
                if (keyword == "BBX") fields >> glyph.width >> glyph.height >> glyph.xOffset >> glyph.yOffset;
            }
            const int topRow = ascent - (glyph.height + glyph.yOffset);
            for (int r = 0; r < glyph.height && std::getline(in, line); ++r) {
                const unsigned bits = static_cast<unsigned>(std::stoul(line, nullptr, 16));
                // A BDF row is padded to whole bytes; wider glyphs keep their leftmost 8 pixels.
                const int rowBytes = (glyph.width + 7) / 8;
                const unsigned leftByte = bits >> (8 * (rowBytes - 1));
                const int y = topRow + r;
                if (code >= 0 && code < 256 && y >= 0 && y < CellHeight)
                    table[code][y] = static_cast<uint8_t>((leftByte >> glyph.xOffset) & 0xFF);
            }
        }
    }
    if (ascent < 0) {
        problem = "no glyphs found";
        return false;
    }
    return true;
}

void WriteTable(std::ostream& out, const GlyphTable& table) {
    out << "// Generated at build time from the Terminus IBM-437 bitmap font. Do not edit.\n";
    for (int code = 0; code < 256; ++code) {
        out << "{";
        for (int r = 0; r < CellHeight; ++r) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", table[code][r]);
            out << hex << (r + 1 < CellHeight ? "," : "");
        }
        out << "},  // " << code << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: bdf_glyph_table FONT.bdf OUTPUT.inc\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    GlyphTable table{};
    std::string problem;
    if (!ReadBdf(in, table, problem)) {
        std::cerr << argv[1] << ": " << problem << "\n";
        return 1;
    }
    std::ofstream out(argv[2]);
    WriteTable(out, table);
    return out ? 0 : 1;
}
