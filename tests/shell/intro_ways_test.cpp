// The three ways of the intro menu, run through the whole program on the example archive.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "archive/archive.h"
#include "enclosure/box_file_format.h"
#include "platform/errors/numbered_error.h"
#include "platform/files/files.h"
#include "platform/screen/text.h"
#include "shell/shell.h"
#include "tests/shell/whole_program_fixture.h"

namespace tvx {
namespace {

using testing::PutReflexBoxFile;
using testing::RunUntilKeysEnd;
using testing::ShowsMainMenu;

std::string Row(const Program& p, int row) {
    return Trim(p.con.page.rowText(row));
}

TEST(IntroWays, ArchiveInputBringsTheWooferToTheMainMenu) {
    Program p;
    RunUntilKeysEnd(p,
                    "1"
                    "R1\n"
                    "E"
                    "k");
    EXPECT_TRUE(ShowsMainMenu(p));
    EXPECT_EQ(Row(p, 6), "Woofer : AURALIS AW-200");
}

TEST(IntroWays, ArchiveLeftWithoutAWooferStartsTheIntroAgain) {
    Program p;
    RunUntilKeysEnd(p, "1Q");
    EXPECT_EQ(Row(p, 25).substr(0, 21), "1)....DATA BASE INPUT");
}

TEST(IntroWays, ManualEntryAnsweredQEndsWithoutConfirmation) {
    Program p;
    std::string keys =
        "2"
        "1";  // manual input, 5 % tolerance
    for (const char* answer :
         {"30", "3", ".4", "", ".03", ".05", "", "8", ".005", "6", "40", "100", "TEST-W", "ACME"})
        keys += std::string(answer) + "\n";
    keys += "SxMCxNzQ";  // verified, store it, no more woofers, leave the program
    p.con.queueKeys(keys);
    StartProgram(p);
    EXPECT_TRUE(p.con.keys.empty());
    EXPECT_EQ(p.con.files.currentDir, "\\");
}

TEST(IntroWays, StoredBoxIsRecomputedForItsArchivedWoofer) {
    Program p;
    PutReflexBoxFile(p, "AW-200");
    RunUntilKeysEnd(p,
                    "3"
                    "BOX.BX{ENTER}S");
    EXPECT_TRUE(ShowsMainMenu(p));
    EXPECT_EQ(Row(p, 6), "Woofer : AURALIS AW-200 in BOX REFLEX");
    EXPECT_EQ(p.state.keepBox, 1);
    EXPECT_GT(p.box.LogF3, 0) << "the box was evaluated";
}

TEST(IntroWays, StoredBoxKeepsItsPushPullConfiguration) {
    Program p;
    PutReflexBoxFile(p, "AW-200", " (PUSH P. AFFR. SERIE)");
    RunUntilKeysEnd(p,
                    "3"
                    "BOX.BX{ENTER}S");
    EXPECT_EQ(Row(p, 6), "Woofer : AURALIS AW-200 (PUSH P. AFFR. SERIE) in BOX REFLEX");
    EXPECT_EQ(p.state.pushPullLabel, " (PUSH P. AFFR. SERIE)");
}

TEST(IntroWays, StoredB6BoxGetsItsFilterForTheArchivedWoofersQt) {
    Program p;
    PutReflexBoxFile(p, "AW-200", "B6");
    p.box.CN = p.box.Faux = 99;  // as left by an earlier design
    RunUntilKeysEnd(p,
                    "3"
                    "BOX.BX{ENTER}S");
    ASSERT_TRUE(ShowsMainMenu(p));
    EXPECT_EQ(p.box.B6On, 1);
    const float cn = (0.299f / p.woofer.Qt) * (0.299f / p.woofer.Qt);
    EXPECT_NEAR(p.box.CN, cn, 1e-5f);
    EXPECT_NEAR(p.box.Faux, 1.02f * std::sqrt(cn) * p.woofer.Fs, 1e-3f);
}

// Error 53 is shown for a missing box file and for a box whose woofer is missing: the screen
// says which it looked for.
TEST(IntroWays, FailedLoadNamesWhatItLookedFor) {
    struct Case {
        const char* typed;
        const char* woofer;
        const char* maker;
        const char* row10;
        const char* row17;
    };
    const Case cases[] = {
        {"nobox.bx", "NO-SUCH-WOOFER", "", "box cercato : NOBOX.BX", ""},
        {"BOX.BX", "NO-SUCH-WOOFER", "", "woofer cercato : NO-SUCH-WOOFER", ""},
        {"BOX.BX", "W21", "NOBODY", "woofer cercato : W21", "del costruttore : NOBODY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Program p;
        PutReflexBoxFile(p, c.woofer, "", c.maker);
        RunUntilKeysEnd(p, std::string("3") + c.typed + "{ENTER}S");
        EXPECT_NE(p.con.page.rowText(8).find("ERRORE ACCESSO ARCHIVIO N. 53 "), std::string::npos);
        EXPECT_EQ(Trim(testing::TextAt(p, 10, p.state.panelColumn + 1, 34)), c.row10);
        EXPECT_EQ(Trim(testing::TextAt(p, 17, p.state.panelColumn + 1, 34)), c.row17);
    }
}

TEST(IntroWays, BoxWithoutItsWooferIsError53) {
    Program p;
    PutReflexBoxFile(p, "NO-SUCH-WOOFER");
    RunUntilKeysEnd(p,
                    "3"
                    "BOX.BX{ENTER}S");
    EXPECT_NE(p.con.page.rowText(8).find("ERRORE ACCESSO ARCHIVIO N. 53 "), std::string::npos);

    Program q;
    PutReflexBoxFile(q, "NO-SUCH-WOOFER");
    RunUntilKeysEnd(q,
                    "3"
                    "BOX.BX{ENTER}S"
                    "k");
    EXPECT_TRUE(ShowsMainMenu(q));
    EXPECT_EQ(Row(q, 6), "A T T E N Z I O N E : Nessun woofer e nessun box presenti in memoria !");
}

}  // namespace
}  // namespace tvx
