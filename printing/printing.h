#pragma once
// Printed data sheets and the screen hard copy.
#include <string>

#include "core/program.h"

namespace tvx {

void PrintReport(Program& p, const std::string& key);  // "1", "2" or "3"
void ScreenHardcopy(Program& p);  // Epson bit image of the page

}  // namespace tvx
