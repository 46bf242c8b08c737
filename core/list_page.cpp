#include "core/list_page.h"

#include <algorithm>
#include <string>

#include "core/frame.h"
#include "platform/screen/colours.h"
#include "platform/screen/text.h"
#include "platform/sound/cues.h"

namespace tvx {

namespace {

constexpr int HeadingRow = 10, FirstItemRow = 12, HelpRow = 27;
constexpr int ItemColumn = 3, ItemWidth = 76;

void DrawListFrame(Program& p, const ListPage& page) {
    Console& con = p.con;
    DrawPageFrame(p);
    con.printAt(5, 28, "T O R V A L E X   vers. " + p.state.version);
    con.printAt(8, 3, Left(page.title, ItemWidth));
    con.setColour(colour::Cyan);
    con.printAt(HeadingRow, ItemColumn, Left(page.heading, ItemWidth));
    con.printAt(HelpRow, ItemColumn, "FRECCE: scorri   PAG: pagina   INVIO: scegli   ESC: indietro");
    con.setColour(colour::White);
}

// The page of items from `first`, the marked one in yellow; the rows below the last blank.
void DrawItems(Program& p, const ListPage& page, std::size_t first, std::size_t marked) {
    Console& con = p.con;
    for (int row = 0; row < ListPageRows; ++row) {
        const std::size_t i = first + static_cast<std::size_t>(row);
        con.setColour(i == marked ? colour::Yellow : colour::White);
        const std::string text = i < page.items.size() ? Left(page.items[i], ItemWidth) : "";
        con.printAt(FirstItemRow + row, ItemColumn, text + Spaces(ItemWidth - TextLength(text)));
    }
    con.setColour(colour::Cyan);
    const std::size_t pages = (page.items.size() + ListPageRows - 1) / ListPageRows;
    const std::string counter =
        "PAGINA " + std::to_string(first / ListPageRows + 1) + "/" + std::to_string(std::max<std::size_t>(pages, 1));
    con.printAt(8, 79 - static_cast<int>(counter.size()), counter);
    con.setColour(colour::White);
}

}  // namespace

std::optional<std::size_t> PickFromList(Program& p, const ListPage& page) {
    DrawListFrame(p, page);
    const std::size_t count = page.items.size();
    std::size_t marked = 0;
    for (;;) {
        const std::size_t first = marked / ListPageRows * ListPageRows;
        DrawItems(p, page, first, count ? marked : count);
        const std::string key = p.con.waitKey();
        if (key == "\x1b") return std::nullopt;
        if (key == "\r" && count > 0) return marked;
        const std::size_t last = count ? count - 1 : 0;
        if (key == ExtendedKey(scan::Down) && marked < last) {
            ++marked;
        } else if (key == ExtendedKey(scan::Up) && marked > 0) {
            --marked;
        } else if (key == ExtendedKey(scan::PageDown) && first + ListPageRows <= last) {
            marked = std::min(marked + ListPageRows, last);
        } else if (key == ExtendedKey(scan::PageUp) && first > 0) {
            marked -= ListPageRows;
        } else {
            p.con.speaker.cue(cue::Refused);
        }
    }
}

}  // namespace tvx
