#pragma once
// A page of its own that lists items to pick one from, in the frame of the archive's screens:
// the title, a heading of columns and the items a page at a time, one of them marked. Up and
// Down move the mark, Page Up and Page Down a page, Enter takes the marked item, Escape goes
// back; any other key is refused with its cue.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/program.h"

namespace tvx {

struct ListPage {
    std::string title;  // row 8, as the archive's screens have theirs
    std::string heading;  // the columns' names, above the items
    std::vector<std::string> items;  // one row each, cut at the frame
};

inline constexpr int ListPageRows = 14;  // items shown at once

// The index of the item taken with Enter; nothing when the user goes back with Escape or
// there is no item to take.
std::optional<std::size_t> PickFromList(Program& p, const ListPage& page);

}  // namespace tvx
