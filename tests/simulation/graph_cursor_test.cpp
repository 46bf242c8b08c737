#include <gtest/gtest.h>

#include <algorithm>

#include "graph_test_fixture.h"
#include "platform/errors/numbered_error.h"
#include "platform/screen/text.h"
#include "simulation/response_graph.h"
#include "simulation/simulation.h"
#include "tests/testing/printed_bytes.h"
#include "tests/testing/screen.h"

namespace tvx {
namespace {

TEST(GraphCursor, StepRules) {
    struct Case {
        int index, step, next;
    };
    const Case cases[] = {
        {0, 1, 1},     {0, 7, 7},   {0, -1, 0},  {0, -7, 0},    {1, -1, 0},  {8, -7, 1},     {3, -7, 0},
        {132, 7, 139}, {133, 7, 0}, {136, 7, 0}, {138, 1, 139}, {139, 1, 0}, {139, -1, 138},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextCursorIndex(c.index, c.step), c.next) << c.index << " " << c.step;
}

// Runs a graph with a key script that ends with a key that leaves it.
void RunGraph(Program& p, const std::string& graph, const std::string& keys) {
    p.con.queueKeys(keys + "x");
    ShowResponseGraph(p, graph);
}

TEST(GraphCursor, KeysMoveTheCursorCaseSensitively) {
    struct Case {
        const char* keys;
        const char* readout;
    };
    const Case cases[] = {
        {"i", "F   = 10.0 Hz"},  // first key below 1: the 10 Hz point
        {"I", "F   = 10.0 Hz"},   {"a", "F   = 10.2 Hz"},  // row 1
        {"A", "F   = 11.7 Hz"},  // row 7
        {"AAa", "F   = 14.1 Hz"},  // row 15
        {"AAi", "F   = 13.5 Hz"},  // row 13
        {"AAI", "F   = 11.7 Hz"},  // row 7
    };
    for (const Case& c : cases) {
        Program p;
        testing::DesignClosedBox(p);
        RunGraph(p, "1", c.keys);
        EXPECT_EQ(Left(p.con.page.rowText(3), 16), std::string(c.readout) + "   ") << c.keys;
    }
}

// The arrows and the page keys step as the letters do and keep the graph on the screen.
TEST(GraphCursor, ArrowAndPageKeysStepAsTheLetters) {
    struct Case {
        const char* keys;
        const char* letters;
    };
    const Case cases[] = {
        {"{RIGHT}", "a"},          {"{CTRLRIGHT}", "A"},       {"{PGDN}", "A"},
        {"AA{LEFT}", "AAi"},       {"AA{CTRLLEFT}", "AAI"},    {"AA{PGUP}", "AAI"},
        {"{PGDN}{RIGHT}{RIGHT}", "Aaa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Program byKeys, byLetters;
        testing::DesignClosedBox(byKeys);
        testing::DesignClosedBox(byLetters);
        RunGraph(byKeys, "1", c.keys);
        RunGraph(byLetters, "1", c.letters);
        EXPECT_TRUE(byKeys.con.keys.empty()) << "the graph was left before the last key";
        EXPECT_EQ(byKeys.con.page.rowText(3), byLetters.con.page.rowText(3));
        EXPECT_TRUE(byKeys.con.page.pixels == byLetters.con.page.pixels) << "the cursor lines differ";
    }
}

TEST(GraphCursor, ReadoutsOfEachGraph) {
    Program p;
    testing::DesignClosedBox(p);
    ResponseRow& row = p.table[7];
    row.Lev = -12.34f;
    row.ZPlot = (23.5f - 37.5f) / 2.5f;
    row.PhasePlot = (-30 - 45) / 9.0f;
    row.PerPlot = (42 - 150) / 10.0f;
    row.SplPlot = (96.5f - 107.5f) / 2.5f;
    struct Case {
        const char* graph;
        const char* row3;
        const char* row4;
        const char* row5;
    };
    const Case cases[] = {
        {"1", "F   = 11.7 Hz", "Lev =-12.3 dB", ""},
        {"2", "F   = 11.7 Hz", "Z   = 23.5 Ohm", "Fase=-30.0 Gradi"},
        {"3", "Freq. = 11.7 Hz", "Per(f)= 42.0 W", "SPL(f)= 96.5 dB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.graph);
        RunGraph(p, c.graph, "A");
        const Page& page = p.con.page;
        EXPECT_EQ(Trim(Left(page.rowText(3), 16)), c.row3);
        EXPECT_EQ(Trim(Left(page.rowText(4), 16)), c.row4);
        EXPECT_EQ(Trim(Left(page.rowText(5), 16)), c.row5);  // the key help is gone
        EXPECT_EQ(page.cell(3, 1).colour, 7);
        EXPECT_EQ(page.cell(4, 1).colour, 13);
        if (*c.row5) {
            EXPECT_EQ(page.cell(5, 1).colour, 14);
        }
    }
}

// Pixels of the page outside the readout corner and outside one pixel column range.
bool SameOutside(const Page& a, const Page& b, int skipLeft, int skipRight) {
    for (int y = 0; y < PageHeight; ++y)
        for (int x = 0; x < PageWidth; ++x) {
            const bool readout = y >= 32 && y < 96 && x < 128;
            if (readout || (x >= skipLeft && x <= skipRight)) continue;
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
        }
    return true;
}

TEST(GraphCursor, PictureUnchangedAfterTheCursorMovesOn) {
    for (int graph = 1; graph <= 3; ++graph) {
        SCOPED_TRACE(graph);
        Program p;
        testing::DesignClosedBox(p);
        const GraphWindow w = DrawResponseGraph(p, graph);
        const Page picture = p.con.page;
        GraphCursor cursor;
        StepCursor(p, graph, w, cursor, 7);
        const int first = p.con.pixelX(cursor.CursorX);
        EXPECT_EQ(p.con.page.pixel(first, p.con.pixelY(0)), 2);  // the cursor line
        EXPECT_EQ(p.con.page.pixel(first, p.con.pixelY(4.7f)), picture.pixel(first, p.con.pixelY(4.7f)));
        StepCursor(p, graph, w, cursor, 7);
        if (graph == 2) {
            PrintGraph(p, graph);  // the copy leaves the window as it was
            StepCursor(p, graph, w, cursor, 7);
        }
        const int last = p.con.pixelX(cursor.CursorX);
        EXPECT_TRUE(SameOutside(p.con.page, picture, last, last + 1));
        // Back to the start: every earlier position is exactly as drawn.
        StepCursor(p, graph, w, cursor, -140);
        EXPECT_EQ(cursor.CursorIndex, 0);
        EXPECT_TRUE(SameOutside(p.con.page, picture, 0, 1));
    }
}

TEST(GraphCursor, CuesToneAndLeaving) {
    Program p;
    testing::DesignClosedBox(p);
    RunGraph(p, "1", "aP");
    const std::vector<std::string> expected = {"tone 1000 2", "O4L30CA", "O4L30CA", "O4L30CA", "O4L30CA"};
    const auto& log = p.con.speaker.log;
    ASSERT_GE(log.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), log.end() - expected.size()));
    EXPECT_EQ(p.con.colour(), 7);
}

TEST(GraphCursor, OtherSelectorsDrawNothing) {
    for (const char* key : {"0", "4", "", "a", "12"}) {
        Program p;
        testing::DesignClosedBox(p);
        p.con.printAt(10, 10, "untouched");
        ShowResponseGraph(p, key);
        EXPECT_EQ(Mid(p.con.page.rowText(10), 10, 9), "untouched");
        EXPECT_TRUE(p.con.speaker.log.empty());
    }
}

TEST(GraphPrint, HeaderThenHardCopy) {
    for (const char* key : {"P", "p"}) {
        Program p;
        const auto printed = testing::RecordPrinted(p.con.printer);
        testing::DesignClosedBox(p);
        p.state.pushPullLabel = " (PUSH P. PARAL.)";
        RunGraph(p, "2", key);
        const std::string header =
            "\x1b"
            "EACME W200 (PUSH P. PARAL.) : IMPED. & FASE ELETTRICA\r\n\x1b"
            "F\r\n";
        const std::string& sent = *printed;
        EXPECT_EQ(sent.substr(0, header.size()), header);
        EXPECT_EQ(sent.size(), header.size() + 60 * 651 + 3);
        EXPECT_EQ(sent.substr(header.size(), 4), "\r\x1bJ\x15");
    }
}

TEST(GraphPrint, EachCopyIsADocumentOfItsOwn) {
    Program p;
    testing::DesignClosedBox(p);
    int jobs = 0;
    testing::CountPrintJobs(p, jobs);
    RunGraph(p, "1", "PP");
    EXPECT_EQ(jobs, 2);
}

TEST(GraphPrint, PrinterFailureLeavesTheGraph) {
    Program p;
    testing::DesignClosedBox(p);
    p.con.printer.sink.write = [](void*, const std::string&) { RaiseError(err::PrinterFault); };
    p.con.queueKeys("P");
    try {
        ShowResponseGraph(p, "1");
        FAIL() << "no printer error";
    } catch (const NumberedError& e) {
        EXPECT_EQ(e.number, err::PrinterFault);
    }
}

}  // namespace
}  // namespace tvx
