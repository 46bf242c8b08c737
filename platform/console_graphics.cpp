// Graphics services of the console: lines, boxes, points, circles, dashed lines, flood and
// tile fills, pixel reads, saved rectangles, the world window and the palette. Everything is
// drawn straight into the page's pixel array and clipped to the page.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/console.h"
#include "platform/numbered_error.h"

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
        scaleY = -Bottom / (double(w.y2) - w.y1);   // y grows upwards in the world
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

// Liang-Barsky clip of a segment to the page widened by FarMargin. Returns false when nothing
// is left; t0 is the fraction of the segment cut away at its start.
bool ClipFar(double& x1, double& y1, double& x2, double& y2, double& t0) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double lo[2] = {-FarMargin, -FarMargin};
    const double hi[2] = {Right + FarMargin, Bottom + FarMargin};
    double tEnter = 0, tLeave = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - lo[0], hi[0] - x1, y1 - lo[1], hi[1] - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) tEnter = std::max(tEnter, t);
        else tLeave = std::min(tLeave, t);
    }
    if (!(tEnter <= tLeave)) return false;
    x2 = x1 + tLeave * dx;
    y2 = y1 + tLeave * dy;
    x1 += tEnter * dx;
    y1 += tEnter * dy;
    t0 = tEnter;
    return true;
}

// Bresenham from the first point to the second; plot(x, y, step) for every pixel on the page,
// step counting pixels from the start (dash patterns follow it).
template <class Plot>
void TraceLine(double fx1, double fy1, double fx2, double fy2, Plot plot) {
    double t0 = 0;
    const double fullSteps = std::max(std::abs(fx2 - fx1), std::abs(fy2 - fy1));
    if (!ClipFar(fx1, fy1, fx2, fy2, t0)) return;
    int x = RoundPixel(fx1), y = RoundPixel(fy1);
    const int x2 = RoundPixel(fx2), y2 = RoundPixel(fy2);
    const int dx = std::abs(x2 - x), dy = -std::abs(y2 - y);
    const int sx = x < x2 ? 1 : -1, sy = y < y2 ? 1 : -1;
    int error = dx + dy;
    long step = std::lround(t0 * fullSteps);
    for (;;) {
        if (OnPage(x, y)) plot(x, y, step);
        if (x == x2 && y == y2) break;
        const int e2 = 2 * error;
        if (e2 >= dy) { error += dy; x += sx; }
        if (e2 <= dx) { error += dx; y += sy; }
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

// Scanline flood fill of the 4-connected region of pixels other than `border` that holds the
// start point; colourAt(x, y) gives each filled pixel its new colour. Each pixel is visited
// once, so a fill that paints the border colour itself (a tile holding it) still ends.
template <class ColourAt>
void FloodFill(Page& page, int startX, int startY, uint8_t border, ColourAt colourAt) {
    if (!OnPage(startX, startY) || page.pixel(startX, startY) == border) return;
    std::vector<uint8_t> seen(PageWidth * PageHeight, 0);
    std::vector<int> seeds{startY * PageWidth + startX};
    uint8_t* pixels = page.pixels.data();
    auto fillable = [&](int index) { return !seen[index] && pixels[index] != border; };
    while (!seeds.empty()) {
        const int seed = seeds.back();
        seeds.pop_back();
        if (seen[seed]) continue;
        const int y = seed / PageWidth;
        const int row = y * PageWidth;
        int left = seed - row, right = left;
        while (left > 0 && fillable(row + left - 1)) --left;
        while (right < Right && fillable(row + right + 1)) ++right;
        for (int x = left; x <= right; ++x) {
            seen[row + x] = 1;
            pixels[row + x] = colourAt(x, y);
        }
        for (int ny : {y - 1, y + 1}) {
            if (ny < 0 || ny > Bottom) continue;
            const int nrow = ny * PageWidth;
            bool inRun = false;
            for (int x = left; x <= right; ++x) {
                const bool open = fillable(nrow + x);
                if (open && !inRun) seeds.push_back(nrow + x);
                inRun = open;
            }
        }
    }
}

}  // namespace

int Console::pixelX(float x) const { return RoundPixel(Mapping(window_).x(x)); }
int Console::pixelY(float y) const { return RoundPixel(Mapping(window_).y(y)); }

void Console::setWindow(float x1, float y1, float x2, float y2) {
    if (x1 == x2 || y1 == y2) RaiseError(err::IllegalCall);
    window_ = {true, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

void Console::resetWindow() { window_ = Window{}; }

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

void Console::lineTo(float x, float y, int colour) { line(lastX_, lastY_, x, y, colour); }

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
    FloodFill(page, pixelX(x), pixelY(y), border, [fill](int, int) { return fill; });
    lastX_ = x;
    lastY_ = y;
}

void Console::paintTiles(float x, float y, const std::string& pattern) {
    if (pattern.empty()) RaiseError(err::IllegalCall);
    // Expand the planes into the colour of each pixel of each tile row (bit 7 leftmost).
    const int rows = static_cast<int>((pattern.size() + 3) / 4);
    std::vector<uint8_t> tile(rows * 8, 0);
    for (int k = 0; k < rows; ++k)
        for (int plane = 0; plane < 4; ++plane) {
            const std::size_t at = 4 * k + plane;
            const uint8_t bits = at < pattern.size() ? static_cast<uint8_t>(pattern[at]) : 0;
            for (int b = 0; b < 8; ++b)
                if (bits & (0x80 >> b)) tile[k * 8 + b] |= uint8_t(1 << plane);
        }
    FloodFill(page, pixelX(x), pixelY(y), static_cast<uint8_t>(colour_),
              [&](int px, int py) { return tile[(py % rows) * 8 + (px & 7)]; });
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
    for (int y = y1; y <= y2; ++y)
        image.pixels.insert(image.pixels.end(), &page.pixel(x1, y), &page.pixel(x1, y) + image.width);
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
