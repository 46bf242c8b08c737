#pragma once
// Start-up, the intro loop (reinitialisation point) and the main menu (main-menu point).
#include "core/program.h"

namespace tvx {

// Runs the program until its quit path; returns then. A headless run whose key script is used
// up ends with KeysExhausted thrown out of it.
void StartProgram(Program& p);

}  // namespace tvx
