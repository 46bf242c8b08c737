#include <gtest/gtest.h>

#include <cmath>

#include "graph_test_fixture.h"
#include "tests/testing/designed_boxes.h"
#include "platform/screen/text.h"
#include "simulation/response_graph.h"

namespace tvx {
namespace {

using Design = void (*)(Program&);

TEST(GraphDataBox, BaseRowAndColumnRules) {
    struct Case {
        const char* name;
        Design design;
        int graph;
        float f3;  // closed box and reflex; 0 keeps the design's
        int b6On;
        const char* pushPull;
        float fl, levFl, fh, levFh;  // symmetric load; 0 keeps the design's
        int row, column;
    };
    const Case cases[] = {
        {"closed, low F3", testing::DesignClosedBox, 1, 45, 0, "", 0, 0, 0, 0, 28, 54},
        {"closed, F3 above 90 Hz", testing::DesignClosedBox, 1, 95, 0, "", 0, 0, 0, 0, 28, 5},
        {"closed graph 1, F3 60 Hz", testing::DesignClosedBox, 1, 60, 0, "", 0, 0, 0, 0, 28, 54},
        {"closed graph 2, F3 60 Hz", testing::DesignClosedBox, 2, 60, 0, "", 0, 0, 0, 0, 28, 5},
        {"closed graph 3, F3 just below 50 Hz", testing::DesignClosedBox, 3, 49.9f, 0, "", 0, 0, 0, 0, 28,
         54},
        {"closed, push-pull", testing::DesignClosedBox, 2, 45, 0, " (PUSH P. AFFR. SERIE)", 0, 0, 0, 0, 29,
         54},
        {"reflex graph 1", testing::DesignReflexBox, 1, 0, 0, "", 0, 0, 0, 0, 28, 54},
        {"reflex graph 1, B6", testing::DesignReflexBox, 1, 0, 1, "", 0, 0, 0, 0, 29, 54},
        {"reflex graph 2, B6", testing::DesignReflexBox, 2, 0, 1, "", 0, 0, 0, 0, 28, 54},
        {"reflex graph 1, push-pull", testing::DesignReflexBox, 1, 0, 0, " (PUSH P. AFFR. SERIE)", 0, 0, 0, 0,
         29, 54},
        // ch = 57.67 not below 50, cl = 37.55
        {"symmetric, cl", testing::DesignSymmetricLoad, 1, 0, 0, "", 40, -3, 90, -3, 28, 38},
        // ch = 47.6
        {"symmetric, ch", testing::DesignSymmetricLoad, 1, 0, 0, "", 40, -3, 60, -3, 28, 48},
        // cl = 13.2, ch = 57.67
        {"symmetric, neither", testing::DesignSymmetricLoad, 1, 0, 0, "", 15, -3, 90, -3, 28, 20},
        {"symmetric, deep Fl", testing::DesignSymmetricLoad, 1, 0, 0, "", 40, -6.5f, 90, -3, 11, 38},
        {"symmetric, Fl and Fh at -6 dB stay", testing::DesignSymmetricLoad, 1, 0, 0, "", 40, -6, 90, -6, 28,
         38},
        {"symmetric, deep Fh, push-pull", testing::DesignSymmetricLoad, 1, 0, 0, " (PUSH P. PARAL.)", 40, -3,
         90, -7, 12, 38},
        {"symmetric graph 2, deep Fh stays", testing::DesignSymmetricLoad, 2, 0, 0, "", 40, -3, 90, -7, 28,
         5},
        // sqrt(30 * 70) = 45.8
        {"symmetric graph 3, low centre", testing::DesignSymmetricLoad, 3, 0, 0, "", 30, -3, 70, -3, 28, 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Program p;
        c.design(p);
        if (c.f3 > 0) p.box.LogF3 = std::log10(c.f3);
        p.box.B6On = static_cast<int16_t>(c.b6On);
        p.state.pushPullLabel = c.pushPull;
        if (c.fl > 0) {
            p.box.LogFl = std::log10(c.fl);
            p.box.LevFl = c.levFl;
            p.box.LogFh = std::log10(c.fh);
            p.box.LevFh = c.levFh;
        }
        const DataBoxPlace place = DataBoxPlacement(p, c.graph);
        EXPECT_EQ(place.baseRow, c.row);
        EXPECT_EQ(place.column, c.column);
    }
}

TEST(GraphDataBox, ReflexLinesWithB6AndPushPull) {
    Program p;
    testing::DesignReflexBox(p);
    p.woofer.Ragg = 0.5f;
    p.box.B6On = 1;
    p.box.Faux = 28.3f;
    p.state.pushPullLabel = " (PUSH P. AFFR. SERIE)";
    const std::vector<std::string> graph1 = {"Ragg    = 0.50   Ohm", "Spl0    =  88.5  dB/W/m",
                                             "Vb      = 0.0600 m^3", "Qb      =  7.0",
                                             "Fb      = 32.0   Hz",  "Q    B6 = 1.930",
                                             "Faux B6 =  28.3  Hz",  "(PUSH P. AFFR. SERIE)",
                                             "W200 BOX REFLEX",      "ACME"};
    EXPECT_EQ(DataBoxLines(p, 1), graph1);
    const std::vector<std::string> graph3 = {"Ragg    = 0.50   Ohm",
                                             "Vb      = 0.0600 m^3",
                                             "Qb      =  7.0",
                                             "Fb      = 32.0   Hz",
                                             "(PUSH P. AFFR. SERIE)",
                                             "W200 BOX REFLEX",
                                             "ACME"};
    EXPECT_EQ(DataBoxLines(p, 3), graph3);
}

TEST(GraphDataBox, ClosedAndSymmetricLines) {
    Program p;
    testing::DesignClosedBox(p);
    EXPECT_EQ(
        DataBoxLines(p, 1),
        (std::vector<std::string>{"Ragg    = 0.00   Ohm", "Spl0    =  88.5  dB/W/m", "Vb      = 0.0377 m^3",
                                  "Qtc     = 0.71", "Fc      =  53.0  Hz", "W200 BOX CHIUSO", "ACME"}));
    EXPECT_EQ(DataBoxLines(p, 2).size(), 6u);

    Program s;
    testing::DesignSymmetricLoad(s);
    EXPECT_EQ(DataBoxLines(s, 1),
              (std::vector<std::string>{"Ragg    = 0.00   Ohm", "Spl0    =  88.5  dB/W/m", "q       = 0.700",
                                        "AlfaT   = 2.500", "Vb1     = 0.0300 m^3", "Vab2    = 0.0200 m^3",
                                        "Fc=Fb   =  55.0  Hz", "W200 C. SIMMETRICO", "ACME"}));
    EXPECT_EQ(DataBoxLines(s, 2)[1], "Q       = 0.700");
}

TEST(GraphDataBox, RadiatorLinesAreTheReflexsWithTheRadiators) {
    auto p = testing::RadiatorProgram(2);
    const std::vector<std::string> lines = DataBoxLines(*p, 1, {});
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[2], "Vb      = 0.0600 m^3");
    EXPECT_EQ(lines[4], "Fb      = 28.0   Hz");
    EXPECT_EQ(lines[5], UsingMask("fN PR   = ##.#   Hz", {p->box.RadiatorFn}));
    EXPECT_EQ(lines[6], UsingMask("M.ag.PR = ####.# g", {p->box.RadiatorAddedMass * 1000}));
    EXPECT_EQ(lines[7], "N. PR   = 2");
    EXPECT_EQ(lines[8], "W300 RAD. PASSIVO");
}

TEST(GraphDataBox, PrintedUpwardsFromTheBaseRow) {
    Program p;
    testing::DesignClosedBox(p);
    for (auto& row : p.table) row.Lev = 0;
    DrawResponseGraph(p, 1);
    EXPECT_EQ(Mid(p.con.page.rowText(28), 54, 20), "Ragg    = 0.00   Ohm");
    EXPECT_EQ(Mid(p.con.page.rowText(24), 54, 14), "Fc      =  53.");
    EXPECT_EQ(Mid(p.con.page.rowText(23), 54, 15), "W200 BOX CHIUSO");
    EXPECT_EQ(Mid(p.con.page.rowText(22), 54, 4), "ACME");
    EXPECT_EQ(p.con.page.cell(22, 54).colour, 7);
}

TEST(GraphDataBox, LongNameMovesTheBoxLeftInsteadOfWrapping) {
    Program p;
    testing::DesignSymmetricLoad(p);
    p.woofer.Name = "SIXTEEN-CHARS-XY";  // "SIXTEEN-CHARS-XY C. SIMMETRICO" is 30 characters
    p.box.LogFl = std::log10(30.0f);
    p.box.LogFh = std::log10(70.0f);
    EXPECT_EQ(DataBoxPlacement(p, 2).column, 51);
    DrawResponseGraph(p, 2);
    EXPECT_EQ(Right(p.con.page.rowText(22), 30), "SIXTEEN-CHARS-XY C. SIMMETRICO");
    EXPECT_EQ(Mid(p.con.page.rowText(21), 51, 4), "ACME");
}

}  // namespace
}  // namespace tvx
