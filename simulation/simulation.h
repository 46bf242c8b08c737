#pragma once
// Response model and graphs.
#include <string>

#include "core/program.h"

namespace tvx {

void ResponseSweep(Program& p);
void PowerSweep(Program& p);
// Graph "1", "2", "3" or "5" (cone excursion and duct air velocity at a test power asked
// first); any other key does nothing.
void ShowResponseGraph(Program& p, const std::string& key);

}  // namespace tvx
