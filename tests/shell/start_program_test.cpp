// The whole control loop: start-up, the intro loop, the main menu and the two resume points.
#include <gtest/gtest.h>

#include <string>

#include "platform/errors/numbered_error.h"
#include "platform/screen/text.h"
#include "shell/shell.h"
#include "tests/shell/whole_program_fixture.h"

namespace tvx {
namespace {

using testing::CountPrintJobs;
using testing::CueCount;
using testing::RunUntilKeysEnd;
using testing::ShowsMainMenu;
using testing::TextAt;

const std::string NothingInMemory = "A T T E N Z I O N E : Nessun woofer e nessun box presenti in memoria !";

bool ShowsIntro(const Program& p) {
    return TextAt(p, 25, 5, 21) == "1)....DATA BASE INPUT";
}

// Main-menu key S runs the host's command shell: here it fails with the given error.
void FailingShell(Program& p, int* number) {
    p.con.host.context = number;
    p.con.host.shell = [](void* context) -> bool { RaiseError(*static_cast<int*>(context)); };
}

TEST(StartProgram, OtherIntroKeyGivesLowCueEmptyMenu) {
    for (const char* key : {"4", "x", "{ENTER}"}) {
        Program p;
        RunUntilKeysEnd(p, key);
        EXPECT_EQ(CueCount(p, "L015 O0 F"), 1) << key;
        EXPECT_TRUE(ShowsMainMenu(p)) << key;
        EXPECT_EQ(TextAt(p, 6, 6, TextLength(NothingInMemory)), NothingInMemory) << key;
    }
}

// The constants are set where the program state is declared, and nothing changes them.
TEST(StartProgram, RunsWithTheProgramConstants) {
    Program p;
    RunUntilKeysEnd(p, "");
    EXPECT_EQ(p.state.version, "M/6");
    EXPECT_EQ(p.state.panelColumn, 41);
    EXPECT_FLOAT_EQ(p.state.twoPi, 6.283186f);
    EXPECT_NEAR(p.state.ln10, 2.302585f, 1e-6);
    EXPECT_TRUE(ShowsIntro(p));
}

TEST(StartProgram, ConfirmedQuitReturnsAtTheDriveRoot) {
    Program p;
    p.con.queueKeys(
        "xQ"
        "a{ENTER}N"
        "QS");
    StartProgram(p);
    EXPECT_EQ(CueCount(p, "L15O0F"), 2);
    EXPECT_EQ(p.con.files.currentDir, "\\");
    EXPECT_TRUE(p.con.keys.empty());
}

TEST(StartProgram, KeySixGoesBackToTheIntroScreen) {
    Program p;
    RunUntilKeysEnd(p, "x6");
    EXPECT_TRUE(ShowsIntro(p));
}

TEST(StartProgram, NotesSurviveReinitialisation) {
    Program p;
    int generic = 11;
    FailingShell(p, &generic);
    // Notes, key 6, notes again; then a generic error and the notepad once more.
    RunUntilKeysEnd(p,
                    "xBnota{ESC}"
                    "6x"
                    "B uno{ESC}"
                    "Sk"
                    "xB");
    EXPECT_EQ(p.state.notepadLines[0], "nota uno");
    EXPECT_EQ(TextAt(p, 10, 42, 8), "nota uno");
    EXPECT_EQ(TextAt(p, 6, 49, 20), "BLOCCO DEGLI APPUNTI");
}

TEST(StartProgram, EachErrorClassResumesAtItsPoint) {
    struct Case {
        int number;
        const char* heading;
        bool mainMenu;
    };
    const Case cases[] = {
        {24, "ERRORE STAMPANTE  N. 24 ", true},       {53, "ERRORE ACCESSO ARCHIVIO N. 53 ", true},
        {71, "ERRORE ACCESSO ARCHIVIO N. 71 ", true}, {5, "ERRORE INTERNO  GENERICO", false},
        {57, "ERRORE INTERNO  GENERICO", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("error " + std::to_string(c.number));
        Program p;
        int number = c.number;
        FailingShell(p, &number);
        RunUntilKeysEnd(p, "xS");  // ends in the handler's wait
        EXPECT_NE(p.con.page.rowText(8).find(c.heading), std::string::npos);
        EXPECT_EQ(CueCount(p, "L02 O0 F"), 1);

        Program resumed;
        FailingShell(resumed, &number);
        RunUntilKeysEnd(resumed, "xSk");
        EXPECT_EQ(ShowsMainMenu(resumed), c.mainMenu);
        EXPECT_EQ(ShowsIntro(resumed), !c.mainMenu);
    }
}

TEST(StartProgram, ErrorEndsThePrintJobOfTheAbandonedCommand) {
    Program p;
    int jobs = 0;
    CountPrintJobs(p, jobs);
    p.con.host.shell = [](void*) -> bool { RaiseError(27); };
    RunUntilKeysEnd(p, "xSk");
    EXPECT_EQ(jobs, 2) << "one after the intro, one for the failed command";
}

TEST(StartProgram, SeedsTheExampleArchiveOnAFreshDrive) {
    Program p;
    RunUntilKeysEnd(p, "");
    EXPECT_TRUE(p.con.files.exists("\\HFX\\Woofers\\Woofers.NEW"));
}

}  // namespace
}  // namespace tvx
