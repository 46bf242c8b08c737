// Graph 5: the test power asked in the panel, the cone excursion and duct air velocity curves
// with their marks, the readout of the cursor, the data box and the printed header.
#include <gtest/gtest.h>

#include "platform/numbers/checked_math.h"
#include "platform/screen/text.h"
#include "platform/sound/cues.h"
#include "simulation/response_graph.h"
#include "simulation/simulation.h"
#include "tests/testing/designed_boxes.h"
#include "tests/testing/printed_bytes.h"
#include "tests/testing/screen.h"

namespace tvx {
namespace {

using namespace tvx::testing;

std::unique_ptr<Program> VentedReflex() {
    auto p = ReflexProgram();
    p->box.VentArea = 0.0042545f;  // one duct of 7.36 cm
    ResponseSweep(*p);
    return p;
}

TEST(TestPower, EnterKeepsPeAndValuesOutsideItsRangeAreAskedAgain) {
    struct Case {
        const char* keys;
        float power;
        int refusals;
    };
    const Case cases[] = {
        {"{ENTER}", 60, 0},
        {"40{ENTER}", 40, 0},
        {"9999{ENTER}", 9999, 0},
        {"9999.5{ENTER}40{ENTER}", 40, 1},
        {"0{ENTER}-5{ENTER}x{ENTER}{ENTER}", 60, 3},
    };
    for (const Case& c : cases) {
        auto p = VentedReflex();
        p->con.queueKeys(c.keys);
        EXPECT_EQ(AskTestPower(*p), c.power) << c.keys;
        EXPECT_EQ(CueCount(*p, std::string(cue::Refused)), c.refusals) << c.keys;
        EXPECT_TRUE(ScreenShows(*p, "ENTER = Pe del woofer =  60.0 W")) << c.keys;
    }
}

TEST(LimitsGraph, ExcursionScaleLeavesXmaxAtHalfHeightOrLower) {
    const std::pair<float, float> cases[] = {{2.5f, 5}, {2.51f, 10}, {5, 10},
                                             {10, 20},  {25, 50},    {25.1f, 100}};
    for (const auto& [xmax, scale] : cases) EXPECT_EQ(ExcursionScaleMm(xmax), scale) << xmax;
}

TEST(LimitsGraph, AxisFiguresMarksAndDataBox) {
    auto p = VentedReflex();
    const LimitCurves c = LimitCurvesOf(*p, 40);
    DrawLimitsGraph(*p, c);
    // Xmax 5 mm: the excursion scale is 10 mm; the velocity scale 40 m/s.
    EXPECT_EQ(TextAt(*p, 1, 1, 5), "10 mm");
    EXPECT_EQ(TextAt(*p, 15, 1, 1), "5");
    EXPECT_EQ(TextAt(*p, 27, 1, 1), "1");
    EXPECT_EQ(TextAt(*p, 1, 75, 6), "40 m/s");
    EXPECT_EQ(TextAt(*p, 21, 79, 2), "12");
    EXPECT_EQ(p->con.page.cell(1, 75).colour, 14);
    EXPECT_TRUE(ScreenShows(*p, "Ptest   =   40.0 W"));
    EXPECT_TRUE(ScreenShows(*p, "Xmax    =  5.00  mm"));
    EXPECT_TRUE(ScreenShows(*p, "Vmax    = 17.25  m/s"));
    // The Xmax mark: a dashed line at half height in the excursion's colour.
    const int y = p->con.pixelY(ExcursionToPlot(c, 5));
    int marked = 0;
    for (int x = 200; x < 400; ++x) marked += p->con.page.pixel(x, y) == 13;
    EXPECT_GT(marked, 50);
    EXPECT_LT(marked, 150);
}

// The velocity limit is the program's setting (--velocity-limit), 17.25 m/s unless set.
TEST(LimitsGraph, VelocityMarkIsTheProgramsSetting) {
    auto p = VentedReflex();
    EXPECT_EQ(LimitCurvesOf(*p, 40).velocityLimit, 17.25f);
    p->state.ductVelocityLimit = 30;
    DrawLimitsGraph(*p, LimitCurvesOf(*p, 40));
    EXPECT_TRUE(ScreenShows(*p, "Vmax    = 30.00  m/s"));
}

TEST(LimitsGraph, ClosedBoxHasNoVelocityCurveFiguresOrReadout) {
    auto p = ClosedProgram();
    ResponseSweep(*p);
    p->con.queueKeys("{ENTER}ax");
    ShowResponseGraph(*p, "5");
    EXPECT_EQ(TextAt(*p, 1, 75, 6), "      ");
    EXPECT_FALSE(ScreenShows(*p, "Vmax"));
    EXPECT_EQ(TextAt(*p, 4, 1, 7), "Xc(f) =");
    EXPECT_EQ(TextAt(*p, 5, 1, 16), Spaces(16));
}

// The radiators' excursion in the duct's place: its curve's colour, its Xmax mark and readout,
// on a scale that holds the larger of the two Xmax (12 mm: 50 mm at the top).
TEST(LimitsGraph, RadiatorBoxShowsTheRadiatorsExcursion) {
    auto p = RadiatorProgram(2);
    ResponseSweep(*p);
    p->con.queueKeys("25{ENTER}AAAAAAAx");
    ShowResponseGraph(*p, "5");
    const LimitCurves c = LimitCurvesOf(*p, 25);
    EXPECT_TRUE(c.hasRadiator);
    EXPECT_FALSE(c.hasDuct);
    EXPECT_EQ(c.excursionScaleMm, 50);
    EXPECT_GT(c.rows[49].radiatorExcursionMm, 0);
    EXPECT_EQ(TextAt(*p, 5, 1, 15), UsingMask("Xr(f) =##.## mm", {c.rows[49].radiatorExcursionMm}));
    EXPECT_TRUE(ScreenShows(*p, "Xmax PR = 12.00  mm"));
    EXPECT_FALSE(ScreenShows(*p, "Vmax"));
    EXPECT_EQ(GraphTitle(*p, 5), "ESCURS. CONO & RAD. PASS.");
}

// The readout shows the curves' values at the cursor, as the model gives them.
TEST(LimitsGraph, CursorReadsTheCurves) {
    auto p = VentedReflex();
    p->con.queueKeys("25{ENTER}AAAAAAAx");  // row 49, about 30 Hz
    ShowResponseGraph(*p, "5");
    const PointLimits at = LimitCurvesOf(*p, 25).rows[49];
    EXPECT_EQ(TextAt(*p, 3, 1, 15), UsingMask("Freq. =###.# Hz", {Pow(10, p->table[49].LogF)}));
    EXPECT_EQ(TextAt(*p, 4, 1, 15), UsingMask("Xc(f) =##.## mm", {at.excursionMm}));
    EXPECT_EQ(TextAt(*p, 5, 1, 16), UsingMask("Va(f) =###.# m/s", {at.ductVelocity}));
}

TEST(LimitsGraph, PrintsItsHeaderThenTheHardCopy) {
    auto p = VentedReflex();
    const auto printed = RecordPrinted(p->con.printer);
    p->con.queueKeys("{ENTER}Px");
    ShowResponseGraph(*p, "5");
    const std::string header =
        "\x1b"
        "EACME W300 : ESCURS. CONO & VEL. ARIA\r\n\x1b"
        "F\r\n";
    EXPECT_EQ(printed->substr(0, header.size()), header);
    EXPECT_GT(printed->size(), header.size() + 60 * 651);
}

}  // namespace
}  // namespace tvx
