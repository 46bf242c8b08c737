// The virtual dot-matrix printer, in three layers:
//   - the interpreter: job bytes -> sheets of text runs and bit-image lines (no drawing);
//   - the renderer: a sheet -> ink dots on a 360 dpi raster, characters from the 8x16 screen
//     font and box-drawing characters drawn as lines that join across cells;
//   - the output: rasters -> PDF pages through the PDF module, one file per job in PRINTOUT.
#include "platform/virtual_printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <unordered_map>

#include "platform/backend_module.h"
#include "platform/font.h"
#include "platform/numbered_error.h"
#include "platform/virtual_printer_pdf.h"

namespace tvx {

// ---- interpreter ---------------------------------------------------------------------------

namespace {

constexpr char ESC = 27;
constexpr char LF = 10, FF = 12, CR = 13, SO = 14, SI = 15, DC2 = 18, DC4 = 20;

// Column pitch of the bit-image densities of ESC * m, in 1/720 inch.
int ImageColumnPitch720(int mode) {
    switch (mode) {
    case 1:
    case 2: return 6;  // 120 dpi
    case 3: return 3;  // 240 dpi
    case 4: return 9;  // 80 dpi
    case 5: return 10;  // 72 dpi
    case 6: return 8;  // 90 dpi
    default: return 12;  // 60 dpi
    }
}

}  // namespace

// Bytes may come in any pieces: an escape sequence cut by the end of a piece waits for the
// next one. Each sheet is handed on as soon as the paper has left it, so only the sheet under
// the head is kept.
class PrinterInterpreter {
public:
    explicit PrinterInterpreter(std::function<void(PrintedSheet&&)> sheetDone)
        : sheetDone_(std::move(sheetDone)) {}

    void feed(std::string_view bytes) {
        std::string joined;
        if (!pending_.empty()) {
            joined = std::move(pending_) + std::string(bytes);
            pending_.clear();
            bytes = joined;
        }
        std::size_t i = 0;
        while (i < bytes.size()) {
            if (!complete(bytes, i)) {
                pending_ = std::string(bytes.substr(i));
                break;
            }
            i = step(bytes, i);
        }
        handOnPassedSheets();
    }

    // The job's end: a sequence still cut short is taken as it is; the sheet under the head
    // comes out only when something is printed on it.
    void finish() {
        const std::string rest = std::move(pending_);
        pending_.clear();
        for (std::size_t i = 0; i < rest.size();) i = step(rest, i);
        handOnPassedSheets();
        if (!sheets_.empty() && !sheets_.front().blank()) {
            sheetDone_(std::move(sheets_.front()));
        }
        sheets_.clear();
    }

private:
    std::function<void(PrintedSheet&&)> sheetDone_;
    std::string pending_;  // the start of a sequence cut by the end of a piece
    long firstSheet_ = 0;  // the sheet sheets_[0] stands for
    std::vector<PrintedSheet> sheets_;
    long y_ = TopOfForm216;  // head position from the top of the job's first sheet
    int x_ = LeftMargin720;
    bool condensed_ = false, doubleWidth_ = false, doubleStrike_ = false, emphasised_ = false;
    // ESC J has moved the paper for this line: the line end the program sends after it is
    // already done, so it only brings the head back. This is what lets the bands of a screen
    // hard copy (CR, ESC J 21, CR LF, band) join up into one picture.
    bool lineAdvanced_ = false;

    long sheetIndex() const { return y_ / SheetHeight216; }
    int sheetY() const { return static_cast<int>(y_ % SheetHeight216); }
    int rightEdge() const { return LeftMargin720 + LineLength720; }
    int pitch() const { return (condensed_ ? CondensedPitch720 : PicaPitch720) * (doubleWidth_ ? 2 : 1); }

    PrintedSheet& sheet() {
        const std::size_t index = static_cast<std::size_t>(sheetIndex() - firstSheet_);
        if (sheets_.size() <= index) sheets_.resize(index + 1);
        return sheets_[index];
    }

    // Every sheet the paper has passed comes out, blank or not.
    void handOnPassedSheets() {
        while (firstSheet_ < sheetIndex()) {
            if (sheets_.empty()) {
                sheetDone_(PrintedSheet{});
            } else {
                sheetDone_(std::move(sheets_.front()));
                sheets_.erase(sheets_.begin());
            }
            ++firstSheet_;
        }
    }

    // Whether the sequence starting at b[i] is all there.
    static bool complete(std::string_view b, std::size_t i) {
        if (b[i] != ESC) return true;
        if (i + 1 >= b.size()) return false;
        if (b[i + 1] == 'J') return i + 2 < b.size();
        if (b[i + 1] != '*') return true;
        if (i + 4 >= b.size()) return false;
        const std::size_t count = static_cast<uint8_t>(b[i + 3]) + 256u * static_cast<uint8_t>(b[i + 4]);
        return i + 5 + count <= b.size();
    }

    void lineEnd() {  // what the printer does with LF: the line is done, the paper moves on
        x_ = LeftMargin720;
        doubleWidth_ = false;
        if (lineAdvanced_)
            lineAdvanced_ = false;
        else
            y_ += LineSpacing216;
    }

    void formFeed() {
        x_ = LeftMargin720;
        doubleWidth_ = false;
        lineAdvanced_ = false;
        long next = sheetIndex() * SheetHeight216 + TopOfForm216;
        if (next <= y_) next += SheetHeight216;
        y_ = next;
    }

    void printCharacter(uint8_t code) {
        if (x_ + pitch() > rightEdge()) {  // the line is full: the printer ends it itself
            x_ = LeftMargin720;
            doubleWidth_ = false;
            y_ += LineSpacing216;
        }
        lineAdvanced_ = false;
        PrintedSheet& s = sheet();
        const int w = pitch();
        if (!s.texts.empty()) {
            PrintedText& last = s.texts.back();
            if (last.y216 == sheetY() && last.pitch720 == w && last.doubleStrike == doubleStrike_ &&
                last.emphasised == emphasised_ && last.x720 + static_cast<int>(last.codes.size()) * w == x_) {
                last.codes += static_cast<char>(code);
                x_ += w;
                return;
            }
        }
        s.texts.push_back(
            {x_, sheetY(), w, doubleStrike_, emphasised_, std::string(1, static_cast<char>(code))});
        x_ += w;
    }

    // ESC * m nL nH and the columns; returns the index after the sequence.
    std::size_t bitImage(std::string_view b, std::size_t i) {
        if (i + 4 >= b.size()) return b.size();
        const int mode = static_cast<uint8_t>(b[i + 2]);
        const std::size_t count = static_cast<uint8_t>(b[i + 3]) + 256u * static_cast<uint8_t>(b[i + 4]);
        const std::size_t start = i + 5;
        const std::string_view data = b.substr(start, std::min(count, b.size() - start));
        const int colPitch = ImageColumnPitch720(mode);
        const std::size_t fits =
            x_ < rightEdge() ? static_cast<std::size_t>((rightEdge() - x_) / colPitch) : 0;
        lineAdvanced_ = false;
        sheet().images.push_back(
            {x_, sheetY(), colPitch, std::string(data.substr(0, std::min(fits, data.size())))});
        x_ += static_cast<int>(std::min(fits, data.size())) * colPitch;
        return start + data.size();
    }

    std::size_t escape(std::string_view b, std::size_t i) {
        if (i + 1 >= b.size()) return b.size();
        switch (b[i + 1]) {
        case 'G': doubleStrike_ = true; break;
        case 'H': doubleStrike_ = false; break;
        case 'E': emphasised_ = true; break;
        case 'F': emphasised_ = false; break;
        case SO: doubleWidth_ = true; break;
        case SI: condensed_ = true; break;
        case 'J':
            if (i + 2 >= b.size()) return b.size();
            y_ += static_cast<uint8_t>(b[i + 2]);
            lineAdvanced_ = true;
            return i + 3;
        case '*': return bitImage(b, i);
        default: break;  // a command this printer does not know: skipped
        }
        return i + 2;
    }

    std::size_t step(std::string_view b, std::size_t i) {
        const char c = b[i];
        switch (c) {
        case ESC: return escape(b, i);
        case CR:
            x_ = LeftMargin720;
            doubleWidth_ = false;
            break;
        case LF: lineEnd(); break;
        case FF: formFeed(); break;
        case SO: doubleWidth_ = true; break;
        case DC4: doubleWidth_ = false; break;
        case SI: condensed_ = true; break;
        case DC2: condensed_ = false; break;
        default:
            if (static_cast<uint8_t>(c) >= 32 && c != 127) printCharacter(static_cast<uint8_t>(c));
            break;
        }
        return i + 1;
    }
};

std::vector<PrintedSheet> InterpretPrinterBytes(std::string_view bytes) {
    std::vector<PrintedSheet> sheets;
    PrinterInterpreter interpreter([&sheets](PrintedSheet&& sheet) { sheets.push_back(std::move(sheet)); });
    interpreter.feed(bytes);
    interpreter.finish();
    return sheets;
}

// ---- renderer ------------------------------------------------------------------------------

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

namespace {

// Prints the sheet on `out`, which is cleared first and keeps its memory from sheet to sheet.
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

}  // namespace

SheetRaster RasterizeSheet(const PrintedSheet& sheet) {
    SheetRaster out;
    RasterizeSheetOn(sheet, out);
    return out;
}

// ---- output --------------------------------------------------------------------------------

namespace {

// The PDF writer, loaded the first time a printout is written.
const PdfWriter& LoadPdfWriter() {
    static const PdfWriter* writer = nullptr;
    if (!writer) {
        try {
            writer =
                reinterpret_cast<const PdfWriter* (*)()>(LoadBackendEntry(PdfModuleFile, PdfModuleEntry))();
        } catch (const BackendMissing& missing) {
            std::cerr << "torvalex: " << missing.what() << "\n";
            RaiseError(err::DeviceUnavailable);  // a printer that is not there
        }
    }
    return *writer;
}

// Makes sure what was written is on the disk before the printout takes its name.
bool SyncFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// A PDF being written under a hidden name beside its place, so that a printout is never seen
// half made; dropped unless completed.
class PrintoutDocument {
public:
    explicit PrintoutDocument(const std::filesystem::path& directory)
        : writer_(LoadPdfWriter()), aside_((directory / ".printing-XXXXXX.pdf").string()) {
        const int fd = ::mkstemps(aside_.data(), 4);
        if (fd < 0) RaiseError(err::PrinterFault);
        ::close(fd);
        document_ = writer_.open(aside_.c_str(), SheetWidth720 / 10.0, SheetHeight216 / 3.0, "TORVALEX");
        if (!document_) {
            drop();
            RaiseError(err::PrinterFault);
        }
    }
    ~PrintoutDocument() {
        if (document_) writer_.close(document_);
        if (!aside_.empty()) drop();
    }
    PrintoutDocument(const PrintoutDocument&) = delete;
    PrintoutDocument& operator=(const PrintoutDocument&) = delete;

    void page(const PrintedSheet& sheet) {
        if (sheet.blank()) {
            writer_.page(document_, InkPage{}, RasterDpi);
            return;
        }
        RasterizeSheetOn(sheet, raster_);
        writer_.page(document_, InkPage{raster_.width, raster_.height, raster_.stride, raster_.bits.data()},
                     RasterDpi);
    }

    void complete(const std::filesystem::path& file) {
        const bool written = writer_.close(document_);
        document_ = nullptr;
        std::error_code ec;
        if (!written || !SyncFile(aside_) || (std::filesystem::rename(aside_, file, ec), ec))
            RaiseError(err::PrinterFault);
        aside_.clear();
    }

private:
    const PdfWriter& writer_;
    std::string aside_;
    void* document_ = nullptr;
    SheetRaster raster_;  // one for every sheet of the job

    void drop() {
        std::error_code ec;
        std::filesystem::remove(aside_, ec);
        aside_.clear();
    }
};

}  // namespace

void WritePrintoutPdf(const std::vector<PrintedSheet>& sheets, const std::filesystem::path& file) {
    PrintoutDocument document(file.parent_path());
    for (const PrintedSheet& sheet : sheets) document.page(sheet);
    document.complete(file);
}

void RunPrintCommand(const std::vector<std::string>& command, const std::filesystem::path& file) {
    std::vector<std::string> words = command;
    words.push_back(file.string());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::cerr << "torvalex: cannot start the print command " << command[0] << "\n";
        RaiseError(err::DeviceUnavailable);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::cerr << "torvalex: the print command " << command[0] << " failed for " << file.string() << "\n";
        RaiseError(err::PrinterFault);
    }
}

std::filesystem::path PrintoutPath(const std::filesystem::path& directory, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H%M%S", &local);
    std::filesystem::path path = directory / (std::string(stamp) + ".pdf");
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = directory / (std::string(stamp) + "_" + std::to_string(n) + ".pdf");
    return path;
}

// ---- the sink ------------------------------------------------------------------------------

struct VirtualPrinter::Job {
    VirtualPrinter& printer;
    PrinterInterpreter interpreter;
    std::unique_ptr<PrintoutDocument> document;  // opened by the first sheet with ink
    int blankSheets = 0;  // blank sheets before it, put in then
    int pages = 0;

    explicit Job(VirtualPrinter& p) : printer(p), interpreter([this](PrintedSheet&& sheet) { put(sheet); }) {}

    void put(const PrintedSheet& sheet) {
        // Paper moved without ink (a form feed alone) is worth no document.
        if (!document && sheet.blank()) {
            ++blankSheets;
            return;
        }
        if (!document) {
            std::error_code ec;
            std::filesystem::create_directories(printer.directory, ec);
            if (ec) RaiseError(err::PrinterFault);
            document = std::make_unique<PrintoutDocument>(printer.directory);
            for (; blankSheets > 0; --blankSheets) add(PrintedSheet{});
        }
        add(sheet);
    }
    void add(const PrintedSheet& sheet) {
        if (printer.services.progress) printer.services.progress(++pages);
        document->page(sheet);
    }
};

VirtualPrinter::VirtualPrinter(std::filesystem::path dir, PrintoutServices s)
    : directory(std::move(dir)), services(std::move(s)) {}

void VirtualPrinter::write(const std::string& bytes) {
    if (!job_) job_ = std::make_unique<Job>(*this);
    try {
        job_->interpreter.feed(bytes);
    } catch (...) {
        job_.reset();  // a job that failed leaves no document
        throw;
    }
}

void VirtualPrinter::endJob() {
    if (!job_) return;
    const std::unique_ptr<Job> job = std::move(job_);
    job->interpreter.finish();
    if (!job->document) return;
    const std::filesystem::path file = PrintoutPath(directory, std::time(nullptr));
    job->document->complete(file);
    lastPrintout = file;
    if (services.finished) services.finished(file);
    if (!services.printCommand.empty()) RunPrintCommand(services.printCommand, file);
}

VirtualPrinter::~VirtualPrinter() {
    try {
        endJob();
    } catch (...) {
        // The program is ending: there is nobody left to tell.
    }
}

}  // namespace tvx
