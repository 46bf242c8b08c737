#pragma once
// Gathers what the response model reads from the program's records.
#include "core/program.h"
#include "simulation/response_model.h"

namespace tvx {

ModelInputs ModelInputsOf(const Program& p);
// The same box driven without the added resistance: the woofer's own electrical Q again, and
// the box Qs that follow the total Q scaled with it. For files that a crossover program reads,
// which models a series resistor itself.
ModelInputs WithoutAddedResistance(const Program& p);

}  // namespace tvx
