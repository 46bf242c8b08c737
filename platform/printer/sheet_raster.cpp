// The raster page: each pin's dot and each character cell inked on the sheet's raster.
#include "platform/printer/sheet_raster.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/screen/font.h"

namespace tvx {

namespace {

constexpr double PxPer720 = RasterDpi / 720.0;
constexpr double PxPer216 = RasterDpi / 216.0;
constexpr double LineHeightPx = LineSpacing216 * PxPer216;  // one character cell, 1/6 inch
constexpr double DotDiameterPx = 5.0;  // a pin's dot, about 0.35 mm
constexpr double StrokePx = 4.5;  // box-drawing lines
constexpr double DoubleStrikeShiftPx = PxPer216;  // second pass 1/216 inch lower
constexpr double EmphasisShiftPx = RasterDpi / 120.0;  // second pass half a dot right

SheetRaster BlankRaster(int width, int height) {
    SheetRaster out;
    out.width = width;
    out.height = height;
    out.stride = (width + 31) / 32 * 4;
    out.bits.assign(static_cast<std::size_t>(out.stride) * height, 0);
    return out;
}

class Raster {
public:
    explicit Raster(SheetRaster& r) : r_(r) {}

    // Inks dots x1 <= x < x2 of row y, as far as they lie on the raster.
    void span(int y, int x1, int x2) {
        if (y < 0 || y >= r_.height) return;
        x1 = std::max(x1, 0);
        x2 = std::min(x2, r_.width);
        if (x1 >= x2) return;
        uint8_t* row = &r_.bits[static_cast<std::size_t>(y) * r_.stride];
        const int first = x1 >> 3, last = (x2 - 1) >> 3;
        const uint8_t head = static_cast<uint8_t>(0xFF << (x1 & 7));
        const uint8_t tail = static_cast<uint8_t>(0xFF >> (7 - ((x2 - 1) & 7)));
        if (first == last) {
            row[first] |= head & tail;
            return;
        }
        row[first] |= head;
        std::fill(row + first + 1, row + last, uint8_t{0xFF});
        row[last] |= tail;
    }

    void dot(double cx, double cy) {
        const double radius = DotDiameterPx / 2;
        const int x1 = static_cast<int>(std::floor(cx - radius)),
                  x2 = static_cast<int>(std::ceil(cx + radius));
        const int y1 = static_cast<int>(std::floor(cy - radius)),
                  y2 = static_cast<int>(std::ceil(cy + radius));
        for (int y = y1; y <= y2; ++y) {
            int from = x2 + 1, to = x1 - 1;
            for (int x = x1; x <= x2; ++x) {
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                if (dx * dx + dy * dy <= radius * radius) {
                    from = std::min(from, x);
                    to = x;
                }
            }
            if (from <= to) span(y, from, to + 1);
        }
    }

    void rect(double x1, double y1, double x2, double y2) {
        const int ix1 = static_cast<int>(std::lround(x1)), ix2 = static_cast<int>(std::lround(x2));
        for (int y = static_cast<int>(std::lround(y1)); y < static_cast<int>(std::lround(y2)); ++y)
            span(y, ix1, ix2);
    }

    // Lays the ink of `stamp` over the raster with its top left dot at (x, y).
    void stamp(const SheetRaster& stamp, int x, int y) {
        const int shift = x & 7, firstByte = x >> 3;  // x >= 0: stamps stay inside the margins
        for (int sy = 0; sy < stamp.height; ++sy) {
            const int ry = y + sy;
            if (ry < 0 || ry >= r_.height) continue;
            const uint8_t* from = &stamp.bits[static_cast<std::size_t>(sy) * stamp.stride];
            uint8_t* row = &r_.bits[static_cast<std::size_t>(ry) * r_.stride];
            for (int b = 0; b < stamp.stride; ++b) {
                if (!from[b]) continue;
                const unsigned wide = static_cast<unsigned>(from[b]) << shift;
                if (firstByte + b < r_.stride) row[firstByte + b] |= static_cast<uint8_t>(wide);
                if (firstByte + b + 1 < r_.stride) row[firstByte + b + 1] |= static_cast<uint8_t>(wide >> 8);
            }
        }
    }

private:
    SheetRaster& r_;
};

// Dots and characters fall on positions a whole number of sixths of a dot apart, so each
// shape is drawn once per sixth and then stamped: a page holds thousands of each.
constexpr int StampSixths = 6;
constexpr int StampMargin = 4;  // dots of room around a shape's cell for the round dots

struct StampPlace {
    int x, y;  // where the stamp's top left dot goes
    int sixthX, sixthY;
};

StampPlace PlaceStamp(double x, double y) {
    double fx = std::floor(x), fy = std::floor(y);
    long sx = std::lround((x - fx) * StampSixths), sy = std::lround((y - fy) * StampSixths);
    if (sx == StampSixths) fx += 1, sx = 0;
    if (sy == StampSixths) fy += 1, sy = 0;
    return {static_cast<int>(fx) - StampMargin, static_cast<int>(fy) - StampMargin, static_cast<int>(sx),
            static_cast<int>(sy)};
}

// The arms of a box-drawing character: 0 none, 1 single line, 2 double line.
struct Arms {
    uint8_t up, down, left, right;
};

bool BoxArms(uint8_t code, Arms& arms) {
    static const Arms table[] = {
        {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0}, {0, 2, 1, 0}, {0, 1, 2, 0},  // B3-B8
        {2, 2, 2, 0}, {2, 2, 0, 0}, {0, 2, 2, 0}, {2, 0, 2, 0}, {2, 0, 1, 0}, {1, 0, 2, 0},  // B9-BE
        {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 0, 1}, {0, 0, 1, 1},  // BF-C4
        {1, 1, 1, 1}, {1, 1, 0, 2}, {2, 2, 0, 1}, {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2},  // C5-CA
        {0, 2, 2, 2}, {2, 2, 0, 2}, {0, 0, 2, 2}, {2, 2, 2, 2}, {1, 0, 2, 2}, {2, 0, 1, 1},  // CB-D0
        {0, 1, 2, 2}, {0, 2, 1, 1}, {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2}, {0, 2, 0, 1},  // D1-D6
        {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1},  // D7-DA
    };
    if (code < 0xB3 || code > 0xDA) return false;
    arms = table[code - 0xB3];
    return true;
}

// Where a line of an arm starts, measured from the cell centre towards the arm's edge, so that
// it meets the lines crossing it. `sameSide` and `otherSide` are the weights of the
// perpendicular arms on the line's own side and on the other side (for a single line, simply
// the two perpendicular arms); `offset` is where double perpendicular lines lie.
double ArmStart(int weight, int sameSide, int otherSide, double offset, double half) {
    if (weight == 2) {
        if (sameSide == 2) return offset - half;  // stops at the inner line
        if (otherSide == 2) return -offset - half;  // outer line of a corner
        return -half;
    }
    if (sameSide == 2 && otherSide == 2) return offset - half;  // meets a double line passing by
    if (sameSide == 2 || otherSide == 2) return -offset - half;  // reaches the far line of a corner
    return -half;
}

// Box-drawing and block characters drawn as lines and areas filling the whole cell, so that
// frames join from character to character and from line to line.
bool DrawCellGraphic(Raster& r, uint8_t code, double x0, double y0, double w, double h, double stroke) {
    switch (code) {
    case 0xDB: r.rect(x0, y0, x0 + w, y0 + h); return true;
    case 0xDC: r.rect(x0, y0 + h / 2, x0 + w, y0 + h); return true;
    case 0xDD: r.rect(x0, y0, x0 + w / 2, y0 + h); return true;
    case 0xDE: r.rect(x0 + w / 2, y0, x0 + w, y0 + h); return true;
    case 0xDF: r.rect(x0, y0, x0 + w, y0 + h / 2); return true;
    default: break;
    }
    Arms a{};
    if (!BoxArms(code, a)) return false;
    const double cx = x0 + w / 2, cy = y0 + h / 2, half = stroke / 2;
    const double dx = std::max(w / 6, 5.0);  // half the gap of a double vertical line
    const double dy = 6.0;  // half the gap of a double horizontal line
    // Horizontal arms: lines at cy (single) or cy -/+ dy (double).
    for (int dir : {-1, 1}) {
        const int weight = dir < 0 ? a.left : a.right;
        if (weight == 0) continue;
        for (int side = weight == 2 ? -1 : 0; side <= (weight == 2 ? 1 : 0);
             side += 2) {  // the lines of the arm
            const int same = side < 0 ? a.up : side > 0 ? a.down : a.up;
            const int other = side < 0 ? a.down : side > 0 ? a.up : a.down;
            const double start = ArmStart(weight, same, other, dx, half);
            const double ly = cy + side * dy;
            if (dir > 0)
                r.rect(cx + start, ly - half, x0 + w, ly + half);
            else
                r.rect(x0, ly - half, cx - start, ly + half);
        }
    }
    // Vertical arms: lines at cx (single) or cx -/+ dx (double).
    for (int dir : {-1, 1}) {
        const int weight = dir < 0 ? a.up : a.down;
        if (weight == 0) continue;
        for (int side = weight == 2 ? -1 : 0; side <= (weight == 2 ? 1 : 0);
             side += 2) {  // the lines of the arm
            const int same = side < 0 ? a.left : side > 0 ? a.right : a.left;
            const int other = side < 0 ? a.right : side > 0 ? a.left : a.right;
            const double start = ArmStart(weight, same, other, dy, half);
            const double lx = cx + side * dx;
            if (dir > 0)
                r.rect(lx - half, cy + start, lx + half, y0 + h);
            else
                r.rect(lx - half, y0, lx + half, cy - start);
        }
    }
    return true;
}

// A character from the 8x16 font, each lit pixel a pin dot; dots further apart than a dot's
// width (double width) are printed twice, as the printer does. (x0, y0) is the cell's corner.
void DrawGlyphDots(Raster& r, uint8_t code, double x0, double y0, double w) {
    const uint8_t* rows = Glyph(code);
    const double colStep = w / 8, rowStep = LineHeightPx / 16;
    const int repeats = static_cast<int>(std::ceil(colStep / (DotDiameterPx * 0.9)));
    for (int gy = 0; gy < 16; ++gy)
        for (int gx = 0; gx < 8; ++gx) {
            if (!(rows[gy] & (0x80 >> gx))) continue;
            for (int k = 0; k < repeats; ++k)
                r.dot(x0 + (gx + (k + 0.5) / repeats) * colStep, y0 + (gy + 0.5) * rowStep);
        }
}

// The dots of one character of that pitch, its cell's corner at the given sixths of a dot.
const SheetRaster& GlyphStamp(uint8_t code, int pitch720, int sixthX, int sixthY) {
    thread_local std::unordered_map<uint32_t, SheetRaster> stamps;
    const uint32_t key = code | static_cast<uint32_t>(pitch720) << 8 | static_cast<uint32_t>(sixthX) << 20 |
                         static_cast<uint32_t>(sixthY) << 24;
    auto found = stamps.find(key);
    if (found != stamps.end()) return found->second;
    const double w = pitch720 * PxPer720;
    SheetRaster stamp = BlankRaster(static_cast<int>(std::ceil(w)) + 2 * StampMargin + 1,
                                    static_cast<int>(std::ceil(LineHeightPx)) + 2 * StampMargin + 1);
    Raster canvas(stamp);
    DrawGlyphDots(canvas, code, StampMargin + static_cast<double>(sixthX) / StampSixths,
                  StampMargin + static_cast<double>(sixthY) / StampSixths, w);
    return stamps.emplace(key, std::move(stamp)).first->second;
}

// One pin's dot centred at the given sixths of a dot past a dot's corner.
const SheetRaster& DotStamp(int sixthX, int sixthY) {
    thread_local std::unordered_map<int, SheetRaster> stamps;
    const int key = sixthX * StampSixths + sixthY;
    auto found = stamps.find(key);
    if (found != stamps.end()) return found->second;
    SheetRaster stamp = BlankRaster(2 * StampMargin + 1, 2 * StampMargin + 1);
    Raster canvas(stamp);
    canvas.dot(StampMargin + static_cast<double>(sixthX) / StampSixths,
               StampMargin + static_cast<double>(sixthY) / StampSixths);
    return stamps.emplace(key, std::move(stamp)).first->second;
}

void DrawText(Raster& r, const PrintedText& t, double shiftX, double shiftY) {
    const double w = t.pitch720 * PxPer720;
    const double stroke = StrokePx + (t.doubleStrike || t.emphasised ? 1.5 : 0);
    for (std::size_t i = 0; i < t.codes.size(); ++i) {
        const uint8_t code = static_cast<uint8_t>(t.codes[i]);
        if (code == ' ') continue;
        const double x0 = (t.x720 + static_cast<double>(i) * t.pitch720) * PxPer720 + shiftX;
        const double y0 = t.y216 * PxPer216 + shiftY;
        if (DrawCellGraphic(r, code, x0, y0, w, LineHeightPx, stroke)) continue;
        const StampPlace at = PlaceStamp(x0, y0);
        r.stamp(GlyphStamp(code, t.pitch720, at.sixthX, at.sixthY), at.x, at.y);
    }
}

void DrawImage(Raster& r, const PrintedImage& image) {
    for (std::size_t i = 0; i < image.columns.size(); ++i) {
        const uint8_t column = static_cast<uint8_t>(image.columns[i]);
        if (!column) continue;
        const double cx = (image.x720 + (i + 0.5) * image.columnPitch720) * PxPer720;
        for (int pin = 0; pin < 8; ++pin)
            if (column & (0x80 >> pin)) {
                const StampPlace at = PlaceStamp(cx, (image.y216 + (pin + 0.5) * PinSpacing216) * PxPer216);
                r.stamp(DotStamp(at.sixthX, at.sixthY), at.x, at.y);
            }
    }
}

}  // namespace

void RasterizeSheetOn(const PrintedSheet& sheet, SheetRaster& out) {
    if (out.bits.empty())
        out = BlankRaster(SheetWidth720 * RasterDpi / 720, SheetHeight216 * RasterDpi / 216);
    else
        std::fill(out.bits.begin(), out.bits.end(), uint8_t{0});
    Raster r(out);
    for (const PrintedText& t : sheet.texts) {
        DrawText(r, t, 0, 0);
        if (t.doubleStrike) DrawText(r, t, 0, DoubleStrikeShiftPx);
        if (t.emphasised) DrawText(r, t, EmphasisShiftPx, 0);
    }
    for (const PrintedImage& image : sheet.images) DrawImage(r, image);
}

SheetRaster RasterizeSheet(const PrintedSheet& sheet) {
    SheetRaster out;
    RasterizeSheetOn(sheet, out);
    return out;
}

}  // namespace tvx
