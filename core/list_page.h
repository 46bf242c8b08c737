#pragma once
// A page that lists rows for the user to take one: the caller's frame and title on top, a
// heading and the column headings in cyan, then a window of rows, the marked one in cyan
// behind a ">". The arrows move the mark by a row, Page Up and Page Down by a window, Home
// and End to the ends; ENTER takes the marked row, ESC goes back. The archive's matches of a
// search use it, and so can any list of stored things.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "core/program.h"

namespace tvx {

struct ListPage {
    std::function<void()> drawFrame;  // the page's frame and title, rows 1 to 9
    std::string heading;  // row 10
    std::string columns;  // row 12, above the rows' texts
    std::size_t count = 0;  // rows, at least one
    std::function<std::string(std::size_t)> row;  // the text of row i, at most 74 characters
};

inline constexpr int ListFirstRow = 13, ListRows = 12;  // the window of rows: 13 to 24
inline constexpr int ListTextColumn = 5;  // of the headings and the rows; the mark at 3

// The row taken with ENTER, or none after ESC. Any other key is refused with its cue.
std::optional<std::size_t> ChooseFromList(Program& p, const ListPage& page);

}  // namespace tvx
