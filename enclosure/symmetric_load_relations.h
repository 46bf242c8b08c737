#pragma once
// The relations of the symmetric load: the woofer between a closed chamber Vab2 and a vented
// chamber Vb1 tuned to the resonance of the woofer on the closed chamber.
#include "records/box_design.h"

namespace tvx {

// k = 1 + Vas/Vab2, the stiffening of the woofer by the closed chamber.
float ClosedChamberStiffening(float Vas, float Vab2);
// Vab2 that puts the closed-chamber resonance at Fc.
float ClosedChamberForTuning(float Vas, float Fs, float Fc);

// The closed-form results of an evaluation: Qb = 10, q, and the pass band Fl..Fh with the
// level at both limits.
void ComputePassBand(BoxDesign& b, float ln10);

}  // namespace tvx
