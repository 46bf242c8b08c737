// Drawing on the page: fills, tiles, circles, dashes, saved rectangles and the world window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/errors/numbered_error.h"
#include "platform/screen/console.h"

namespace tvx {
namespace {

struct Graphics : ::testing::Test {
    Console con;
    void SetUp() override { con.selectPage(); }
    int at(int x, int y) const { return con.page.pixel(x, y); }
    int count(int colour) const {
        int n = 0;
        for (uint8_t p : con.page.pixels) n += p == colour;
        return n;
    }
};

TEST_F(Graphics, PaintFillsUpToTheBorderColourAndOverOtherColours) {
    con.box(100, 100, 200, 150, 4);
    con.pset(150, 120, 9);  // an island of another colour inside is painted over
    con.line(100, 160, 200, 160, 2);  // a line of the fill colour outside stays outside
    con.paint(150, 125, 2, 4);
    EXPECT_EQ(at(101, 101), 2);
    EXPECT_EQ(at(199, 149), 2);
    EXPECT_EQ(at(150, 120), 2);
    EXPECT_EQ(at(100, 125), 4);  // border kept
    EXPECT_EQ(at(99, 125), 0);  // outside untouched
    EXPECT_EQ(at(150, 151), 0);
    EXPECT_EQ(count(2), 99 * 49 + 101);
}

TEST_F(Graphics, PaintWithoutBorderStopsAtItsFillColour) {
    con.circle(300, 200, 30, 14);
    con.paint(300, 200, 14);
    EXPECT_EQ(at(300, 200), 14);
    EXPECT_EQ(at(300, 240), 0);
    const int filled = count(14);
    con.paint(330, 200, 5, 14);  // the start pixel is the border itself
    EXPECT_EQ(count(5), 0);
    EXPECT_EQ(count(14), filled);
}

// The region a fill must reach, found the slow and obvious way.
std::vector<bool> ReachableFrom(const Page& page, int x0, int y0, uint8_t border) {
    std::vector<bool> reached(PageWidth * PageHeight, false);
    std::vector<std::pair<int, int>> todo{{x0, y0}};
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        if (x < 0 || y < 0 || x >= PageWidth || y >= PageHeight) continue;
        if (reached[y * PageWidth + x] || page.pixel(x, y) == border) continue;
        reached[y * PageWidth + x] = true;
        todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    return reached;
}

TEST_F(Graphics, PaintReachesEveryCornerOfATangledRegion) {
    // A serpentine corridor (walls alternately from the top and from the bottom), with closed
    // rings in it and slanted walls, so the fill has to turn back up and down many times.
    for (int k = 1; k < 32; ++k) {
        if (k % 2)
            con.line(20 * k, 0, 20 * k, 440, 4);
        else
            con.line(20 * k, 40, 20 * k, 479, 4);
        con.circle(20 * k + 10, 100 + 9 * k, 6, 4);
        con.line(20 * k - 20, 300 + k, 20 * k - 8, 310 + k, 4);
    }
    const int x = 10, y = 10;
    const std::vector<bool> expected = ReachableFrom(con.page, x, y, 4);
    const auto reached = std::count(expected.begin(), expected.end(), true);
    ASSERT_GT(reached, 250000);  // the whole corridor...
    ASSERT_LT(reached, PageWidth * PageHeight - count(4) - 2000);  // ...but not the rings' insides
    const auto before = con.page.pixels;
    con.paint(x, y, 2, 4);
    for (int i = 0; i < PageWidth * PageHeight; ++i)
        ASSERT_EQ(con.page.pixels[i], expected[i] ? 2 : before[i])
            << "pixel " << i % PageWidth << "," << i / PageWidth;
}

TEST_F(Graphics, PaintOfAnEmptyPageFillsEveryPixel) {
    con.paint(0, 0, 3);
    EXPECT_EQ(count(3), PageWidth * PageHeight);
}

// Colour of pixel (x, y) for a pattern of 4 plane bytes per row, as the tile fill defines it.
int TileColour(const std::string& pattern, int x, int y) {
    const int rows = static_cast<int>((pattern.size() + 3) / 4);
    const int k = y % rows;
    int colour = 0;
    for (int plane = 0; plane < 4; ++plane) {
        const std::size_t at = 4 * k + plane;
        const uint8_t bits = at < pattern.size() ? static_cast<uint8_t>(pattern[at]) : 0;
        if (bits & (0x80 >> (x % 8))) colour |= 1 << plane;
    }
    return colour;
}

TEST_F(Graphics, TilesFollowRowsByYModuloAndBitSevenLeftmost) {
    const std::string patternB{0, 0, char(138), 42, char(234), 0, 0, char(138), 42, char(234)};
    con.box(10, 10, 100, 60);  // colour 7 bounds the tile fill
    con.paintTiles(50, 30, patternB);
    for (int y = 11; y < 60; ++y)
        for (int x = 11; x < 100; ++x) ASSERT_EQ(at(x, y), TileColour(patternB, x, y)) << x << "," << y;
    // Worked by hand from the bytes: row 0 (y = 12) has 138 on plane 4 and 42 on plane 8,
    // row 1 has 234 on plane 1 and 138 on plane 8, row 2 has 42 on plane 1 and 234 on plane 2.
    EXPECT_EQ(at(16, 12), 4);  // bit 7: 138 only
    EXPECT_EQ(at(18, 12), 8);  // bit 5: 42 only
    EXPECT_EQ(at(16, 13), 9);
    EXPECT_EQ(at(16, 14), 2);
    EXPECT_EQ(at(16, 15), 4);  // row 0 again
    // A single byte is one row on plane 1: every other pixel blue from the leftmost bit.
    con.filledBox(200, 10, 300, 60, 0);
    con.box(200, 10, 300, 60);
    const std::string patternA(1, char(170));
    con.paintTiles(250, 30, patternA);
    EXPECT_EQ(at(208, 20), 1);
    EXPECT_EQ(at(209, 21), 0);
    EXPECT_EQ(at(210, 33), 1);
    // Tiling the same area again ends and changes nothing.
    const auto tiled = con.page.pixels;
    con.paintTiles(251, 30, patternA);
    EXPECT_TRUE(con.page.pixels == tiled);
}

TEST_F(Graphics, TileFillsEndOnBorderTilesAndTiledAreas) {
    con.box(10, 10, 100, 60);
    const std::string white{char(255), char(255), char(255), 0, 0, 0, 0, 0};  // rows of 7 and of 0
    con.paintTiles(50, 30, white);
    EXPECT_EQ(at(50, 30), 7);
    EXPECT_EQ(at(50, 31), 0);
    EXPECT_EQ(at(5, 5), 0);
    const std::string patternA(1, char(170));
    con.paintTiles(50, 31, patternA);  // bounded by the rows of 7 the first fill painted
    EXPECT_EQ(at(50, 31), TileColour(patternA, 50, 31));
    EXPECT_EQ(at(50, 32), 7);
    EXPECT_EQ(at(5, 5), 0);
    EXPECT_THROW(con.paintTiles(50, 30, ""), NumberedError);
}

TEST_F(Graphics, CircleIsSymmetricWithTheRadiusInPixels) {
    const int cx = 320, cy = 240, r = 57;
    con.circle(cx, cy, r, 10);
    for (int y = 0; y < PageHeight; ++y)
        for (int x = 0; x < PageWidth; ++x) {
            if (at(x, y) != 10) continue;
            const int dx = x - cx, dy = y - cy;
            ASSERT_EQ(at(cx - dx, cy + dy), 10);
            ASSERT_EQ(at(cx + dx, cy - dy), 10);
            ASSERT_EQ(at(cx + dy, cy + dx), 10);
            ASSERT_NEAR(dx * dx + dy * dy, r * r, r);
        }
    EXPECT_EQ(at(cx + r, cy), 10);
    EXPECT_EQ(at(cx, cy - r), 10);
    EXPECT_EQ(at(cx + r + 1, cy), 0);
    // In a world window the radius is measured along the x axis: 64 units of 10 pixels each.
    con.selectPage();
    con.setWindow(0, 0, 63.9f, 47.9f);
    con.circle(32, 24, 6.4f, 10);
    EXPECT_EQ(at(320 + 64, con.pixelY(24)), 10);
}

TEST_F(Graphics, DashedLineDrawsOneBitPerPixelFromBitFifteen) {
    con.dashedLine(10, 10, 41, 10, 0xAAAA, 12);
    for (int x = 10; x <= 41; ++x) EXPECT_EQ(at(x, 10), (x - 10) % 2 == 0 ? 12 : 0) << x;
    con.dashedLine(10, 20, 10, 51, 0xF000, 12);
    for (int y = 20; y <= 51; ++y) EXPECT_EQ(at(10, y), (y - 20) % 16 < 4 ? 12 : 0) << y;
}

// The pattern counts pixels from the line's own start, also when that start lies off the page:
// every pixel on the page is lit by the bit of its distance along the major axis. The starts
// lie before and beyond the far clip margin, with every kind of fraction, and the steep case
// leaves the page on the left while its major axis is y.
TEST_F(Graphics, DashedLineClippedAtTheLeftEdgeKeepsItsDashPhase) {
    constexpr uint16_t pattern = 0xFC38;  // no shift of it looks the same
    struct Case {
        const char* name;
        double x1, y1, x2, y2;
    };
    const Case cases[] = {
        {"near", -300.4, 100, 639, 100},         {"far", -5000.6, 200, 639, 200},
        {"far tie", -3000.5, 300, 639, 300},     {"far sloped", -4000.3, 2000.2, 639, 20},
        {"far steep", -2200, -2040.6, 300, 500},
    };
    for (const Case& c : cases) {
        for (float shift : {0.0f, 0.2f, 0.5f, 0.7f}) {
            con.clearPage();
            const float x1 = float(c.x1) + shift, y1 = float(c.y1) + shift;
            con.dashedLine(x1, y1, float(c.x2), float(c.y2), pattern, 12);
            const bool alongX = std::abs(c.x2 - x1) >= std::abs(c.y2 - y1);
            const double from = alongX ? x1 : y1, to = alongX ? c.x2 : c.y2;
            const long start = std::lround(std::nearbyint(from));
            int lit = 0, wrong = 0;
            for (int major = 0; major < (alongX ? PageWidth : PageHeight); ++major) {
                // Only where the line crosses this column (row) inside the page is its pixel due.
                const double t = (major - from) / (to - from);
                const double other = alongX ? y1 + t * (c.y2 - y1) : x1 + t * (c.x2 - x1);
                if (t < 0 || t > 1 || other < 1 || other > (alongX ? PageHeight : PageWidth) - 2) continue;
                bool on = false;
                for (int minor = 0; minor < (alongX ? PageHeight : PageWidth); ++minor)
                    on |= (alongX ? at(major, minor) : at(minor, major)) == 12;
                lit += on;
                wrong += on != bool(pattern & (0x8000u >> ((major - start) & 15)));
            }
            EXPECT_GT(lit, 20) << c.name << " + " << shift;
            EXPECT_EQ(wrong, 0) << c.name << " + " << shift;
        }
    }
    // A grid line of the graph window begun far left of 10 Hz.
    con.clearPage();
    con.setWindow(1, -15, 2.4f, 5);
    con.dashedLine(-9, -5, 2.4f, -5, pattern, 12);
    const int start = con.pixelX(-9), y = con.pixelY(-5);
    for (int x = 0; x < PageWidth; ++x)
        ASSERT_EQ(at(x, y) == 12, bool(pattern & (0x8000u >> ((x - start) & 15)))) << x;
}

TEST_F(Graphics, SavedRectangleRestoresThePixelsExactly) {
    for (int i = 0; i < 40; ++i) con.line(i * 16, 0, 639 - i * 7, 479, i % 16);
    const auto before = con.page.pixels;
    const ImageBuffer strip = con.getImage(300, 2, 301, 477);
    EXPECT_EQ(strip.width, 2);
    EXPECT_EQ(strip.height, 476);
    con.line(300, 2, 300, 477, 2);
    con.line(301, 2, 301, 477, 2);
    con.putImage(300, 2, strip);
    EXPECT_TRUE(con.page.pixels == before);
    EXPECT_THROW(con.getImage(-1, 0, 10, 10), NumberedError);
    EXPECT_THROW(con.getImage(10, 10, 640, 10), NumberedError);  // either corner off the page
    con.putImage(630, 470, strip);  // partly off the page: clipped
    EXPECT_EQ(at(630, 470), strip.pixels[0]);
}

TEST_F(Graphics, WorldWindowPointsYUpAndCoversThePage) {
    con.setWindow(1, -15, 2.4f, 5);
    EXPECT_TRUE(con.windowActive());
    EXPECT_EQ(con.pixelX(1), 0);
    EXPECT_EQ(con.pixelX(2.4f), 639);
    EXPECT_EQ(con.pixelY(5), 0);
    EXPECT_EQ(con.pixelY(-15), 479);
    EXPECT_EQ(con.pixelY(-5), 240);  // 239.5 to the even neighbour
    con.pset(1.7f, 0, 13);
    EXPECT_EQ(at(con.pixelX(1.7f), con.pixelY(0)), 13);
    EXPECT_EQ(con.point(1.7f, 0), 13);
    EXPECT_EQ(con.point(2.5f, 0), -1);
    // A rectangle given by its other two corners is the same window.
    con.setWindow(2.4f, 5, 1, -15);
    EXPECT_EQ(con.pixelX(1), 0);
    EXPECT_EQ(con.pixelY(5), 0);
    EXPECT_EQ(con.pixelY(-15), 479);
    con.resetWindow();
    EXPECT_EQ(con.pixelY(5), 5);
    // Halves go to the even pixel, also where rounding away from zero would go up.
    EXPECT_EQ(con.pixelX(10.5f), 10);
    EXPECT_EQ(con.pixelX(11.5f), 12);
    EXPECT_THROW(con.setWindow(1, 0, 1, 5), NumberedError);
    EXPECT_THROW(con.setWindow(1, 5, 2, 5), NumberedError);
}

TEST_F(Graphics, LinesLeavingThePageAreClipped) {
    con.line(-1000, 240, 2000, 240, 9);
    EXPECT_EQ(count(9), PageWidth);
    con.setWindow(1, -15, 2.4f, 5);
    con.line(1.5f, -1e30f, 1.5f, 1e30f, 11);  // a curve value far outside the graph
    EXPECT_EQ(count(11), PageHeight);
    con.line(3, 100, 4, 200, 11);  // wholly outside
    EXPECT_EQ(count(11), PageHeight);
    con.filledBox(-5, 1e6f, 1e6f, -1e6f, 1);  // everything, clipped
    EXPECT_EQ(count(1), PageWidth * PageHeight);
}

TEST_F(Graphics, LineToContinuesFromTheLastPoint) {
    con.moveTo(10, 10);
    con.lineTo(20, 10);
    con.lineTo(20, 30, 5);
    EXPECT_EQ(at(15, 10), 7);
    EXPECT_EQ(at(20, 25), 5);
    con.box(50, 50, 60, 55, 3);
    EXPECT_EQ(at(50, 53), 3);
    EXPECT_EQ(at(55, 53), 0);
    EXPECT_EQ(at(60, 55), 3);
}

TEST_F(Graphics, ArgumentsOutOfRangeRaiseErrorFive) {
    struct Case {
        const char* name;
        void (*call)(Console&);
    };
    const Case cases[] = {
        {"colour 16", [](Console& c) { c.line(0, 0, 5, 5, 16); }},
        {"colour -2", [](Console& c) { c.pset(0, 0, -2); }},
        {"negative radius", [](Console& c) { c.circle(10, 10, -1); }},
        {"palette entry 16", [](Console& c) { c.setPalette(16, 0, 0, 0); }},
        {"palette intensity 64", [](Console& c) { c.setPalette(6, 64, 0, 0); }},
        {"palette green 64", [](Console& c) { c.setPalette(6, 0, 64, 0); }},
        {"palette blue 64", [](Console& c) { c.setPalette(6, 0, 0, 64); }},
    };
    for (const Case& c : cases) {
        try {
            c.call(con);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const NumberedError& e) {
            EXPECT_EQ(e.number, 5) << c.name;
        }
    }
    con.setPalette(6, 63, 5, 42);
    EXPECT_EQ(con.page.palette[6].g, 5);
}

}  // namespace
}  // namespace tvx
