#pragma once
// The raster page: a printed sheet as the ink dots of the pins on a 360 dpi raster, characters
// from the 8x16 screen font and box-drawing characters drawn as lines that join across cells.
#include <cstdint>
#include <vector>

#include "platform/printer/printer_language.h"

namespace tvx {

constexpr int RasterDpi = 360;

// A sheet printed as ink dots, packed as the PDF writer takes them: `stride` bytes a row, the
// leftmost dot of a byte in its lowest bit.
struct SheetRaster {
    int width = 0, height = 0, stride = 0;
    std::vector<uint8_t> bits;
    bool inked(int x, int y) const {
        return bits[static_cast<std::size_t>(y) * stride + (x >> 3)] >> (x & 7) & 1;
    }
};
SheetRaster RasterizeSheet(const PrintedSheet& sheet);

// Prints the sheet on `out`, which is cleared first and keeps its memory from sheet to sheet.
void RasterizeSheetOn(const PrintedSheet& sheet, SheetRaster& out);

}  // namespace tvx
