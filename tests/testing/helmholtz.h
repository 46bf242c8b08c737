#pragma once
// The tuning of a vented box computed from the physics, apart from the program's formula: N
// equal round ducts in parallel, each with its own end correction (0.823 times the square root
// of its area, about 0.73 of its diameter), resonating with the box's air. The sound speed is
// the one the program's constant 30069 implies: c^2 / (4 pi^2) = 30069 * 1000 cm^2/s^2.
#include <cmath>

namespace tvx::testing {

inline double HelmholtzHz(int ducts, double totalAreaCm2, double lengthCm, double volumeM3) {
    const double cOver2PiSquared = 30069.0 * 1000.0;  // cm^2/s^2
    const double effectiveLength = lengthCm + 0.823 * std::sqrt(totalAreaCm2 / ducts);
    return std::sqrt(cOver2PiSquared * totalAreaCm2 / (volumeM3 * 1e6 * effectiveLength));
}

}  // namespace tvx::testing
