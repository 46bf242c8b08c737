// The error handler: the message of each class, its cue and the resume point.
#include <gtest/gtest.h>

#include <string>

#include "platform/errors/numbered_error.h"
#include "platform/screen/text.h"
#include "shell/error_handler.h"
#include "tests/testing/screen.h"

namespace tvx {
namespace {

using testing::TextAt;

struct Case {
    int number;
    int row, column;
    const char* heading;
    int detailRow, detailColumn;
    const char* detail;
    Resume resume;
};

TEST(HandleError, EachClassShowsItsMessageAndResumePoint) {
    const Case cases[] = {
        {24, 8, 48, "ERRORE STAMPANTE  N. 24 ", 13, 47, "..... sistemazione carta", Resume::MainMenu},
        {27, 8, 48, "ERRORE STAMPANTE  N. 27 ", 17, 46, " si riparte dal Main Menu !", Resume::MainMenu},
        {68, 8, 48, "ERRORE STAMPANTE  N. 68 ", 15, 47, "..... installazione cavi", Resume::MainMenu},
        {53, 8, 45, "ERRORE ACCESSO ARCHIVIO N. 53 ", 12, 44, "archivio  non esistente o  non",
         Resume::MainMenu},
        {76, 8, 45, "ERRORE ACCESSO ARCHIVIO N. 76 ", 11, 50, "disco non pronto ?", Resume::MainMenu},
        {64, 8, 45, "ERRORE ACCESSO ARCHIVIO N. 64 ", 15, 49, "nome file illegale ?", Resume::MainMenu},
        {5, 8, 47, "ERRORE INTERNO  GENERICO", 18, 43, "TORVALEX viene reinizializzato !",
         Resume::Reinitialisation},
        {11, 8, 47, "ERRORE INTERNO  GENERICO", 13, 48, "cm  in luogo di  m   ?", Resume::Reinitialisation},
        {62, 8, 47, "ERRORE INTERNO  GENERICO", 10, 44, "dati inseriti poco credibili ?",
         Resume::Reinitialisation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("error " + std::to_string(c.number));
        Program p;
        p.con.queueKeys("x");
        const Resume resume = HandleError(p, c.number);
        EXPECT_EQ(resume, c.resume);
        EXPECT_EQ(TextAt(p, c.row, c.column, TextLength(c.heading)), c.heading);
        EXPECT_EQ(TextAt(p, c.detailRow, c.detailColumn, TextLength(c.detail)), c.detail);
        EXPECT_EQ(p.con.page.cell(c.row, c.column).colour, 12);
        EXPECT_EQ(TextAt(p, 19, 17, 6), "VinRox");  // title page behind the panel
        EXPECT_EQ(TextAt(p, 6, 41, 1), "░");
        ASSERT_FALSE(p.con.speaker.log.empty());
        EXPECT_EQ(p.con.speaker.log.back(), "L02 O0 F");
        EXPECT_TRUE(p.con.keys.empty()) << "waits for one key";
    }
}

TEST(HandleError, PromptRowDependsOnTheClass) {
    struct Prompt {
        int number, row;
    };
    for (const Prompt& c : {Prompt{25, 20}, Prompt{53, 19}, Prompt{70, 20}, Prompt{6, 20}}) {
        Program p;
        p.con.queueKeys("x");
        HandleError(p, c.number);
        EXPECT_EQ(TextAt(p, c.row, 44, 30), "PREMI UN  TASTO PER PROSEGUIRE") << "error " << c.number;
    }
}

TEST(HandleError, PrinterErrorDuringHardCopyClosesTheRawChannel) {
    Program p;
    p.con.printer.openRaw();
    p.state.hardcopyBusy = 1;
    p.con.queueKeys("x");
    HandleError(p, 27);
    EXPECT_FALSE(p.con.printer.rawOpen);
    EXPECT_EQ(p.state.hardcopyBusy, 1) << "the flag is the hard copy's own";
    p.con.printer.openRaw();  // a second hard copy can open it again
    EXPECT_TRUE(p.con.printer.rawOpen);
}

TEST(HandleError, OtherErrorsLeaveTheRawChannelAlone) {
    struct Open {
        int number, hardcopyBusy;
    };
    for (const Open& c : {Open{27, 0}, Open{53, 1}, Open{5, 1}}) {
        Program p;
        p.con.printer.openRaw();
        p.state.hardcopyBusy = c.hardcopyBusy;
        p.con.queueKeys("x");
        HandleError(p, c.number);
        EXPECT_TRUE(p.con.printer.rawOpen) << "error " << c.number;
    }
}

TEST(HandleError, APrintoutThatCannotBeFinishedIsReportedInstead) {
    // A generic failure while printing, and the printout's own end fails too (disk full):
    // the user hears of the lost printout and goes back to the main menu.
    Program p;
    p.con.printer.sink.endJob = [](void*) { RaiseError(err::PrinterFault); };
    p.con.queueKeys("x");
    EXPECT_EQ(HandleError(p, 11), Resume::MainMenu);
    EXPECT_EQ(TextAt(p, 8, 48, 24), "ERRORE STAMPANTE  N. 25 ");
}

TEST(HandleError, ClassesByNumber) {
    for (int n : {24, 25, 27, 68}) EXPECT_EQ(ClassOfError(n), ErrorClass::Printer) << n;
    EXPECT_EQ(ClassOfError(53), ErrorClass::MissingArchive);
    for (int n : {64, 70, 71, 72, 75, 76}) EXPECT_EQ(ClassOfError(n), ErrorClass::DiskOrPath) << n;
    for (int n : {5, 6, 11, 52, 54, 55, 57, 61, 62, 63, 67})
        EXPECT_EQ(ClassOfError(n), ErrorClass::Generic) << n;
}

}  // namespace
}  // namespace tvx
