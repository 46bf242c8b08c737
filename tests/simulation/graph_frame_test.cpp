#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/screen/text.h"
#include "simulation/graph_frame.h"

namespace tvx {
namespace {

const std::string Product = " VINROX STUDIOS Soft : TORVALEX VER. M/6";

TEST(GraphFrame, InteractiveBoxShowsOnlyTheProductLine) {
    Program p;
    p.state.boxFileName = "OLD.BOX";  // a name left from an earlier load is not shown
    const GraphWindow w = DrawGraphFrame(p, 0);
    EXPECT_EQ(Trim(p.con.page.rowText(1)), Trim(Product));
    EXPECT_EQ(Mid(p.con.page.rowText(1), 18, TextLength(Product)), Product);
    EXPECT_EQ(w.x1, 1.0f);
    EXPECT_EQ(w.y1, -15.0f);
    EXPECT_EQ(w.x2, 2.4f);
    EXPECT_EQ(w.y2, 5.0f);
    EXPECT_EQ(p.con.colour(), 7);
}

TEST(GraphFrame, LoadedBoxShowsFileNameAndDayFirstDate) {
    Program p;
    p.state.boxFileName = "SUB12";
    p.state.boxFileDate = "12-21-2026";
    DrawGraphFrame(p, 1);
    const std::string row = p.con.page.rowText(1);
    EXPECT_EQ(Mid(row, 8, TextLength(Product)), Product);
    EXPECT_EQ(Mid(row, 51, 18), "SUB12 : 21-12-2026");

    Program unnamed;
    DrawGraphFrame(unnamed, 1);
    EXPECT_EQ(Mid(unnamed.con.page.rowText(1), 18, TextLength(Product)), Product);
}

TEST(GraphFrame, KeyHelpAndFrequencyLabels) {
    Program p;
    DrawGraphFrame(p, 0);
    EXPECT_EQ(Left(p.con.page.rowText(3), 16), "Valori discreti:");
    EXPECT_EQ(Left(p.con.page.rowText(4), 16), "a,A = +1,+7 Step");
    EXPECT_EQ(Left(p.con.page.rowText(5), 16), "i,I = -1,-7 Step");
    const std::string bottom = p.con.page.rowText(30);
    EXPECT_EQ(Mid(bottom, 1, 5), "10 Hz");
    EXPECT_EQ(Mid(bottom, 40, 2), "50");
    EXPECT_EQ(Mid(bottom, 57, 3), "100");
    EXPECT_EQ(Mid(bottom, 67, 3), "150");
    EXPECT_EQ(Mid(bottom, 74, 3), "200");
    // Nothing scrolled: the header is still on row 1.
    EXPECT_NE(p.con.page.rowText(1).find("TORVALEX"), std::string::npos);
}

TEST(GraphFrame, BordersSolidInnerLinesDashed) {
    Program p;
    DrawGraphFrame(p, 0);
    const Page& page = p.con.page;
    // The bottom border between the labels of row 30, and the left and right borders below the
    // key help, are unbroken grey.
    for (int x = 48; x < 300; ++x) ASSERT_EQ(page.pixel(x, 479), 8) << x;
    for (int y = 100; y < 460; ++y) {
        ASSERT_EQ(page.pixel(0, y), 8) << y;
        ASSERT_EQ(page.pixel(639, y), 8) << y;
    }
    // The 0 dB line and the 100 Hz line alternate grey and black, away from the crossings.
    const int y0 = p.con.pixelY(0), x100 = p.con.pixelX(2);
    for (int x = 470; x < 530; ++x) ASSERT_NE(page.pixel(x, y0), page.pixel(x + 1, y0)) << x;
    for (int y = y0 + 3; y < y0 + 20; ++y) ASSERT_NE(page.pixel(x100, y), page.pixel(x100, y + 1)) << y;
    int grey = 0;
    for (int x = 470; x < 530; ++x) grey += page.pixel(x, y0) == 8;
    EXPECT_EQ(grey, 30);
    // Each dashed line starts with a dot where it starts: the horizontal ones at x = 0 (dots
    // at even x), the vertical ones at the bottom border (dots at odd y).
    EXPECT_EQ(page.pixel(470, y0), 8);
    EXPECT_EQ(page.pixel(x100, 301), 8);
    EXPECT_EQ(page.pixel(x100, 300), 0);
}

// On a row where the vertical lines have their dots, the grey pixels are the 13 lines of the
// grid at their frequencies, and nothing else.
TEST(GraphFrame, VerticalLinesAtTheirFrequencies) {
    Program p;
    DrawGraphFrame(p, 0);
    std::vector<int> expected;
    for (double f : {10.0, 20.0, 30.0, 40.0, 50.0, 60.0, 70.0, 80.0, 90.0, 100.0, 150.0, 200.0})
        expected.push_back(p.con.pixelX(static_cast<float>(std::round(std::log10(f) * 1000) / 1000)));
    expected.push_back(639);  // the right border, x = 2.4
    std::vector<int> grey;
    for (int x = 0; x < PageWidth; ++x)
        if (p.con.page.pixel(x, 301) == 8) grey.push_back(x);
    EXPECT_EQ(grey, expected);
}

TEST(GraphFrame, DayFirstDate) {
    EXPECT_EQ(DayFirstDate("12-21-2026"), "21-12-2026");
    EXPECT_EQ(DayFirstDate("01-02-1994"), "02-01-1994");
}

}  // namespace
}  // namespace tvx
