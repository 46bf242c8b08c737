#include <gtest/gtest.h>

#include "graph_test_fixture.h"
#include "platform/errors/numbered_error.h"
#include "platform/screen/text.h"
#include "simulation/simulation.h"

namespace tvx {
namespace {

// What a fresh response sweep leaves in the power columns.
void ClearPowerColumns(Program& p) {
    for (auto& row : p.table) row.PerPlot = row.SplPlot = 0;
}

TEST(GraphPowerSweep, ThirdGraphSweepsOncePerEvaluation) {
    Program p;
    testing::DesignClosedBox(p);
    p.woofer.Pe = 300;
    ClearPowerColumns(p);

    p.con.queueKeys("x");
    ShowResponseGraph(p, "3");
    // Pmax at 10 Hz tends to PerMax0 (1 + Vas/Vb)^2 = 20 * 3.122^2 = 195 W.
    EXPECT_NEAR(10 * p.table[0].PerPlot + 150, 195, 2);
    EXPECT_NE(p.table[0].SplPlot, 0);

    p.table[50].PerPlot = 1.25f;  // a mark the sweep would overwrite
    p.con.queueKeys("x");
    ShowResponseGraph(p, "3");
    EXPECT_EQ(p.table[50].PerPlot, 1.25f);

    ClearPowerColumns(p);  // a new evaluation
    p.table[50].PerPlot = 1.25f;
    p.table[0].PerPlot = 0;
    p.con.queueKeys("x");
    ShowResponseGraph(p, "3");
    EXPECT_NE(p.table[50].PerPlot, 1.25f);
}

TEST(GraphPowerSweep, OnlyTheThirdGraphSweeps) {
    for (const char* graph : {"1", "2"}) {
        Program p;
        testing::DesignClosedBox(p);
        ClearPowerColumns(p);
        p.con.queueKeys("x");
        ShowResponseGraph(p, graph);
        EXPECT_EQ(p.table[0].PerPlot, 0) << graph;
    }
}

TEST(GraphPowerSweep, EitherZeroColumnMakesItDue) {
    Program p;
    testing::DesignClosedBox(p);
    p.table[0].SplPlot = 0;
    p.table[50].PerPlot = 1.25f;
    p.con.queueKeys("x");
    ShowResponseGraph(p, "3");
    EXPECT_NE(p.table[50].PerPlot, 1.25f);
}

TEST(GraphPowerSweep, BusyBoxAndRunningLineComeFirst) {
    Program p;
    testing::DesignClosedBox(p);
    ClearPowerColumns(p);
    p.box.Vb = 0;  // the sweep fails at once, leaving the screen it found
    p.con.queueKeys("x");
    try {
        ShowResponseGraph(p, "3");
        FAIL() << "no arithmetic error";
    } catch (const NumberedError& e) {
        EXPECT_EQ(e.number, err::DivisionByZero);
    }
    EXPECT_NE(p.con.page.gridText().find("IN FASE DI CALCOLO"), std::string::npos);
    EXPECT_EQ(Mid(p.con.page.rowText(6), 47, 11), "Running : .");
    EXPECT_EQ(p.con.page.cell(6, 47).colour, 12);
}

}  // namespace
}  // namespace tvx
