#pragma once
// F3 is the first grid point whose level is nearest -3 dB: a later point equally near does
// not replace it, and a level 3 dB or more away from -3 dB (0 dB and above, -6 dB and below)
// is never taken, so a response that never comes that near leaves F3 unset.
#include <cmath>

namespace tvx {

class F3Search {
public:
    // True when this level is nearer -3 dB than every level before it.
    bool nearer(float level) {
        if (!(std::abs(level + 3.0f) < std::abs(best_ + 3.0f))) return false;
        best_ = level;
        return true;
    }

private:
    float best_ = 0;
};

}  // namespace tvx
