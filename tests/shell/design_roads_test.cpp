// Commands on a designed box, through the whole program: the graphs and prints sub-menus and a
// printer failing in the middle of a hard copy.
#include <gtest/gtest.h>

#include <string>

#include "archive/archive.h"
#include "enclosure/box_file_format.h"
#include "platform/errors/numbered_error.h"
#include "platform/files/files.h"
#include "platform/screen/text.h"
#include "shell/shell.h"
#include "tests/shell/whole_program_fixture.h"
#include "tests/testing/printed_bytes.h"

namespace tvx {
namespace {

using testing::CountPrintJobs;
using testing::CueCount;
using testing::PutReflexBoxFile;
using testing::ShowsMainMenu;

// The example archive and a reflex box for its first woofer, loaded from the intro menu.
struct LoadedBoxRun {
    Program p;
    std::shared_ptr<std::string> printed = testing::RecordPrinted(p.con.printer);
    const std::string loadBox =
        "3"
        "BOX.BX{ENTER}S";

    explicit LoadedBoxRun(const std::string& pushPullLabel = "") {
        PutReflexBoxFile(p, "AW-200", pushPullLabel);
    }
    void RunUntilKeysEnd(const std::string& script) {
        p.con.queueKeys(loadBox + script);
        EXPECT_THROW(StartProgram(p), KeysExhausted);
        EXPECT_TRUE(p.con.keys.empty());
    }
};

struct DesignedBox : ::testing::Test, LoadedBoxRun {};

TEST_F(DesignedBox, AllReportsPutOneAndTwoOnTheFirstSheet) {
    int jobs = 0;
    CountPrintJobs(p, jobs);
    RunUntilKeysEnd("94");
    EXPECT_TRUE(ShowsMainMenu(p));
    EXPECT_EQ(jobs, 2) << "the intro's and one for the whole command";

    LoadedBoxRun oneAndTwo;
    oneAndTwo.RunUntilKeysEnd(
        "91"
        "92");
    const std::string& firstSheet = *oneAndTwo.printed;
    const std::string& sent = *printed;
    ASSERT_GT(sent.size(), firstSheet.size() + 3);
    EXPECT_EQ(sent.substr(0, firstSheet.size() + 3), firstSheet + "\f\r\n");
    EXPECT_EQ(sent.substr(sent.size() - 3), "\f\r\n");
    EXPECT_NE(sent.find("TABELLA VALORI DISCRETI", firstSheet.size()), std::string::npos);
}

TEST_F(DesignedBox, GraphsInSuccessionShowAllThree) {
    RunUntilKeysEnd(
        "74"
        "xxx");
    EXPECT_TRUE(ShowsMainMenu(p));
    EXPECT_EQ(CueCount(p, "tone 800 4"), 1);
}

TEST_F(DesignedBox, FailedHardCopyLetsTheNextOneOpen) {
    p.con.printer.sink.write = [](void*, const std::string&) { RaiseError(27); };
    RunUntilKeysEnd(
        "71P"
        "k"
        "71P");
    EXPECT_NE(p.con.page.rowText(8).find("ERRORE STAMPANTE  N. 27 "), std::string::npos)
        << "the second hard copy fails on the printer again, not on an open channel";
    EXPECT_FALSE(p.con.printer.rawOpen);
    EXPECT_EQ(CueCount(p, "L02 O0 F"), 2);
}

TEST_F(DesignedBox, PrinterErrorKeepsTheDesignInMemory) {
    p.con.printer.sink.write = [](void*, const std::string&) { RaiseError(24); };
    RunUntilKeysEnd(
        "92"
        "k");
    EXPECT_TRUE(ShowsMainMenu(p));
    EXPECT_EQ(Trim(p.con.page.rowText(6)), "Woofer : AURALIS AW-200 in BOX REFLEX");
}

TEST_F(DesignedBox, CancelledTypeDialogKeepsTheDesign) {
    RunUntilKeysEnd("2{ENTER}");
    EXPECT_EQ(p.box.BoxKind, BassReflex);
    EXPECT_EQ(p.state.boxTypeText, "BOX REFLEX");
    EXPECT_EQ(p.state.boxFileName, "") << "key 2 forgets the box file";
}

TEST_F(DesignedBox, AddedResistanceRecomputesOnlyWhenItChanges) {
    RunUntilKeysEnd("4N");
    const int unchanged = CueCount(p, "tone 1000 2");
    EXPECT_EQ(p.woofer.Ragg, 0);

    LoadedBoxRun changed;
    changed.RunUntilKeysEnd("4S1\n");
    EXPECT_EQ(changed.p.woofer.Ragg, 1);
    EXPECT_GT(CueCount(changed.p, "tone 1000 2"), unchanged) << "the busy box of the recomputation";
    EXPECT_EQ(Trim(changed.p.con.page.rowText(6)), "Woofer : AURALIS AW-200 in BOX REFLEX");
}

TEST_F(DesignedBox, TypeChosenButItsDesignLeftKeepsTheTypeCode) {
    RunUntilKeysEnd("22{ENTER}");  // closed box chosen, its dialog cancelled
    EXPECT_TRUE(ShowsMainMenu(p));
    EXPECT_EQ(p.state.boxTypeText, "BOX REFLEX");
    EXPECT_EQ(p.box.BoxKind, BassReflex);
}

TEST_F(DesignedBox, KeyOneRedesignsTheCurrentTypeWithItsDialogs) {
    RunUntilKeysEnd("1");  // ends in the reflex design, no type dialog before it
    EXPECT_EQ(Mid(p.con.page.rowText(7), 58, 15), "in BOX REFLEX :");
    EXPECT_EQ(p.state.keepBox, 0);
}

TEST_F(DesignedBox, VentCalculationOpensForAReflexBox) {
    RunUntilKeysEnd("t");  // ends inside the vent calculation
    EXPECT_NE(p.con.page.rowText(7).find("Calcolo dei condotti"), std::string::npos);
}

TEST(ReplacingTheWoofer, RecomputesTheBoxWithoutPushPull) {
    LoadedBoxRun run(" (PUSH P. AFFR. SERIE)");
    run.RunUntilKeysEnd("3R2\nE");
    EXPECT_TRUE(ShowsMainMenu(run.p));
    EXPECT_EQ(Trim(run.p.con.page.rowText(6)), "Woofer : AURALIS AW-250 PRO in BOX REFLEX");
    EXPECT_EQ(run.p.state.pushPullLabel, "");
    EXPECT_EQ(run.p.box.LastName, "AW-250 PRO") << "the box was evaluated for the new woofer";

    LoadedBoxRun left;
    left.RunUntilKeysEnd("3Q");
    EXPECT_TRUE(ShowsMainMenu(left.p));
    EXPECT_EQ(Trim(left.p.con.page.rowText(6)), "Woofer : AURALIS AW-200 in BOX REFLEX");
}

}  // namespace
}  // namespace tvx
