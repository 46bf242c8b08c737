#pragma once
// The passive-radiator box's polynomials (see RadiatorPolynomials) and their moduli.
#include "simulation/response_model.h"

namespace tvx {

// The box air Cab, the leakage Qb = wB·Cab·Ral and the n radiators (acoustic mass M/(n·Sd^2),
// compliance n·Cms·Sd^2, loss Rms/(n·Sd^2)) in parallel behind the cone.
RadiatorPolynomials RadiatorPolynomialsOf(const ModelInputs& in);

// v = f/Fs of the woofer.
float RadiatorBoxGain(const RadiatorPolynomials& r, float v);
float RadiatorBoxConeExcursion(const RadiatorPolynomials& r, float v);
float RadiatorBoxRadiatorExcursion(const RadiatorPolynomials& r, float v);

}  // namespace tvx
