// Graphics services of the console: lines, boxes, points, circles, dashed lines, flood and
// tile fills, pixel reads, saved rectangles, the world window and the palette. Everything is
// drawn straight into the page's pixel array and clipped to the page.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/errors/numbered_error.h"
#include "platform/screen/console.h"

namespace tvx {

namespace {

constexpr int Right = PageWidth - 1;
constexpr int Bottom = PageHeight - 1;

// Points further than this outside the page are clipped in floating point before rounding, so
// a curve that leaves the graph window by far never overflows the integer pixel grid.
constexpr double FarMargin = 2048.0;

// World (or plain pixel) coordinates to unrounded pixel coordinates.
struct Mapping {
    double scaleX = 1, offsetX = 0, scaleY = 1, offsetY = 0;

    explicit Mapping(const Console::Window& w) {
        if (!w.active) return;
        scaleX = Right / (double(w.x2) - w.x1);
        offsetX = -w.x1 * scaleX;
        scaleY = -Bottom / (double(w.y2) - w.y1);  // y grows upwards in the world
        offsetY = -w.y2 * scaleY;
    }
    double x(float wx) const { return wx * scaleX + offsetX; }
    double y(float wy) const { return wy * scaleY + offsetY; }
};

// Nearest pixel, ties to even; NaN and huge values end far off the page.
int RoundPixel(double v) {
    if (!(v > -1e9)) return -1000000000;
    if (v > 1e9) return 1000000000;
    return static_cast<int>(std::nearbyint(v));
}

bool OnPage(int x, int y) {
    return static_cast<unsigned>(x) < unsigned(PageWidth) && static_cast<unsigned>(y) < unsigned(PageHeight);
}

uint8_t DrawingColour(int colour, int current) {
    if (colour == Console::Current) return static_cast<uint8_t>(current);
    if (colour < 0 || colour > 15) RaiseError(err::IllegalCall);
    return static_cast<uint8_t>(colour);
}

// Cohen-Sutherland clip of a segment to the page widened by FarMargin; false when nothing is
// left. Each cut point is computed from the edge it lies on, which stays exact even for
// end points of 1e30.
bool ClipFar(double& x1, double& y1, double& x2, double& y2) {
    constexpr double lo = -FarMargin, hiX = Right + FarMargin, hiY = Bottom + FarMargin;
    enum : int { Left = 1, RightSide = 2, Above = 4, Below = 8 };
    auto code = [&](double x, double y) {
        return (x < lo ? Left : x > hiX ? RightSide : 0) | (y < lo ? Above : y > hiY ? Below : 0);
    };
    if (!(std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2))) return false;
    int c1 = code(x1, y1), c2 = code(x2, y2);
    while (c1 | c2) {
        if (c1 & c2) return false;
        const int c = c1 ? c1 : c2;
        double x, y;
        if (c & Above) {
            x = x1 + (x2 - x1) * (lo - y1) / (y2 - y1);
            y = lo;
        } else if (c & Below) {
            x = x1 + (x2 - x1) * (hiY - y1) / (y2 - y1);
            y = hiY;
        } else if (c & Left) {
            y = y1 + (y2 - y1) * (lo - x1) / (x2 - x1);
            x = lo;
        } else {
            y = y1 + (y2 - y1) * (hiX - x1) / (x2 - x1);
            x = hiX;
        }
        if (c == c1) {
            x1 = x;
            y1 = y;
            c1 = code(x, y);
        } else {
            x2 = x;
            y2 = y;
            c2 = code(x, y);
        }
    }
    return true;
}

// Bresenham from the first point to the second; plot(x, y, step) for every pixel on the page,
// step counting pixels from the start (dash patterns follow it).
template <class Plot>
void TraceLine(double fx1, double fy1, double fx2, double fy2, Plot plot) {
    const double startX = fx1, startY = fy1;
    if (!ClipFar(fx1, fy1, fx2, fy2)) return;
    int x = RoundPixel(fx1), y = RoundPixel(fy1);
    const int x2 = RoundPixel(fx2), y2 = RoundPixel(fy2);
    const int dx = std::abs(x2 - x), dy = -std::abs(y2 - y);
    const int sx = x < x2 ? 1 : -1, sy = y < y2 ? 1 : -1;
    int error = dx + dy;
    // Pixels cut away at the start still advance the dash pattern: one step per pixel along
    // the major axis, counted between the rounded pixels (a cut point that is not a whole
    // pixel must not shift the pattern by one).
    const double cut = std::max(std::abs(std::nearbyint(fx1) - std::nearbyint(startX)),
                                std::abs(std::nearbyint(fy1) - std::nearbyint(startY)));
    long step = static_cast<long>(std::fmod(cut, 16.0));
    for (;;) {
        if (OnPage(x, y)) plot(x, y, step);
        if (x == x2 && y == y2) break;
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y += sy;
        }
        ++step;
    }
}

void FillRect(Page& page, int x1, int y1, int x2, int y2, uint8_t colour) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, Right);
    y2 = std::min(y2, Bottom);
    for (int y = y1; y <= y2 && x1 <= x2; ++y) std::memset(&page.pixel(x1, y), colour, x2 - x1 + 1);
}

constexpr uint64_t Ones = 0x0101010101010101ull;

// Position of the first byte in [from, to] that is (open: zero, else: non-zero), or to + 1.
// Eight bytes at a time: a fill scans whole rows, and most of a row is one long run.
int FindRun(const uint8_t* row, int from, int to, bool open) {
    while (from + 8 <= to + 1) {
        uint64_t word;
        std::memcpy(&word, row + from, 8);
        const uint64_t hits = (open ? ~word : word) & Ones;  // bytes are 0 or 1
        if (hits) {
            const int byte = std::endian::native == std::endian::little ? std::countr_zero(hits) / 8
                                                                        : std::countl_zero(hits) / 8;
            return from + byte;
        }
        from += 8;
    }
    while (from <= to && (row[from] == 0) != open) ++from;
    return from;
}

// blocked[i] = 1 where pixels[i] is the border colour, else 0, for the `count` pixels from
// `first`; eight pixels at a time.
void MarkBorder(const uint8_t* pixels, uint8_t* blocked, uint8_t border, int first, int count) {
    static_assert(PageWidth % 8 == 0);
    constexpr uint64_t Lows7 = 0x7F7F7F7F7F7F7F7Full;
    for (int i = first; i < first + count; i += 8) {
        uint64_t word;
        std::memcpy(&word, pixels + i, 8);
        word ^= border * Ones;  // border pixels become zero bytes
        const uint64_t zero = ~(((word & Lows7) + Lows7) | word | Lows7);  // high bit of each zero byte
        const uint64_t marks = zero >> 7;
        std::memcpy(blocked + i, &marks, 8);
    }
}

// Scanline flood fill of the 4-connected region of pixels other than `border` that holds the
// start point; paintSpan(rowPixels, y, left, right) colours each span found. A pixel is taken
// once only, so a fill that paints the border colour itself (a tile holding it) still ends.
template <class PaintSpan>
void FloodFill(Page& page, int startX, int startY, uint8_t border, PaintSpan paintSpan) {
    if (!OnPage(startX, startY) || page.pixel(startX, startY) == border) return;
    // 1 = border or already filled. Kept between fills so its pages are not faulted in again.
    static thread_local std::vector<uint8_t> blockedStore(PageWidth * PageHeight);
    uint8_t* const blocked = blockedStore.data();
    uint8_t* const pixels = page.pixels.data();
    // Rows are marked when the fill first reaches them: most fills cover a small part of the page.
    std::array<bool, PageHeight> marked{};
    auto row = [&](int y) {
        if (!marked[y]) MarkBorder(pixels, blocked, border, y * PageWidth, PageWidth), marked[y] = true;
        return &blocked[y * PageWidth];
    };
    std::vector<int> seeds{startY * PageWidth + startX};
    while (!seeds.empty()) {
        const int seed = seeds.back();
        seeds.pop_back();
        const int y = seed / PageWidth;
        uint8_t* taken = row(y);
        if (blocked[seed]) continue;
        int left = seed - y * PageWidth;
        while (left > 0 && !taken[left - 1]) --left;
        const int right = FindRun(taken, left, Right, false) - 1;
        std::memset(taken + left, 1, right - left + 1);
        paintSpan(pixels + y * PageWidth, y, left, right);
        for (int ny : {y - 1, y + 1}) {
            if (ny < 0 || ny > Bottom) continue;
            const uint8_t* next = row(ny);
            for (int x = FindRun(next, left, right, true); x <= right; x = FindRun(next, x, right, true)) {
                seeds.push_back(ny * PageWidth + x);
                x = FindRun(next, x, right, false);
            }
        }
    }
}

}  // namespace

int Console::pixelX(float x) const {
    return RoundPixel(Mapping(window_).x(x));
}
int Console::pixelY(float y) const {
    return RoundPixel(Mapping(window_).y(y));
}

void Console::setWindow(float x1, float y1, float x2, float y2) {
    if (x1 == x2 || y1 == y2) RaiseError(err::IllegalCall);
    window_ = {true, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

void Console::resetWindow() {
    window_ = Window{};
}

void Console::setPalette(int entry, int r, int g, int b) {
    auto inRange = [](int v, int top) { return v >= 0 && v <= top; };
    if (!inRange(entry, 15) || !inRange(r, 63) || !inRange(g, 63) || !inRange(b, 63))
        RaiseError(err::IllegalCall);
    page.palette[entry] = {uint8_t(r), uint8_t(g), uint8_t(b)};
}

void Console::line(float x1, float y1, float x2, float y2, int colour) {
    const uint8_t c = DrawingColour(colour, colour_);
    const Mapping m(window_);
    TraceLine(m.x(x1), m.y(y1), m.x(x2), m.y(y2), [&](int x, int y, long) { page.pixel(x, y) = c; });
    lastX_ = x2;
    lastY_ = y2;
}

void Console::lineTo(float x, float y, int colour) {
    line(lastX_, lastY_, x, y, colour);
}

void Console::moveTo(float x, float y) {
    lastX_ = x;
    lastY_ = y;
}

void Console::dashedLine(float x1, float y1, float x2, float y2, uint16_t pattern, int colour) {
    const uint8_t c = DrawingColour(colour, colour_);
    const Mapping m(window_);
    TraceLine(m.x(x1), m.y(y1), m.x(x2), m.y(y2), [&](int x, int y, long step) {
        if (pattern & (0x8000u >> (step & 15))) page.pixel(x, y) = c;
    });
    lastX_ = x2;
    lastY_ = y2;
}

void Console::box(float x1, float y1, float x2, float y2, int colour) {
    const uint8_t c = DrawingColour(colour, colour_);
    const int l = pixelX(x1), t = pixelY(y1), r = pixelX(x2), b = pixelY(y2);
    FillRect(page, l, t, r, t, c);
    FillRect(page, l, b, r, b, c);
    FillRect(page, l, t, l, b, c);
    FillRect(page, r, t, r, b, c);
    lastX_ = x2;
    lastY_ = y2;
}

void Console::filledBox(float x1, float y1, float x2, float y2, int colour) {
    FillRect(page, pixelX(x1), pixelY(y1), pixelX(x2), pixelY(y2), DrawingColour(colour, colour_));
    lastX_ = x2;
    lastY_ = y2;
}

void Console::pset(float x, float y, int colour) {
    const uint8_t c = DrawingColour(colour, colour_);
    const int px = pixelX(x), py = pixelY(y);
    if (OnPage(px, py)) page.pixel(px, py) = c;
    lastX_ = x;
    lastY_ = y;
}

void Console::circle(float x, float y, float radius, int colour) {
    const uint8_t c = DrawingColour(colour, colour_);
    const Mapping m(window_);
    const double pixels = std::abs(radius * m.scaleX);
    if (!(radius >= 0)) RaiseError(err::IllegalCall);
    lastX_ = x;
    lastY_ = y;
    const int cx = RoundPixel(m.x(x)), cy = RoundPixel(m.y(y));
    const int r = RoundPixel(std::min(pixels, 1e6));
    if (cx + r < 0 || cx - r > Right || cy + r < 0 || cy - r > Bottom) return;
    auto plot = [&](int px, int py) {
        if (OnPage(px, py)) page.pixel(px, py) = c;
    };
    // Midpoint circle: one octant computed, mirrored eight ways, so the shape is symmetric.
    int dx = r, dy = 0, error = 1 - r;
    while (dx >= dy) {
        plot(cx + dx, cy + dy), plot(cx - dx, cy + dy), plot(cx + dx, cy - dy), plot(cx - dx, cy - dy);
        plot(cx + dy, cy + dx), plot(cx - dy, cy + dx), plot(cx + dy, cy - dx), plot(cx - dy, cy - dx);
        ++dy;
        if (error < 0) {
            error += 2 * dy + 1;
        } else {
            --dx;
            error += 2 * (dy - dx) + 1;
        }
    }
}

void Console::paint(float x, float y, int fillColour, int borderColour) {
    const uint8_t fill = DrawingColour(fillColour, colour_);
    const uint8_t border = borderColour == Current ? fill : DrawingColour(borderColour, colour_);
    FloodFill(page, pixelX(x), pixelY(y), border, [fill](uint8_t* row, int, int left, int right) {
        std::memset(row + left, fill, right - left + 1);
    });
    lastX_ = x;
    lastY_ = y;
}

void Console::paintTiles(float x, float y, const std::string& pattern) {
    if (pattern.empty()) RaiseError(err::IllegalCall);
    // Expand the planes into a page-wide row of colours for each tile row (bit 7 leftmost,
    // tiles counted from x = 0).
    const int rows = static_cast<int>((pattern.size() + 3) / 4);
    std::vector<uint8_t> tileRows(std::size_t(rows) * PageWidth, 0);
    for (int k = 0; k < rows; ++k) {
        uint8_t* colours = &tileRows[std::size_t(k) * PageWidth];
        for (int plane = 0; plane < 4; ++plane) {
            const std::size_t at = 4 * k + plane;
            const uint8_t bits = at < pattern.size() ? static_cast<uint8_t>(pattern[at]) : 0;
            for (int b = 0; b < 8; ++b)
                if (bits & (0x80 >> b)) colours[b] |= uint8_t(1 << plane);
        }
        for (int px = 8; px < PageWidth; ++px) colours[px] = colours[px - 8];
    }
    FloodFill(page, pixelX(x), pixelY(y), static_cast<uint8_t>(colour_),
              [&](uint8_t* row, int py, int left, int right) {
                  std::memcpy(row + left, &tileRows[std::size_t(py % rows) * PageWidth + left],
                              right - left + 1);
              });
    lastX_ = x;
    lastY_ = y;
}

int Console::point(float x, float y) const {
    const int px = pixelX(x), py = pixelY(y);
    return OnPage(px, py) ? page.pixel(px, py) : -1;
}

ImageBuffer Console::getImage(int x1, int y1, int x2, int y2) const {
    if (!OnPage(x1, y1) || !OnPage(x2, y2)) RaiseError(err::IllegalCall);
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    ImageBuffer image{x2 - x1 + 1, y2 - y1 + 1, {}};
    image.pixels.reserve(std::size_t(image.width) * image.height);
    for (int y = y1; y <= y2; ++y) {
        const uint8_t* row = page.pixels.data() + y * PageWidth + x1;
        image.pixels.insert(image.pixels.end(), row, row + image.width);
    }
    return image;
}

// (x, y) is the top-left pixel; what falls outside the page is left out.
void Console::putImage(int x, int y, const ImageBuffer& image) {
    const int left = std::max(x, 0), right = std::min(x + image.width - 1, Right);
    for (int row = 0; row < image.height && left <= right; ++row) {
        const int py = y + row;
        if (py < 0 || py > Bottom) continue;
        std::memcpy(&page.pixel(left, py), &image.pixels[std::size_t(row) * image.width + (left - x)],
                    right - left + 1);
    }
}

}  // namespace tvx
