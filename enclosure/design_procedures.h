#pragma once
// The design procedures run by DesignBox, and what their dialogs share: the loop over the
// menu, the title rule, the notice and the reflex's alignment table.
#include <initializer_list>
#include <string_view>

#include "core/frame.h"
#include "core/program.h"

namespace tvx {

// How a design dialog ends: the box is settled, the user cancelled, or a refused or
// abandoned entry sends it back to its restart point.
enum class DesignOutcome { Commit, Cancel, Restart };

// Each returns true when the design reached the commit step, false when it was cancelled.
bool DesignBassReflex(Program& p, int keepBox);
bool DesignClosedBox(Program& p, int keepBox);
bool DesignSymmetricLoad(Program& p, int keepBox);
bool DesignPassiveRadiator(Program& p, int keepBox);

// The nine vented-box alignments adapted to the woofer, on the left of the page: rows 6 to 24
// and AlignmentTable (the rows that cannot be obtained hold 0).
void DrawAlignmentTable(Program& p);

// Draws the menu and reads a choice until the box is settled (true) or the user cancels
// (false); a restart draws the menu again.
bool RunDesignMenu(Program& p, void (*drawMenu)(Program&), DesignOutcome (*readChoice)(Program&));

// A title centred in the right-hand panel on `row`, in the current colour.
void PrintPanelTitle(Program& p, int row, std::string_view title);

// A notice that stops a design: cue "L15O0F", the panel with the title on `titleRow` in cyan,
// the lines in light red above the closing prompt, a key, then cue "O4L40CF".
void ShowDesignNotice(Program& p, int titleRow, std::string_view title,
                      std::initializer_list<PanelLine> lines);

}  // namespace tvx
