#pragma once
// The three design procedures run by DesignBox, and the title rule their screens share.
#include <string_view>

#include "shell/program.h"

namespace tvx {

// How a design dialog ends: the box is settled, the user cancelled, or a refused or
// abandoned entry sends it back to its restart point.
enum class DesignOutcome { Commit, Cancel, Restart };

void DesignBassReflex(Program& p, int keepBox);
void DesignClosedBox(Program& p, int keepBox);
void DesignSymmetricLoad(Program& p, int keepBox);

// A title centred in the right-hand panel on `row`, in the current colour.
void PrintPanelTitle(Program& p, int row, std::string_view title);

}  // namespace tvx
