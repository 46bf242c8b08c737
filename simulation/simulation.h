#pragma once
// Response model and graphs.
#include <string>

#include "core/program.h"

namespace tvx {

void ResponseSweep(Program& p);
void PowerSweep(Program& p);
// Graph "1", "2" or "3"; any other key does nothing.
void ShowResponseGraph(Program& p, const std::string& key);

}  // namespace tvx
