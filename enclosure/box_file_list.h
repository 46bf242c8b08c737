#pragma once
// The stored boxes to pick from at the box-name prompts: F1, or "?" typed as the whole name,
// lists the box files of the box folder with their date, woofer and box type.
#include <string>
#include <vector>

#include "core/program.h"

namespace tvx {

inline constexpr const char* BoxListKey = "?";  // what the prompts take F1 for

struct StoredBoxEntry {
    std::string fileName;
    std::string row;  // name, date, woofer, maker and type in columns
};
// Every file of the box folder in name order; one that does not read as a box says so.
std::vector<StoredBoxEntry> StoredBoxes(Program& p);

// The list page of the stored boxes: the file name taken, "" when the user goes back.
std::string ChooseStoredBox(Program& p);

}  // namespace tvx
