// The notepad: writing, wrapping, erasing across lines, clearing and refused keys.
#include <gtest/gtest.h>

#include <string>

#include "core/frame.h"
#include "platform/screen/text.h"
#include "tests/testing/screen.h"
#include "utilities/utilities.h"

namespace tvx {
namespace {

using testing::CueCount;

// Row of notepad line i on the screen, from column 42, 34 wide.
std::string ShownLine(const Program& p, int i) {
    return Mid(p.con.page.rowText(10 + i), 42, 34);
}

struct NotepadTest : ::testing::Test {
    Program p;
    void Type(const std::string& script) {
        DrawPanel(p);
        p.con.queueKeys(script + "{ESC}");
        Notepad(p);
    }
    const std::string& Line(int i) const { return p.state.notepadLines[i]; }
};

TEST_F(NotepadTest, OpeningShowsTitleHelpAndLines) {
    p.state.notepadLines[11] = "ultima";
    Type("");
    EXPECT_EQ(Mid(p.con.page.rowText(6), 49, 20), "BLOCCO DEGLI APPUNTI");
    EXPECT_EQ(p.con.page.cell(6, 49).colour, 3);
    EXPECT_EQ(ShownLine(p, -3), "BKSP:cancella car.  CR:nuova linea");
    EXPECT_EQ(ShownLine(p, -2), "   @:nuovi app.ti  ESC:fine app.ti");
    EXPECT_EQ(ShownLine(p, -1), Repeat("-", 34));
    EXPECT_EQ(ShownLine(p, 11), "ultima" + Spaces(28));
    EXPECT_EQ(p.con.speaker.log.back(), "O4L30CA");
}

TEST_F(NotepadTest, ThirtyFifthCharacterWrapsAloneOntoTheNextLine) {
    const std::string text = Repeat("a", 34) + "b";
    Type(text);
    EXPECT_EQ(Line(0), Repeat("a", 34));
    EXPECT_EQ(Line(1), "b");
    EXPECT_EQ(ShownLine(p, 0), Repeat("a", 34));
    EXPECT_EQ(ShownLine(p, 1), "b" + Spaces(33));
    EXPECT_EQ(p.state.notepadCurrentLine, 1);
    EXPECT_EQ(CueCount(p, "O6L64D"), 35);
}

TEST_F(NotepadTest, BackspaceOnAnEmptyLineErasesOnThePreviousOne) {
    Type("a{ENTER}b{ENTER}cd{ENTER}{BS}x");
    EXPECT_EQ(Line(2), "cx");
    EXPECT_EQ(p.state.notepadCurrentLine, 2);
    EXPECT_EQ(ShownLine(p, 2), "cx" + Spaces(32));
    EXPECT_EQ(CueCount(p, "O4L64G"), 5) << "three ENTERs, the BACKSPACE on line 3 and again on line 2";

    Type("{ENTER}{ENTER}{ENTER}{BS}{BS}");  // up over empty lines 5, 4, 3
    EXPECT_EQ(Line(2), "");
    EXPECT_EQ(ShownLine(p, 2), Spaces(34));
    EXPECT_EQ(Line(1), "b");
}

TEST_F(NotepadTest, BackspaceOnEmptyFirstLineIsRefused) {
    Type("{BS}");
    EXPECT_EQ(p.con.speaker.log.back(), "L15O0F");
    EXPECT_EQ(Line(0), "");
    EXPECT_EQ(p.state.notepadCurrentLine, 0);
}

TEST_F(NotepadTest, EnterOnLastLineGoesBackToTheFirst) {
    std::string elevenEnters;
    for (int i = 0; i < 11; ++i) elevenEnters += "{ENTER}";
    Type(elevenEnters);
    EXPECT_EQ(p.state.notepadCurrentLine, 11);
    EXPECT_EQ(CueCount(p, "O4L35BA"), 0);
    p.state.notepadLines[0] = "vecchia";  // as after an earlier round of the lines
    Type("{ENTER}");
    EXPECT_EQ(p.state.notepadCurrentLine, 0);
    EXPECT_EQ(CueCount(p, "O4L35BA"), 1);
    // The old text of the line arrived at stays until something is typed on it.
    EXPECT_EQ(ShownLine(p, 0), "vecchia" + Spaces(27));
    Type("n");
    EXPECT_EQ(Line(0), "n");
    EXPECT_EQ(ShownLine(p, 0), "n" + Spaces(33));
}

TEST_F(NotepadTest, AtSignFillsEveryLineWithBlanks) {
    Type("abc{ENTER}def{ENTER}@hi");
    for (int i = 1; i < 12; ++i) EXPECT_EQ(Line(i), Spaces(34)) << i;
    EXPECT_EQ(Line(0), "hi");
    EXPECT_EQ(CueCount(p, "O6L35A"), 1);
    EXPECT_EQ(ShownLine(p, 1), Spaces(34));
}

TEST_F(NotepadTest, FunctionCursorAndTabKeysAreRefused) {
    Type("a{TAB}{UP}{LEFT}{F1}{DEL}b");
    EXPECT_EQ(Line(0), "ab");
    EXPECT_EQ(CueCount(p, "L15O0F"), 5);
    EXPECT_EQ(CueCount(p, "O6L64D"), 7) << "every key clicks";
}

TEST_F(NotepadTest, AcceptsDigitsBlanksPunctuationAndAccents) {
    Type("1 è, ok!");
    EXPECT_EQ(Line(0), "1 è, ok!");
    EXPECT_EQ(ShownLine(p, 0), "1 è, ok!" + Spaces(26));
}

TEST_F(NotepadTest, ReopenedNotepadGoesOnWhereItWasLeft) {
    Type("ab{ENTER}cd");
    Type("e");
    EXPECT_EQ(Line(1), "cde");
    EXPECT_EQ(ShownLine(p, 0), "ab" + Spaces(32));
}

}  // namespace
}  // namespace tvx
