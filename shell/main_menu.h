#pragma once
// The main menu (the main-menu point), its sub-menus, refusals and the quit path.
#include <string>

#include "core/program.h"
#include "core/resume.h"

namespace tvx {

// ---- screens (main_menu_screen.cpp) ----

// The whole main menu: frame, title, the memory line of row 6 and the sixteen commands.
void DrawMainMenu(Program& p);
// Row 6: the woofer and box in memory, or the warning that nothing is.
void DrawMemoryLine(Program& p);

// Refusals of commands whose data are missing.
void RefuseMissingBoxType(Program& p);  // keys 1, 3, 5, 7, T (and T with a closed box)
void RefuseMissingWoofer(Program& p);  // keys 2, 4, 8, 9, P
void RefuseReportWithoutBox(Program& p);  // prints sub-menu keys 2, 3, 4

void DrawGraphsMenu(Program& p);  // panel of key 7, with its 800 Hz tone
void DrawPrintsMenu(Program& p);  // panel of key 9, with its 800 Hz tone
bool ConfirmQuit(Program& p);  // the "ABBANDONI TORVALEX ?" question

// The quit path: clear the page and go back to the root of the drive.
void QuitProgram(Program& p);

// ---- the menu loop (main_menu.cpp) ----

// Runs the main menu until key 6 (reinitialisation) or a confirmed quit (the quit path has
// then run). Numbered errors of the commands propagate to the caller's handler.
Resume MainMenu(Program& p);

}  // namespace tvx
