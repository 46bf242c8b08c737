// The main-menu loop: checks before commands, sub-menus and the ways out of the menu.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "platform/errors/numbered_error.h"
#include "platform/screen/text.h"
#include "shell/main_menu.h"
#include "tests/testing/printed_bytes.h"
#include "tests/testing/screen.h"
#include "tests/transducer/woofer_fixture.h"
#include "transducer/transducer.h"

namespace tvx {
namespace {

using testing::CountPrintJobs;
using testing::CueCount;
using testing::TextAt;

// Runs the menu on a key script that ends while the program waits for a key.
void RunUntilKeysEnd(Program& p, const std::string& script) {
    p.con.queueKeys(script);
    EXPECT_THROW(MainMenu(p), KeysExhausted);
}

void WithWoofer(Program& p) {
    p.woofer.Maker = "SEAS";
    p.woofer.Name = "P17RCY";
}

TEST(MainMenuLoop, CommandsNeedingDataAreRefused) {
    struct Case {
        const char* keys;
        int row;
        const char* reason;
    };
    const char* noBox = "(non definito tipo box  ?)";
    const char* noWoofer = "( non scelto trasduttore )";
    const Case cases[] = {
        {"1", 15, noBox},    {"3", 15, noBox},    {"5", 15, noBox},    {"7", 15, noBox},
        {"T", 15, noBox},    {"t", 15, noBox},    {"2", 17, noWoofer}, {"4", 17, noWoofer},
        {"8", 17, noWoofer}, {"9", 17, noWoofer}, {"P", 17, noWoofer}, {"p", 17, noWoofer},
        {"F", 17, noWoofer}, {"f", 17, noWoofer},
    };
    for (const Case& c : cases) {
        Program p;
        RunUntilKeysEnd(p, c.keys);  // ends inside the refusal box
        EXPECT_EQ(TextAt(p, c.row, 46, 26), c.reason) << "key " << c.keys;
        EXPECT_EQ(p.con.speaker.log.back(), "L15O0F") << "key " << c.keys;
    }
}

// The chain needs a box as well as a woofer.
TEST(MainMenuLoop, ChainWithoutABoxIsRefused) {
    Program p;
    WithWoofer(p);
    RunUntilKeysEnd(p, "F");
    EXPECT_EQ(TextAt(p, 15, 46, 26), "(non definito tipo box  ?)");
}

TEST(MainMenuLoop, RefusedCommandRedrawsTheMenuAfterAKey) {
    Program p;
    RunUntilKeysEnd(p, "1k");
    EXPECT_EQ(CueCount(p, "tone 1000 2"), 2);
    EXPECT_EQ(TextAt(p, 11, 41, 36), Spaces(36)) << "panel gone, the menu is back";
    EXPECT_EQ(TextAt(p, 10, 50, 19), " 9) GESTIONE STAMPE");
}

// Neither the closed box nor the passive-radiator box has a vent to calculate.
TEST(MainMenuLoop, VentCalculationIsRefusedForABoxWithoutVent) {
    for (const auto& [type, kind] : {std::pair{"BOX CHIUSO", ClosedBox}, std::pair{"RAD. PASSIVO", PassiveRadiator}}) {
        Program p;
        WithWoofer(p);
        p.state.boxTypeText = type;
        p.box.BoxKind = kind;
        RunUntilKeysEnd(p, "T");
        EXPECT_EQ(TextAt(p, 8, 45, 28), "OPERAZIONE  NON ESEGUIBILE :") << type;
        EXPECT_EQ(TextAt(p, 17, 46, 26), "(incompatibile ,,   ,,  ?)") << type;
        EXPECT_EQ(p.con.speaker.log.back(), "L15O0F") << type;
    }
}

TEST(MainMenuLoop, DesignKeysForgetTheBoxFileEvenRefused) {
    for (const char* key : {"1", "2", "3", "4", "P"}) {
        Program p;
        p.state.boxFileName = "MYBOX";
        RunUntilKeysEnd(p, key);
        EXPECT_EQ(p.state.boxFileName, "") << key;
    }
    Program kept;
    kept.state.boxFileName = "MYBOX";
    RunUntilKeysEnd(kept, "5");
    EXPECT_EQ(kept.state.boxFileName, "MYBOX");
}

TEST(MainMenuLoop, OtherKeysGiveTheirCueWithoutRedrawing) {
    Program p;
    RunUntilKeysEnd(p, "X{F1}{ENTER}0");
    EXPECT_EQ(CueCount(p, "L15O0 F"), 4);
    EXPECT_EQ(CueCount(p, "tone 1000 2"), 1);
}

TEST(MainMenuLoop, KeySixReinitialisesAndAConfirmedQuitEnds) {
    Program six;
    six.con.queueKeys("6");
    EXPECT_EQ(MainMenu(six), Resume::Reinitialisation);

    Program quit;
    quit.con.files.currentDir = "\\HFX\\Woofers";
    quit.con.queueKeys("Qx{ENTER}Nqs");
    EXPECT_EQ(MainMenu(quit), Resume::Quit);
    EXPECT_EQ(CueCount(quit, "L15O0F"), 2);
    EXPECT_EQ(CueCount(quit, "tone 1000 2"), 4) << "menu, question, menu, question";
    EXPECT_EQ(quit.con.files.currentDir, "\\");
    EXPECT_EQ(TrimRight(quit.con.page.rowText(4)), "");
}

TEST(MainMenuLoop, CommandsAvailableWithoutData) {
    struct Case {
        const char* script;
        int row, column;
        const char* text;
    };
    const Case cases[] = {
        {"B", 6, 49, "BLOCCO DEGLI APPUNTI"},
        {"I", 5, 6, "Questo programma permette"},
        {"Q", 10, 47, "* ABBANDONI TORVALEX ? *"},
    };
    for (const Case& c : cases) {
        Program p;
        RunUntilKeysEnd(p, c.script);
        EXPECT_EQ(TextAt(p, c.row, c.column, TextLength(c.text)), c.text) << c.script;
    }
}

TEST(MainMenuLoop, CommandShellClearsThePageAndComesBackToTheMenu) {
    Program p;
    int shells = 0;
    p.con.host.context = &shells;
    p.con.host.shell = [](void* context) {
        ++*static_cast<int*>(context);
        return true;
    };
    RunUntilKeysEnd(p, "s");
    EXPECT_EQ(shells, 1);
    EXPECT_EQ(CueCount(p, "O4L44DD"), 1);
    EXPECT_EQ(CueCount(p, "tone 1000 2"), 2);
}

TEST(MainMenuLoop, EveryCommandEndsThePrintJob) {
    Program p;
    int jobs = 0;
    CountPrintJobs(p, jobs);
    RunUntilKeysEnd(p,
                    "Ik"
                    "B{ESC}"
                    "1k");
    EXPECT_EQ(jobs, 2) << "a refused command runs nothing";
}

TEST(PrintsMenu, WithoutBoxTypeOnlyTheWooferSheetIsPossible) {
    for (const char* key : {"2", "3", "4"}) {
        Program p;
        WithWoofer(p);
        RunUntilKeysEnd(p, std::string("9") + key);
        EXPECT_EQ(TextAt(p, 17, 44, 30), "la sola scelta possibile è : 1") << key;
    }
}

TEST(PrintsMenu, FormFeedAndOtherKeys) {
    Program p;
    const auto printed = testing::RecordPrinted(p.con.printer);
    WithWoofer(p);
    RunUntilKeysEnd(p,
                    "95"
                    "9x");
    EXPECT_EQ(*printed, "\f\r\n");
    EXPECT_EQ(CueCount(p, "tone 800 4"), 2);
}

TEST(GraphsMenu, OtherKeysDrawNothing) {
    Program p;
    WithWoofer(p);
    p.state.boxTypeText = "BOX REFLEX";
    p.box.BoxKind = BassReflex;
    RunUntilKeysEnd(p, "7x");
    EXPECT_EQ(CueCount(p, "tone 800 4"), 1);
    EXPECT_EQ(CueCount(p, "tone 1000 2"), 2) << "back to the menu";
}

TEST(MainMenuLoop, PushPullReevaluatesADesignedBoxAtOnce) {
    Program p;
    LoadWorkedExample(p);
    p.woofer.Vas = 0.04f, p.woofer.Mms = 0.02f;
    TransducerSummary(p, SummaryMode::ComputeOnly, "");
    p.box.BoxKind = ClosedBox;
    p.state.boxTypeText = "BOX CHIUSO";
    p.box.Vb = 0.05f;
    RunUntilKeysEnd(p, "P3");
    EXPECT_EQ(p.state.pushPullLabel, " (PUSH P. SEPAR. SERIE)");
    // Qtc = Qt sqrt(Vas / Vb + 1) for the pair.
    EXPECT_NEAR(p.box.Qtc, p.woofer.Qt * std::sqrt(p.woofer.Vas / 0.05f + 1), 1e-5);
}

TEST(MainMenuLoop, NumberedErrorsOfACommandLeaveTheMenu) {
    Program p;
    p.con.host.shell = [](void*) -> bool { RaiseError(53); };
    p.con.queueKeys("S");
    try {
        MainMenu(p);
        FAIL() << "no error";
    } catch (const NumberedError& e) {
        EXPECT_EQ(e.number, 53);
    }
}

}  // namespace
}  // namespace tvx
