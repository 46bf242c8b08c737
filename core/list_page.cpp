// The list page: a window of rows over a list of any length, redrawn as the mark moves.
#include "core/list_page.h"

#include <algorithm>

#include "platform/screen/colours.h"
#include "platform/screen/console.h"
#include "platform/screen/text.h"
#include "platform/sound/cues.h"

namespace tvx {

namespace {

constexpr int KeysRow = 26;
constexpr const char* KeysLine = "FRECCE, PAG.SU/GIU'...Scorre   INVIO...Sceglie   ESC...Ritorno";

void ClearRow(Console& con, int row) {
    con.printAt(row, 2, Spaces(78));
}

// The rows from `top` with `marked` marked, and where the window stands in the list.
void DrawWindow(Console& con, const ListPage& page, std::size_t top, std::size_t marked) {
    for (int r = 0; r < ListRows; ++r) {
        const int screenRow = ListFirstRow + r;
        ClearRow(con, screenRow);
        const std::size_t i = top + static_cast<std::size_t>(r);
        if (i >= page.count) continue;
        const bool mark = i == marked;
        con.setColour(mark ? colour::Cyan : colour::White);
        if (mark) con.printAt(screenRow, 3, ">");
        con.printAt(screenRow, ListTextColumn, Left(page.row(i), 80 - ListTextColumn - 1));
    }
    con.setColour(colour::White);
    const std::string where = "RIGA" + IntegerText(static_cast<long>(marked + 1)) + "DI" +
                              IntegerText(static_cast<long>(page.count));
    ClearRow(con, KeysRow - 1);
    con.printAt(KeysRow - 1, 79 - static_cast<int>(TextLength(where)), where);
}

}  // namespace

std::optional<std::size_t> ChooseFromList(Program& p, const ListPage& page) {
    Console& con = p.con;
    page.drawFrame();
    con.setColour(colour::Cyan);
    con.printAt(10, ListTextColumn - 2, page.heading);
    con.printAt(12, ListTextColumn, page.columns);
    con.setColour(colour::White);
    con.printAt(KeysRow, ListTextColumn - 2, KeysLine);
    const std::size_t last = page.count - 1, window = ListRows;
    std::size_t marked = 0, top = 0;
    for (;;) {
        top = std::min(top, marked);
        if (marked >= top + window) top = marked - window + 1;
        if (page.count > window) top = std::min(top, page.count - window);  // a full window at the end
        DrawWindow(con, page, top, marked);
        const std::string key = con.waitKey();
        if (key == "\r") return marked;
        if (key == "\x1b") return std::nullopt;
        if (key == ExtendedKey(scan::Down) && marked < last) {
            ++marked;
        } else if (key == ExtendedKey(scan::Up) && marked > 0) {
            --marked;
        } else if (key == ExtendedKey(scan::PageDown) && marked < last) {
            marked = std::min(last, marked + window), top = std::min(top + window, marked);
        } else if (key == ExtendedKey(scan::PageUp) && marked > 0) {
            marked = marked > window ? marked - window : 0, top = top > window ? top - window : 0;
        } else if (key == ExtendedKey(scan::Home) && marked > 0) {
            marked = 0;
        } else if (key == ExtendedKey(scan::End) && marked < last) {
            marked = last;
        } else {
            con.speaker.cue(cue::Refused);  // also at an end of the list
        }
    }
}

}  // namespace tvx
