#pragma once
#include "core/program.h"

namespace tvx {

void Notepad(Program& p);  // main-menu key B
void ShowProgramInfo(Program& p);  // main-menu key I

}  // namespace tvx
