// The page frame, the title page, the panel, the busy box and the dialog conventions.
#include <gtest/gtest.h>

#include <string>

#include "core/frame.h"
#include "platform/errors/numbered_error.h"
#include "platform/screen/text.h"
#include "tests/testing/screen.h"

namespace tvx {
namespace {

using testing::TextAt;

int Pixel(const Program& p, int x, int y) {
    return p.con.page.pixel(x, y);
}
int CellColour(const Program& p, int row, int col) {
    return p.con.page.cell(row, col).colour;
}

TEST(PageFrame, DrawsRedFrameCyanNoticesAndItsTone) {
    Program p;
    p.con.setWindow(0, 0, 1, 1);
    p.con.printAt(15, 30, "old screen");
    DrawPageFrame(p);

    EXPECT_FALSE(p.con.windowActive());
    EXPECT_EQ(p.con.page.rowText(15), Spaces(80));
    for (int xy : {0, 2, 4}) EXPECT_EQ(Pixel(p, xy, 240), 4) << "border at x = " << xy;
    EXPECT_EQ(Pixel(p, 639, 240), 4);
    EXPECT_EQ(Pixel(p, 320, 4), 4);  // title box
    EXPECT_EQ(Pixel(p, 320, 438), 4);  // bottom box
    EXPECT_NE(TextAt(p, 2, 22, 1), " ");
    EXPECT_EQ(CellColour(p, 2, 22), 3);
    EXPECT_NE(TextAt(p, 29, 13, 1), " ");
    EXPECT_EQ(CellColour(p, 29, 13), 3);
    EXPECT_EQ(p.con.colour(), 7);
    ASSERT_FALSE(p.con.speaker.log.empty());
    EXPECT_EQ(p.con.speaker.log.back(), "tone 1000 2");
}

TEST(PageFrame, NoticeLinesStayInsideTheirBoxes) {
    Program p;
    DrawPageFrame(p);
    // Title box spans pixels 165..475 (columns 22..59), bottom box 94..545 (columns 13..68).
    EXPECT_EQ(TrimRight(Left(p.con.page.rowText(2), 21)), "");
    EXPECT_EQ(TrimRight(Mid(p.con.page.rowText(2), 60)), "");
    EXPECT_EQ(TrimRight(Left(p.con.page.rowText(29), 12)), "");
    EXPECT_EQ(TrimRight(Mid(p.con.page.rowText(29), 69)), "");
}

TEST(TitlePage, LogoFillsFollowTheirPatterns) {
    Program p;
    DrawTitlePage(p);
    // Pattern A (one byte 170 on the first plane): every other pixel blue, from x = 0.
    EXPECT_EQ(Pixel(p, 120, 266), 1);
    EXPECT_EQ(Pixel(p, 121, 266), 0);
    EXPECT_EQ(Pixel(p, 152, 85), 1);  // top ball
    EXPECT_EQ(Pixel(p, 48, 108), 1);  // left ball
    // Pattern B, three rows (y mod 3) of four planes; at x mod 8 = 0 the rows give red (4),
    // light blue (1 + 8) and green (2). The zero bytes inside the pattern must count.
    EXPECT_EQ(Pixel(p, 152, 201), 4);
    EXPECT_EQ(Pixel(p, 152, 202), 9);
    EXPECT_EQ(Pixel(p, 152, 203), 2);
    // Flag: green, white, red.
    EXPECT_EQ(Pixel(p, 141, 310), 2);
    EXPECT_EQ(Pixel(p, 150, 310), 7);
    EXPECT_EQ(Pixel(p, 160, 310), 4);
    EXPECT_EQ(TextAt(p, 19, 17, 6), "VinRox");
    EXPECT_EQ(CellColour(p, 19, 17), 3);
    EXPECT_EQ(p.con.colour(), 7);
}

TEST(Panel, FramesColumns41To76AndBlanksOnlyItsInside) {
    Program p;
    DrawPageFrame(p);
    for (int row = 5; row <= 24; ++row) p.con.printAt(row, 1, Repeat("x", 80));
    DrawPanel(p);

    const Rgb63 panel = p.con.page.palette[6];
    EXPECT_EQ(panel.r, 63);
    EXPECT_EQ(panel.g, 5);
    EXPECT_EQ(panel.b, 42);
    EXPECT_EQ(TextAt(p, 6, 41, 36), Repeat("░", 36));
    for (int row = 7; row <= 21; ++row)
        EXPECT_EQ(TextAt(p, row, 40, 38), "x░" + Spaces(34) + "░x") << "row " << row;
    EXPECT_EQ(TextAt(p, 22, 41, 36), "░░░░░Vinrox TORVALEX  vers. M/6░░░░░");
    EXPECT_EQ(CellColour(p, 6, 41), 6);
    EXPECT_EQ(CellColour(p, 22, 46), 3);
    EXPECT_EQ(TextAt(p, 23, 41, 5), "xxxxx");
    EXPECT_EQ(p.con.colour(), 7);
}

TEST(CentredColumn, HalfColumnsGoToTheEvenNeighbour) {
    struct Case {
        int length, column;
    };
    for (const Case& c : {Case{7, 56}, Case{9, 54}, Case{8, 55}, Case{5, 56}, Case{36, 41}})
        EXPECT_EQ(CentredColumn(41, 36, c.length), c.column) << "length " << c.length;
}

TEST(CentredColumn, OutsideTheGridIsError5) {
    try {
        CentredColumn(41, 36, 200);
        FAIL() << "no error";
    } catch (const NumberedError& e) {
        EXPECT_EQ(e.number, 5);
    }
}

TEST(BusyBox, CentresMakerAndDesignAndNamesALoadedBox) {
    struct Case {
        const char* maker;
        int makerColumn;
    };
    for (const Case& c : {Case{"ABCDEFG", 56}, Case{"ABCDEFGHI", 54}}) {
        Program p;
        p.woofer.Maker = c.maker;
        p.woofer.Name = "W1";
        p.state.boxTypeText = "BOX REFLEX";
        ShowBusyBox(p);
        EXPECT_EQ(TextAt(p, 15, c.makerColumn, TextLength(c.maker)), c.maker);
        EXPECT_EQ(TextAt(p, 15, c.makerColumn - 1, 1), " ");
        // "W1 in : BOX REFLEX" is 18 long: 41 + 9.
        EXPECT_EQ(TextAt(p, 17, 50, 18), "W1 in : BOX REFLEX");
        EXPECT_EQ(TextAt(p, 9, 47, 24), "*  FUNZIONI RICHIESTE  *");
        EXPECT_EQ(TextAt(p, 11, 47, 24), "*  IN FASE DI CALCOLO  *");
        EXPECT_EQ(TrimRight(TextAt(p, 19, 42, 34)), "");
        EXPECT_EQ(TextAt(p, 19, 17, 6), "VinRox");  // on the title page
    }
    Program loaded;
    loaded.state.keepBox = 1;
    ShowBusyBox(loaded);
    EXPECT_EQ(TextAt(loaded, 19, 47, 24), "Caricato da archivio BOX");
}

// The busy box waits for no key, so it is shown as soon as it is drawn; only a box loaded
// from its file is held on view, for the user to read it.
TEST(BusyBox, IsShownAtOnceAndHeldOnlyForALoadedBox) {
    struct Shown {
        std::string row9, row19;
        int holdMs;
    };
    for (int keepBox : {0, 1}) {
        Program p;
        std::vector<Shown> shown;
        p.con.host.context = &shown;
        p.con.host.show = [](void* context, const Page& page, int holdMs) {
            static_cast<std::vector<Shown>*>(context)->push_back({page.rowText(9), page.rowText(19), holdMs});
        };
        p.state.keepBox = keepBox;
        ShowBusyBox(p);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].row9.find("*  FUNZIONI RICHIESTE  *"), std::string::npos);
        EXPECT_EQ(shown[0].row19.find("Caricato da archivio BOX") != std::string::npos, keepBox == 1);
        EXPECT_EQ(shown[0].holdMs, keepBox == 1 ? 1500 : 0);
    }
}

TEST(Dialogs, YesNoAcceptsEitherCaseAndRefusesOtherKeys) {
    Program p;
    p.con.queueKeys("x{ENTER}n");
    EXPECT_FALSE(AskYesNo(p));
    EXPECT_EQ(p.con.speaker.log, (std::vector<std::string>{"L15O0F", "L15O0F"}));
    p.con.queueKeys("s");
    EXPECT_TRUE(AskYesNo(p));
    EXPECT_TRUE(p.con.keys.empty());
    p.con.queueKeys(
        "N"
        "yS");  // upper case too; a refused letter sounds the cue once more
    EXPECT_FALSE(AskYesNo(p));
    EXPECT_TRUE(AskYesNo(p));
    EXPECT_TRUE(p.con.keys.empty());
    EXPECT_EQ(p.con.speaker.log, (std::vector<std::string>{"L15O0F", "L15O0F", "L15O0F"}));
}

TEST(Dialogs, WaitAnyKeyTakesFunctionKeysToo) {
    Program p;
    p.con.queueKeys("{F1}x");
    WaitAnyKey(p);
    ASSERT_EQ(p.con.keys.size(), 1u);
    WaitAnyKey(p);
    EXPECT_THROW(WaitAnyKey(p), KeysExhausted);
}

TEST(Dialogs, RefusalBoxWritesLightRedLinesInThePanelAndWaits) {
    Program p;
    DrawPageFrame(p);
    p.con.queueKeys("k");
    RefusalBox(p, {{4, 8, "NO"}, {3, 19, "premi un tasto  per proseguire"}});
    EXPECT_EQ(TextAt(p, 8, 45, 2), "NO");
    EXPECT_EQ(CellColour(p, 8, 45), 12);
    EXPECT_EQ(TextAt(p, 19, 44, 30), "premi un tasto  per proseguire");
    EXPECT_EQ(TextAt(p, 6, 41, 1), "░");
    EXPECT_EQ(p.con.speaker.log.back(), "L15O0F");
    EXPECT_EQ(p.con.colour(), 7);
    EXPECT_TRUE(p.con.keys.empty());
}

}  // namespace
}  // namespace tvx
