// The notepad: twelve lines of 34 characters in the right-hand panel, kept for the whole run.
// The writing position and the text typed on the current line live in ProgramState, so that a
// reopened notepad goes on where the user left off.
#include <string>

#include "platform/screen/colours.h"
#include "platform/screen/text.h"
#include "platform/sound/cues.h"
#include "utilities/utilities.h"

namespace tvx {

namespace {

constexpr int LineCount = 12;
constexpr std::size_t LineWidth = 34;
constexpr int FirstRow = 10;

constexpr int Backspace = 8, Tab = 9, Enter = 13, Escape = 27, ClearAll = 64;  // "@" clears

struct Pad {
    Program& p;
    int& line;
    std::string& text;

    int row() const { return FirstRow + line; }
    int column() const { return p.state.panelColumn + 1; }
    std::string& stored() { return p.state.notepadLines[line]; }

    void blankRow() { p.con.printAt(row(), column(), Spaces(LineWidth)); }
    void showText() { p.con.printAt(row(), column(), text); }

    // Next line; after the last one the writing starts again on the first.
    void advance() {
        if (++line == LineCount) {
            line = 0;
            p.con.speaker.cue(cue::NotepadWraps);
        }
    }

    // Removes the last character, going up over empty lines to the last one with text; each
    // line gone up takes the BACKSPACE again, click included.
    void eraseBack() {
        for (;;) {
            p.con.speaker.cue(cue::NotepadEnterOrBackspace);
            if (!text.empty()) break;
            if (line == 0) {
                p.con.speaker.cue(cue::Refused);
                return;
            }
            --line;
            text = stored();
        }
        text = Left(text, TextLength(text) - 1);
        stored() = text;
        blankRow();
        showText();
    }

    void newLine() {
        p.con.speaker.cue(cue::NotepadEnterOrBackspace);
        if (text.empty()) blankRow();
        stored() = text;
        advance();
        text.clear();
        showText();
    }

    void clearAll() {
        p.con.speaker.cue(cue::NotepadCleared);
        for (int i = 0; i < LineCount; ++i) {
            p.state.notepadLines[i] = Spaces(LineWidth);
            p.con.printAt(FirstRow + i, column(), p.state.notepadLines[i]);
        }
        line = 0;
        text.clear();
        showText();
    }

    void type(const std::string& key, int code) {
        p.con.speaker.cue(cue::NotepadCharacter);
        if (code == 0 || code == Tab) {  // function, cursor and TAB keys
            p.con.speaker.cue(cue::Refused);
        } else {
            text += key;
            if (TextLength(text) == 1) blankRow();
            if (TextLength(text) > LineWidth) {
                advance();
                blankRow();
                text = key;
            }
            stored() = text;
        }
        showText();
    }
};

}  // namespace

void Notepad(Program& p) {
    Console& c = p.con;
    const int col = p.state.panelColumn;
    c.speaker.cue(cue::DialogOpens);
    c.setColour(colour::Cyan);
    c.printAt(6, col + 8, "BLOCCO DEGLI APPUNTI");
    c.setColour(colour::White);
    c.printAt(7, col + 1, "BKSP:cancella car.  CR:nuova linea");
    c.printAt(8, col + 1, "   @:nuovi app.ti  ESC:fine app.ti");
    c.printAt(9, col + 1, Repeat("-", LineWidth));
    for (int i = 0; i < LineCount; ++i) c.printAt(FirstRow + i, col + 1, p.state.notepadLines[i]);

    Pad pad{p, p.state.notepadCurrentLine, p.state.notepadCurrentText};
    for (;;) {
        const std::string key = c.waitKey();
        const int code = Asc(key);
        switch (code) {
        case Backspace: pad.eraseBack(); break;
        case Enter: pad.newLine(); break;
        case ClearAll: pad.clearAll(); break;
        case Escape: return;
        default: pad.type(key, code); break;
        }
    }
}

}  // namespace tvx
