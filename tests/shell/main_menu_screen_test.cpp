// The main menu's screens: the memory line, the command list, the refusals and sub-menus.
#include <gtest/gtest.h>

#include <string>

#include "platform/screen/text.h"
#include "shell/main_menu.h"
#include "tests/testing/screen.h"

namespace tvx {
namespace {

using testing::TextAt;

int CellColour(const Program& p, int row, int col) {
    return p.con.page.cell(row, col).colour;
}

TEST(MainMenuScreen, EmptyMemoryShowsTheWarningAndAllCommands) {
    Program p;
    DrawMainMenu(p);
    EXPECT_EQ(TextAt(p, 4, 26, 31), "TORVALEX vers. M/6   MAIN MENU ");
    const std::string warning = "A T T E N Z I O N E : Nessun woofer e nessun box presenti in memoria !";
    EXPECT_EQ(TextAt(p, 6, 6, TextLength(warning)), warning);
    EXPECT_EQ(CellColour(p, 6, 6), 12);
    EXPECT_EQ(p.con.page.pixel(320, 72), 4);
    EXPECT_EQ(p.con.page.pixel(320, 103), 4);
    EXPECT_EQ(TextAt(p, 10, 7, 28), " 1) VARIAZIONE PARAMETRI BOX");
    EXPECT_EQ(TextAt(p, 24, 7, 23), " 8) RITORNO QUADRO DATI");
    EXPECT_EQ(TextAt(p, 10, 50, 19), " 9) GESTIONE STAMPE");
    EXPECT_EQ(TextAt(p, 20, 50, 20), " T) CALCOLO TUBO (i)");
    EXPECT_EQ(TextAt(p, 24, 50, 23), " Q) ABBANDONO  TORVALEX");
    EXPECT_EQ(CellColour(p, 24, 51), 12);
    EXPECT_EQ(CellColour(p, 24, 54), 7);
    EXPECT_EQ(p.con.colour(), 7);
}

TEST(MemoryLine, IsCentredWithTiesToEven) {
    struct Case {
        const char* maker;
        const char* name;
        const char* label;
        const char* type;
        int column;
    };
    const Case cases[] = {
        {"SEAS", "P17RCY", "", "", 31},  // L = 10: (80 - 10 - 8) / 2
        {"SEAS", "P17RCY", "", "BOX REFLEX", 24},  // L = 20: (80 - 20 - 12) / 2
        {"SEAS", "P17RCYX", "", "", 30},  // L = 11: 30.5 -> 30
        {"SEAS", "P17RCYXYZ", "", "", 30},  // L = 13: 29.5 -> 30
        {"SEAS", "P17", " (PUSH P. AFFR. SERIE)", "BOX CHIUSO", 14},  // L = 39: 14.5 -> 14
    };
    for (const Case& c : cases) {
        Program p;
        p.woofer.Maker = c.maker;
        p.woofer.Name = c.name;
        p.state.pushPullLabel = c.label;
        p.state.boxTypeText = c.type;
        DrawMainMenu(p);
        std::string line = std::string("Woofer : ") + c.maker + " " + c.name + c.label;
        if (*c.type) line += std::string(" in ") + c.type;
        const int expected = c.column;
        EXPECT_EQ(TextAt(p, 6, expected, TextLength(line)), line) << line;
        EXPECT_EQ(TextAt(p, 6, expected - 1, 1), " ") << line;
    }
}

TEST(MemoryLine, TooLongForTheFrameIsCutAtItsRightEdge) {
    Program p;
    p.woofer.Maker = "ABCDEFGHIJKLMNOP";
    p.woofer.Name = "QRSTUVWXYZ012345";
    p.state.pushPullLabel = " (PUSH P. SEPAR. PARALL.)B6";
    p.state.boxTypeText = "C. SIMMETRICO";
    ASSERT_NO_THROW(DrawMainMenu(p));
    const std::string line =
        "Woofer : ABCDEFGHIJKLMNOP QRSTUVWXYZ012345 (PUSH P. SEPAR. PARALL.)B6 in C. SIMMETRICO";
    EXPECT_EQ(p.con.page.rowText(6), " " + Left(line, 78) + " ");
    EXPECT_EQ(TextAt(p, 7, 1, 80), Spaces(80)) << "nothing wraps onto row 7";
}

TEST(MemoryLine, BlanksWhatWasOnRowSix) {
    Program p;
    p.woofer.Maker = "SEAS";
    p.woofer.Name = "P17";
    DrawMainMenu(p);
    p.con.printAt(6, 2, Repeat("x", 76));
    DrawMemoryLine(p);
    EXPECT_EQ(TrimRight(p.con.page.rowText(6)), Spaces(31) + "Woofer : SEAS P17");
}

TEST(Refusals, MessagesInThePanel) {
    Program p;
    DrawMainMenu(p);
    p.con.queueKeys("x");
    RefuseMissingBoxType(p);
    EXPECT_EQ(TextAt(p, 8, 45, 28), "OPERAZIONE  NON ESEGUIBILE :");
    EXPECT_EQ(TextAt(p, 15, 46, 26), "(non definito tipo box  ?)");
    EXPECT_EQ(TextAt(p, 19, 44, 30), "premi un tasto  per proseguire");
    EXPECT_EQ(TextAt(p, 24, 50, 23), " Q) ABBANDONO  TORVALEX") << "row 24 stays visible";
    EXPECT_EQ(CellColour(p, 12, 44), 12);

    p.con.queueKeys("x");
    RefuseMissingWoofer(p);
    EXPECT_EQ(TextAt(p, 12, 50, 18), "DEI DATI FORNITI !");
    EXPECT_EQ(TextAt(p, 17, 46, 26), "( non scelto trasduttore )");
    EXPECT_EQ(TextAt(p, 15, 42, 34), Spaces(34)) << "panel inside blanked";

    p.con.queueKeys("x");
    RefuseReportWithoutBox(p);
    EXPECT_EQ(TextAt(p, 17, 44, 30), "la sola scelta possibile è : 1");
    EXPECT_EQ(TextAt(p, 15, 43, 32), "( non hai definito il tipo box )");
    EXPECT_TRUE(p.con.keys.empty());
}

TEST(SubMenus, GraphsAndPrintsPanelsWithTheirTitles) {
    Program p;
    p.woofer.Name = "P17RCY";
    p.state.boxTypeText = "BOX REFLEX";
    DrawGraphsMenu(p);
    EXPECT_EQ(p.con.speaker.log.back(), "tone 800 4");
    // "P17RCY in BOX REFLEX" is 20 long: 41 + 8.
    EXPECT_EQ(TextAt(p, 8, 49, 20), "P17RCY in BOX REFLEX");
    EXPECT_EQ(CellColour(p, 8, 49), 3);
    EXPECT_EQ(TextAt(p, 10, 45, 27), " ** Gestione grafici (f) **");
    EXPECT_EQ(TextAt(p, 19, 44, 30), "4)....1 , 2 , 3 in successione");

    p.state.boxTypeText.clear();
    DrawPrintsMenu(p);
    EXPECT_EQ(TextAt(p, 7, 56, 6), "P17RCY");  // 41 + 15
    EXPECT_EQ(TextAt(p, 9, 48, 22), "** Gestione  stampe **");
    EXPECT_EQ(TextAt(p, 20, 44, 30), "5)....Form Feed               ");
}

TEST(Quit, ConfirmationKeepsAskingUntilSOrN) {
    Program p;
    p.con.queueKeys("xq{ENTER}n");
    EXPECT_FALSE(ConfirmQuit(p));
    EXPECT_EQ(TextAt(p, 10, 47, 24), "* ABBANDONI TORVALEX ? *");
    EXPECT_EQ(CellColour(p, 10, 47), 12);
    int refusals = 0;
    for (const std::string& s : p.con.speaker.log) refusals += s == "L15O0F";
    EXPECT_EQ(refusals, 3);
    p.con.queueKeys("s");
    EXPECT_TRUE(ConfirmQuit(p));
}

TEST(Quit, PathClearsThePageAndReturnsToTheRoot) {
    Program p;
    p.con.files.currentDir = "\\HFX\\Woofers";
    DrawMainMenu(p);
    QuitProgram(p);
    EXPECT_EQ(p.con.files.currentDir, "\\");
    for (int row = 1; row <= 30; ++row) EXPECT_EQ(p.con.page.rowText(row), Spaces(80)) << row;
}

}  // namespace
}  // namespace tvx
