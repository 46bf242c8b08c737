// The console's text side: printing into grid and pixels, wrap, scroll, zones, keys and
// line input.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/errors/numbered_error.h"
#include "platform/screen/console.h"
#include "platform/screen/font.h"
#include "tests/testing/error_of.h"

namespace tvx {
namespace {

using testing::ErrorOf;

// True when the cell's pixels are exactly the glyph in that colour on black.
bool CellShowsGlyph(const Page& page, int row1, int col1, uint8_t code, uint8_t colour) {
    // The glyph is read as 16 bytes, one per pixel row from the top, with the high bit as the
    // leftmost pixel. Unset bits must be colour 0, so stray pixels left in the cell fail the check
    // as surely as missing ones.
    const uint8_t* glyph = Glyph(code);
    for (int r = 0; r < 16; ++r)
        for (int b = 0; b < 8; ++b) {
            uint8_t want = (glyph[r] & (0x80 >> b)) ? colour : 0;
            // Rows and columns count from 1, pixels from 0, and a cell is 8 by 16: cell (3, 5)
            // begins at x = 32, y = 32.
            if (page.pixel((col1 - 1) * 8 + b, (row1 - 1) * 16 + r) != want) return false;
        }
    return true;
}

// Each test gets a fresh Console, so colour, cursor, key queue and speaker log carry nothing over
// from another test.
struct ConsoleText : ::testing::Test {
    Console con;
};

TEST_F(ConsoleText, PrintPaintsGridAndPixels) {
    con.setColour(14);
    con.printAt(3, 5, "Città ║");
    // rowText gives UTF-8, so substr counts bytes, not columns: 4 blanks, 4 letters, 2 bytes for
    // à, a blank and 3 bytes for ║ make 14.
    EXPECT_EQ(con.page.rowText(3).substr(0, 14), "    Città ║");
    EXPECT_EQ(con.page.cell(3, 9).code, 0x85);  // à
    EXPECT_EQ(con.page.cell(3, 9).colour, 14);
    EXPECT_TRUE(CellShowsGlyph(con.page, 3, 11, 0xBA, 14));
    EXPECT_TRUE(CellShowsGlyph(con.page, 3, 5, 'C', 14));
    EXPECT_EQ(con.row(), 3);
    // The text fills seven cells, columns 5 to 11, although it is ten bytes long; the cursor
    // advances by characters.
    EXPECT_EQ(con.column(), 12);
}

TEST_F(ConsoleText, TextReachingColumn80ContinuesOnTheNextRow) {
    con.printAt(1, 75, "ABCDEFGHIJ");
    // Columns 75 to 80 hold six of the ten letters; the other four take columns 1 to 4 of row 2,
    // which leaves the cursor in column 5.
    EXPECT_EQ(con.page.rowText(1).substr(74), "ABCDEF");
    EXPECT_EQ(con.page.rowText(2).substr(0, 5), "GHIJ ");
    EXPECT_EQ(con.row(), 2);
    EXPECT_EQ(con.column(), 5);
}

TEST_F(ConsoleText, LineEndOnRow30ScrollsGridAndPixelsOneRow) {
    con.printAt(1, 1, "top");
    con.printAt(30, 1, "bottom");
    // Checked before the line end so that the same glyph found on row 29 afterwards proves the
    // pixels moved with the grid.
    ASSERT_TRUE(CellShowsGlyph(con.page, 30, 1, 'b', 7));
    con.println();
    EXPECT_EQ(con.page.rowText(29).substr(0, 6), "bottom");
    EXPECT_EQ(con.page.rowText(30), std::string(80, ' '));
    EXPECT_EQ(con.page.rowText(1).substr(0, 3), "   ");
    EXPECT_TRUE(CellShowsGlyph(con.page, 29, 1, 'b', 7));
    EXPECT_TRUE(CellShowsGlyph(con.page, 30, 1, ' ', 7));
    EXPECT_EQ(con.row(), 30);
    EXPECT_EQ(con.column(), 1);
}

TEST_F(ConsoleText, FullLastRowWithoutLineEndDoesNotScroll) {
    con.printAt(29, 1, "keep");
    // The 80th character fills the last cell of the page. Wrapping at once would scroll and carry
    // "keep" up to row 28, so the move to a new row has to wait until something more is printed.
    con.printAt(30, 1, std::string(80, '='));
    EXPECT_EQ(con.page.rowText(29).substr(0, 4), "keep");
    EXPECT_EQ(con.page.rowText(30), std::string(80, '='));
}

TEST_F(ConsoleText, ZonesStartEvery14Columns) {
    // Zones start at columns 1, 15, 29, 43, 57 and 71, so A, B and C land in columns 1, 15 and 29
    // with 13 blanks between them.
    con.locate(2, 1);
    con.print("A");
    con.zone();
    con.print("B");
    con.zone();
    con.print("C");
    EXPECT_EQ(con.page.rowText(2).substr(0, 29), "A             B             C");
    con.locate(3, 15);  // at the start of a zone the next one is taken
    con.zone();
    EXPECT_EQ(con.column(), 29);
    // Column 72 is past the last zone start, 71; the next would be 85, beyond the 80 columns, so
    // the cursor goes to column 1 of the row below.
    con.locate(3, 72);  // no zone left on the row
    con.zone();
    EXPECT_EQ(con.row(), 4);
    EXPECT_EQ(con.column(), 1);
}

TEST_F(ConsoleText, PositionsOutsideTheGridRaise5) {
    EXPECT_EQ(ErrorOf([&] { con.locate(31, 1); }), err::IllegalCall);
    EXPECT_EQ(ErrorOf([&] { con.locate(1, 0); }), err::IllegalCall);
    EXPECT_EQ(ErrorOf([&] { con.setColour(16); }), err::IllegalCall);
    // Halves round to the even neighbour, hence 40.5 gives 40 but 41.5 gives 42. The range is
    // checked after rounding: 80.4 is still column 80, while 80.6 becomes 81 and 0.4 becomes 0,
    // and both are refused.
    EXPECT_EQ(Console::ColumnOf(40.5f), 40);
    EXPECT_EQ(Console::ColumnOf(41.5f), 42);
    EXPECT_EQ(Console::ColumnOf(80.4f), 80);
    EXPECT_EQ(ErrorOf([] { Console::ColumnOf(80.6f); }), err::IllegalCall);
    EXPECT_EQ(ErrorOf([] { Console::ColumnOf(0.4f); }), err::IllegalCall);
}

TEST_F(ConsoleText, SelectPageClearsAndResets) {
    con.setColour(12);
    con.setPalette(6, 1, 2, 3);
    con.printAt(10, 10, "x");
    con.selectPage();
    EXPECT_EQ(con.colour(), 7);
    EXPECT_EQ(con.row(), 1);
    EXPECT_EQ(con.column(), 1);
    // Blank rows come out as empty strings joined by line ends, so 30 empty rows give 29 of them.
    EXPECT_EQ(con.page.gridText(), std::string(29, '\n'));
    // This pixel lies inside cell (10, 10), which spans x 72 to 79 and y 144 to 159, where the x
    // was printed.
    EXPECT_EQ(con.page.pixel(75, 150), 0);
    // The green part was set to 2 above; 21 shows that the page change restores the palette as
    // well as the colour.
    EXPECT_EQ(con.page.palette[6].g, 21);
    EXPECT_FALSE(con.windowActive());
}

TEST_F(ConsoleText, KeyScriptSyntax) {
    // A doubled opening brace stands for one brace, and a closing brace outside a name stands for
    // itself. Names ignore case, a line end counts as ENTER, and extended keys become two bytes of
    // which the first is zero.
    con.queueKeys("1a{ENTER}{F1}{up}è\n{{}{F12}{BS}{ESC}{TAB}{DEL}");
    const std::vector<std::string> expected = {"1",
                                               "a",
                                               "\r",
                                               std::string("\0;", 2),
                                               std::string("\0H", 2),
                                               "è",
                                               "\r",
                                               "{",
                                               "}",
                                               std::string("\0\x86", 2),
                                               "\x08",
                                               "\x1b",
                                               "\t",
                                               std::string("\0S", 2)};
    EXPECT_EQ(std::vector<std::string>(con.keys.begin(), con.keys.end()), expected);
    EXPECT_THROW(con.queueKeys("{NOSUCHKEY}"), std::invalid_argument);
}

TEST_F(ConsoleText, KeyScriptEdgeCases) {
    // A faulty script queues nothing; a zero byte and a byte order mark are no keys; a control
    // byte does not swallow the broken UTF-8 byte after it; {BKSP} names BACKSPACE too.
    EXPECT_THROW(con.queueKeys("ab{ENTER"), std::invalid_argument);
    // The a and b before the unclosed name were valid, yet they are not queued: the script is
    // accepted whole or not at all.
    EXPECT_TRUE(con.keys.empty());
    // The explicit length of 16 keeps the zero byte from ending the string early. The final CR and
    // LF together make one ENTER.
    con.queueKeys(
        std::string("\xEF\xBB\xBF"
                    "a\0b\x02\x82{bksp}\r\n",
                    16));
    const std::vector<std::string> expected = {"a", "b", "\x02", "\x82", "\x08", "\r"};
    EXPECT_EQ(std::vector<std::string>(con.keys.begin(), con.keys.end()), expected);
}

TEST_F(ConsoleText, InkeyEmptyAtOnceWaitPastScriptEnds) {
    EXPECT_EQ(con.inkey(), "");
    con.queueKeys("x");
    EXPECT_EQ(con.inkey(), "x");
    EXPECT_EQ(con.inkey(), "");
    // With the script used up and no host to ask for keys, a wait could never finish, so it throws
    // instead of hanging the run.
    EXPECT_THROW(con.waitKey(), KeysExhausted);
    // A wait loop written on inkey also ends the scripted run.
    EXPECT_THROW(while (con.inkey().empty()){}, KeysExhausted);
}

TEST_F(ConsoleText, HostKeysFollowTheScriptPageShownFirst) {
    struct Trace {
        std::vector<std::string> events;
        int shells = 0;
    } trace;
    // The host callbacks capture nothing; they reach the trace through this pointer, which is
    // handed back as their first argument.
    con.host.context = &trace;
    con.host.present = [](void* c, const Page&) { static_cast<Trace*>(c)->events.push_back("present"); };
    con.host.key = [](void* c, bool wait) {
        static_cast<Trace*>(c)->events.push_back(wait ? "wait" : "poll");
        return std::string(wait ? "w" : "");
    };
    con.host.shell = [](void* c) {
        ++static_cast<Trace*>(c)->shells;
        return true;
    };
    con.queueKeys("s");
    EXPECT_EQ(con.waitKey(), "s");
    // A scripted key is served without calling the host, neither to show the page nor to read a
    // key.
    EXPECT_TRUE(trace.events.empty());
    EXPECT_EQ(con.waitKey(), "w");
    // The order matters: the page is shown before the blocking wait, otherwise the user would be
    // asked for a key in front of an outdated screen.
    EXPECT_EQ(trace.events, (std::vector<std::string>{"present", "wait"}));
    EXPECT_EQ(con.inkey(), "");
    EXPECT_EQ(trace.events.back(), "poll");
    con.runShell();
    EXPECT_EQ(trace.shells, 1);
}

TEST_F(ConsoleText, LineInputTrimsAndMovesToTheNextLine) {
    con.queueKeys("  2.5 {ENTER}");
    con.locate(5, 3);
    EXPECT_EQ(con.lineInput("Vb = "), "2.5");
    // The blanks typed around the answer are echoed as they came, so 2.5 starts in column 10; only
    // the returned string is trimmed.
    EXPECT_EQ(con.page.rowText(5).substr(0, 14), "  Vb =   2.5  ");
    EXPECT_EQ(con.row(), 6);
    EXPECT_EQ(con.column(), 1);
}

// A designed page: border characters on every row and pixels crossing every row.
void DrawDesignedPage(Console& con) {
    // The borders reach row 30, column 80, which works only because filling the last cell does not
    // scroll.
    for (int row = 1; row <= GridRows; ++row) {
        con.printAt(row, 1, "\u2551");
        con.printAt(row, 80, "\u2551");
    }
    con.printAt(1, 30, "TITLE");
    con.circle(320, 240, 230, 12);
    // The diagonal touches each of the 480 pixel rows, so a scroll, or a message not fully
    // restored, shows up as a pixel difference.
    con.line(0, 0, 639, 479, 14);
}

// Refused answers (a decimal comma) and then a good one, at the row of the question.
struct RefusalCase {
    int row;
    const char* keys;
};

TEST_F(ConsoleText, RefusedAnswersLeaveThePageAsAnAnswerTakenAtOnce) {
    const RefusalCase cases[] = {
        {12, "3,5{ENTER}30{ENTER}"},
        {28, "3,5{ENTER}3,5{ENTER}3,5{ENTER}30{ENTER}"},  // three in a row never scroll
        {30, "3,5{ENTER}30{ENTER}"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.row);
        Console refused, atOnce;
        // Both consoles start from the same page and cursor; they differ only in the refused
        // answers, so whatever differs afterwards was left by a refusal.
        for (Console* console : {&refused, &atOnce}) {
            DrawDesignedPage(*console);
            console->locate(c.row, 3);
        }
        refused.queueKeys(c.keys);
        atOnce.queueKeys("30{ENTER}");
        EXPECT_EQ(refused.lineInput("Fs (Hz) ? "), "30");
        EXPECT_EQ(atOnce.lineInput("Fs (Hz) ? "), "30");
        EXPECT_EQ(refused.page.rowText(1), atOnce.page.rowText(1));
        EXPECT_EQ(refused.page.gridText(), atOnce.page.gridText());
        // Compared inside EXPECT_TRUE, a failure reports only false and does not print the pixel
        // buffer.
        EXPECT_TRUE(refused.page.pixels == atOnce.page.pixels);
        EXPECT_EQ(refused.row(), atOnce.row());
        EXPECT_EQ(refused.column(), atOnce.column());
    }
}

TEST_F(ConsoleText, RefusalShowsBesideAndAsksAgain) {
    const RefusalCase cases[] = {{12, "3,5{ENTER}"}, {30, "3,5{ENTER}"}};
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.row);
        Console asked;
        DrawDesignedPage(asked);
        asked.locate(c.row, 3);
        asked.queueKeys(c.keys);
        EXPECT_THROW(asked.lineInput("Fs (Hz) ? "), KeysExhausted);  // waiting for the next answer
        // The message goes on the row below the question, 13 for row 12; row 30 has none below, so
        // it goes on row 29.
        const int refusalRow = c.row < GridRows ? c.row + 1 : c.row - 1;
        EXPECT_EQ(asked.page.rowText(refusalRow).substr(0, 26), "\u2551 ?Ricominciare da capo ");
        // The blanks after the question mark show that the refused 3,5 has been rubbed out.
        EXPECT_EQ(asked.page.rowText(c.row).substr(0, 18), "\u2551 Fs (Hz) ?     ");
        EXPECT_EQ(asked.row(), c.row);
        // The ten-character prompt starts in column 3, so the new answer starts in column 13,
        // where the first one did.
        EXPECT_EQ(asked.column(), 13);
        EXPECT_EQ(asked.page.rowText(1).substr(31, 5), "TITLE");  // bytes: the border is 3
    }
    con.queueKeys("\"a,b\"{ENTER}");
    EXPECT_EQ(con.lineInput(""), "\"a,b\"");  // a comma inside quotes is part of the text
}

TEST_F(ConsoleText, LineInputEditing) {
    con.queueKeys("12{BS}3{ENTER}");
    con.locate(2, 1);
    EXPECT_EQ(con.lineInput("> "), "13");
    EXPECT_EQ(con.page.rowText(2).substr(0, 5), "> 13 ");
    con.queueKeys("ab{ESC}{F1}{BS}c{ENTER}");  // ESC clears, extended keys are ignored
    con.locate(3, 1);
    EXPECT_EQ(con.lineInput("> "), "c");
    EXPECT_EQ(con.page.rowText(3).substr(0, 5), "> c  ");
}

int Refusals(const Console& con) {
    // Only log entries equal to this whole string count, so other sounds do not disturb the
    // number.
    return static_cast<int>(std::count(con.speaker.log.begin(), con.speaker.log.end(), "L15O0F"));
}

TEST_F(ConsoleText, EchoEndsAtColumn79AndBackspaceStillWorks) {
    DrawDesignedPage(con);
    const std::string belowBefore = con.page.rowText(6);
    con.queueKeys("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123{ENTER}");
    con.locate(5, 41);
    EXPECT_EQ(con.lineInput("Nome del woofer   ? "), "ABCDEFGHIJKLMNOPQRS");  // columns 61-79
    // Column 61 is at byte 62, not 60, because the border in column 1 takes three bytes. The
    // border in column 80 must survive the overlong answer.
    EXPECT_EQ(con.page.rowText(5).substr(62), "ABCDEFGHIJKLMNOPQRS\u2551");
    EXPECT_EQ(con.page.rowText(6), belowBefore);
    // 30 keys are typed and 19 fit in columns 61 to 79, which leaves 11 refused.
    EXPECT_EQ(Refusals(con), 11) << "each key past column 79 sounds the refusal";
    con.queueKeys("ABCDEFGHIJKLMNOPQRSTUVWXYZ{BS}{BS}!{ENTER}");
    con.locate(7, 41);
    // The refused T to Z were never stored, so the two backspaces remove S and R, and the !
    // follows Q.
    EXPECT_EQ(con.lineInput("Nome del woofer   ? "), "ABCDEFGHIJKLMNOPQ!");
    EXPECT_EQ(con.page.rowText(7).substr(62), "ABCDEFGHIJKLMNOPQ! \u2551");
}

TEST_F(ConsoleText, ShortFieldScrollsAndTakesSixteenCharacters) {
    // The panel's border in column 76; this field is columns 69 to 75, 7 columns for an
    // answer of up to 16 characters: the field shows the end of the line.
    struct Case {
        const char* keys;
        const char* line;
        const char* field;  // columns 69 to 75 afterwards
        int refusals;
    };
    const Case cases[] = {
        {"0.01666{ENTER}", "0.01666", "0.01666", 0},
        {"0.016667{ENTER}", "0.016667", ".016667", 0},
        {"1.667E-2{ENTER}", "1.667E-2", ".667E-2", 0},
        {"-1.25E+02{ENTER}", "-1.25E+02", ".25E+02", 0},
        {"0123456789ABCDEFG{ENTER}", "0123456789ABCDEF", "9ABCDEF", 1},  // taken at 16, refused at 17
        {"0.016667{BS}{BS}{ENTER}", "0.0166", "0.0166 ", 0},  // rubbing out scrolls back
        {"0.016667{ESC}{ENTER}", "", "       ", 0},
    };
    for (const Case& c : cases) {
        // A new console for each case starts with an empty speaker log, so the refusals counted
        // belong to this answer alone.
        Console panel;
        panel.printAt(16, 76, "\u2591");
        panel.queueKeys(c.keys);
        panel.locate(16, 43);
        // The 26-character prompt fills columns 43 to 68, and 75 is the last column the answer may
        // use.
        EXPECT_EQ(panel.lineInput("Vol. cassa reflex (m^3) = ", 75), c.line) << c.keys;
        std::string field;
        for (int col = 69; col <= 75; ++col) field += static_cast<char>(panel.page.cell(16, col).code);
        // An expected field may have at most 7 characters: the subtraction is unsigned and would
        // wrap for a longer one.
        EXPECT_EQ(field, std::string(c.field) + std::string(7 - std::string(c.field).size(), ' ')) << c.keys;
        // Scrolling must stay inside the field: a shift too far left would overwrite this blank,
        // one too far right the border.
        EXPECT_EQ(panel.page.cell(16, 68).code, ' ') << c.keys;  // the prompt's last column
        EXPECT_EQ(panel.page.cell(16, 76).code, 176) << c.keys;  // the border, code page 437
        EXPECT_EQ(Refusals(panel), c.refusals) << c.keys;
    }
}

TEST_F(ConsoleText, QuestionInputCanStayOnItsRow) {
    con.queueKeys("7{ENTER}");
    con.locate(12, 10);
    EXPECT_EQ(con.lineInputQuestion(true), "7");
    EXPECT_EQ(con.page.rowText(12).substr(9, 4), "? 7 ");
    EXPECT_EQ(con.row(), 12);
    // The question mark and its blank take columns 10 and 11 and the 7 takes column 12, so the
    // cursor rests just after the answer.
    EXPECT_EQ(con.column(), 13);
    con.queueKeys("x{ENTER}");
    con.locate(14, 1);
    EXPECT_EQ(con.lineInputQuestion(), "x");
    EXPECT_EQ(con.row(), 15);
}

TEST_F(ConsoleText, DateIsMonthDayYearOrTheFixedOne) {
    // Today's date changes from run to run, so only its shape can be checked here.
    EXPECT_TRUE(std::regex_match(con.date(), std::regex(R"(\d\d-\d\d-\d{4})")));
    con.fixedDate = "02-29-2028";
    EXPECT_EQ(con.date(), "02-29-2028");
}

}  // namespace
}  // namespace tvx
