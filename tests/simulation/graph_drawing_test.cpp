#include <gtest/gtest.h>

#include <cmath>

#include "graph_test_fixture.h"
#include "platform/screen/text.h"
#include "simulation/response_graph.h"
#include "tests/testing/screen.h"

namespace tvx {
namespace {

using testing::TextAt;

TEST(GraphDrawing, AxisLabelsOfEachGraph) {
    struct Label {
        int graph, row, column, colour;
        const char* text;
    };
    const Label labels[] = {
        {1, 1, 1, 13, "+5dB"}, {1, 8, 1, 13, "0"},      {1, 15, 1, 13, "-5"},    {1, 23, 1, 13, "-10"},
        {1, 8, 80, 13, "0"},   {2, 1, 1, 13, "50 Ohm"}, {2, 9, 1, 13, "35"},     {2, 27, 1, 13, "5"},
        {2, 8, 78, 14, "+45"}, {2, 15, 80, 14, "0"},    {2, 23, 78, 14, "-45"},  {3, 1, 77, 13, "200W"},
        {3, 21, 79, 13, "60"}, {3, 27, 79, 13, "20"},   {3, 1, 1, 14, "120 dB"}, {3, 15, 1, 14, "95"},
        {3, 27, 1, 14, "75"},
    };
    for (int graph = 1; graph <= 3; ++graph) {
        Program p;
        testing::DesignClosedBox(p);
        for (auto& row : p.table) row.PerPlot = row.SplPlot = -20;  // keep the power curves off the labels
        DrawResponseGraph(p, graph);
        for (const Label& l : labels) {
            if (l.graph != graph) continue;
            SCOPED_TRACE(l.text);
            EXPECT_EQ(TextAt(p, l.row, l.column, TextLength(l.text)), l.text);
            EXPECT_EQ(p.con.page.cell(l.row, l.column).colour, l.colour);
        }
        EXPECT_EQ(p.con.colour(), 7);
    }
}

// True when the pixels of a run of grid cells are the same on both pages.
bool SameCells(const Page& a, const Page& b, int row, int column, std::size_t length) {
    for (int y = (row - 1) * 16; y < row * 16; ++y)
        for (int x = (column - 1) * 8; x < (column - 1 + static_cast<int>(length)) * 8; ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

TEST(GraphDrawing, CurvesNeverCrossPrintedTexts) {
    struct Case {
        float level;
        int row, column;
        const char* text;
    };
    const Case cases[] = {
        {4.7f, 1, 18, " VINROX STUDIOS Soft : TORVALEX VER. M/6"},
        {3.3f, 3, 1, "Valori discreti:"},
        {2.7f, 4, 1, "a,A = +1,+7 Step"},
        {-14.7f, 30, 1, "10 Hz"},
        {-14.7f, 30, 57, "100"},
        {0.0f, 8, 1, "0"},  // axis label
        {-13.5f, 28, 54, "Ragg    = 0.00   Ohm"},  // data box
    };
    Program hidden;  // the same graph with its curve below the window
    testing::DesignClosedBox(hidden);
    for (auto& row : hidden.table) row.Lev = -30;
    DrawResponseGraph(hidden, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Program p;
        testing::DesignClosedBox(p);
        for (auto& row : p.table) row.Lev = c.level;
        DrawResponseGraph(p, 1);
        EXPECT_EQ(TextAt(p, c.row, c.column, TextLength(c.text)), c.text);
        EXPECT_TRUE(SameCells(p.con.page, hidden.con.page, c.row, c.column, TextLength(c.text)));
        EXPECT_FALSE(SameCells(p.con.page, hidden.con.page, c.row, 78, 1));  // the curve is on that row
    }
}

TEST(GraphDrawing, CurvesInTheirColours) {
    Program p;
    testing::DesignClosedBox(p);
    DrawResponseGraph(p, 2);
    // At 200 Hz (row 130) the impedance and phase curves are far apart and off the texts.
    const ResponseRow& row = p.table[130];
    EXPECT_EQ(p.con.page.pixel(p.con.pixelX(row.LogF), p.con.pixelY(row.ZPlot)), 13);
    EXPECT_EQ(p.con.page.pixel(p.con.pixelX(row.LogF), p.con.pixelY(row.PhasePlot)), 14);
}

TEST(GraphDrawing, F3LabelWithinItsColumnLimits) {
    struct Case {
        float logF3;
        bool shown;
        int column;
        const char* text;
    };
    const Case cases[] = {
        {1.6532125f, true, 37, "F3= 45 Hz"},  // c = 37.47
        {1.02f, true, 1, "F3= 10 Hz"},  // c = 1.29
        {1.01f, false, 0, ""},  // c = 0.71
        {0.0f, false, 0, ""},  // no F3 found: reads as 1 Hz
        {2.2f, true, 69, "F3= 158 Hz"},  // c = 68.71
        // c = 74.43 and 74.9: the label keeps its last column on the row instead of wrapping.
        {2.3f, true, 71, "F3= 199 Hz"},
        {2.3083f, true, 71, "F3= 203 Hz"},
        {2.32f, false, 0, ""},  // c = 75.57
        // On the limits, c = LogF3·80/1.4 - 57 exactly 1 and 75 in single precision, and one
        // step of the single past them.
        {1.01499999f, true, 1, "F3= 10 Hz"},
        {1.01499987f, false, 0, ""},
        {2.30999994f, true, 71, "F3= 204 Hz"},
        {2.31000018f, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logF3);
        Program p;
        testing::DesignClosedBox(p);
        for (auto& row : p.table) row.Lev = -20;  // no curve over the labels
        p.box.LogF3 = c.logF3;
        DrawResponseGraph(p, 1);
        const std::string row14 = p.con.page.rowText(14);
        EXPECT_EQ(row14.find("F3=") != std::string::npos, c.shown);
        if (c.shown) {
            EXPECT_EQ(TextAt(p, 14, c.column, TextLength(c.text)), c.text);
        }
        EXPECT_EQ(p.con.page.rowText(15).find("Hz"), std::string::npos);  // nothing wrapped
    }
}

TEST(GraphDrawing, F3TickAtMinusThreeDecibels) {
    Program p;
    testing::DesignClosedBox(p);
    for (auto& row : p.table) row.Lev = -20;
    DrawResponseGraph(p, 1);
    const int x = p.con.pixelX(p.box.LogF3);
    EXPECT_EQ(p.con.page.pixel(x, p.con.pixelY(-3.0f)), 7);
    EXPECT_EQ(p.con.page.pixel(x, p.con.pixelY(-2.7f)), 7);
    EXPECT_NE(p.con.page.pixel(x, p.con.pixelY(-2.0f)), 7);
}

TEST(GraphDrawing, PassBandLabelsWithinTheirLimits) {
    struct Case {
        float fl, levFl, fh, levFh;
        int rowL, colL;
        const char* textL;
        int rowH, colH;
        const char* textH;
    };
    const Case cases[] = {
        // cl = 37.86, rl = 14.4; ch = 57.81, rh = 14.4
        {40.5f, -3, 90.5f, -3, 14, 38, "Fl= 40 Hz", 14, 58, "Fh= 90 Hz"},
        // rl = 28.4 -> row 28; rh = 29.4: not shown
        {40.5f, -17, 90.5f, -18, 28, 38, "Fl= 40 Hz", 0, 0, ""},
        // rl = 1.4 shown on row 1, cl = 20.96; Fh at ch = 74.67 moved left to stay on its row
        {20.5f, 10, 178.5f, -3, 1, 21, "Fl= 20 Hz", 14, 71, "Fh= 178 Hz"},
        // rl = 0.9 not shown; ch = 75.55 not shown
        {20, 10.5f, 185, -3, 0, 0, "", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textL);
        Program p;
        testing::DesignSymmetricLoad(p);
        for (auto& row : p.table) row.Lev = -20;
        p.box.LogFl = std::log10(c.fl);
        p.box.LevFl = c.levFl;
        p.box.LogFh = std::log10(c.fh);
        p.box.LevFh = c.levFh;
        DrawResponseGraph(p, 1);
        const std::string grid = p.con.page.gridText();
        EXPECT_EQ(grid.find("Fl=") != std::string::npos, c.rowL != 0);
        EXPECT_EQ(grid.find("Fh=") != std::string::npos, c.rowH != 0);
        if (c.rowL) {
            EXPECT_EQ(TextAt(p, c.rowL, c.colL, TextLength(c.textL)), c.textL);
        }
        if (c.rowH) {
            EXPECT_EQ(TextAt(p, c.rowH, c.colH, TextLength(c.textH)), c.textH);
        }
    }
}

// The pass-band labels need 1 < r < 29 and 1 < c < 75, all strict: on each limit exactly (in
// single precision, r = 11.4 - level, c = LogF·80/1.4 - 54) the label is left out, one step
// of the single (or the first that moves c) inside it is printed.
TEST(GraphDrawing, PassBandLabelLimitsAreStrict) {
    struct Case {
        const char* name;
        float logF, level;
        bool shown;
    };
    const Case cases[] = {
        {"r = 1", 1.6f, 10.3999996f, false},   {"r just above 1", 1.6f, 10.3999987f, true},
        {"r = 29", 1.6f, -17.6000004f, false}, {"r just below 29", 1.6f, -17.5999985f, true},
        {"c = 1", 0.962499976f, -3, false},    {"c just above 1", 0.962500095f, -3, true},
        {"c = 75", 2.25749993f, -3, false},    {"c just below 75", 2.25749969f, -3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Program p;
        testing::DesignSymmetricLoad(p);
        for (auto& row : p.table) row.Lev = -20;
        p.box.LogFl = c.logF;
        p.box.LevFl = c.level;
        p.box.LogFh = 2.5f;  // c = 88.9: never shown
        p.box.LevFh = -3;
        DrawResponseGraph(p, 1);
        EXPECT_EQ(p.con.page.gridText().find("Fl=") != std::string::npos, c.shown);
    }
}

}  // namespace
}  // namespace tvx
