#pragma once
// Gathers what the response model reads from the program's records.
#include "core/program.h"
#include "simulation/response_model.h"

namespace tvx {

ModelInputs ModelInputsOf(const Program& p);

}  // namespace tvx
