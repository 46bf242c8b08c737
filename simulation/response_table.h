#pragma once
// 141 rows over x = log10 f = 1.00 .. 2.40, 8 single-precision columns in plot units.
#include <array>

namespace tvx {

constexpr int ResponseRows = 141;

struct ResponseRow {
    float LogF = 0;       // 0: x = log10 f
    float Lev = 0;        // 1: level, dB (plot scale)
    float ZPlot = 0;      // 2: |Z|/2.5 - 15
    float PhasePlot = 0;  // 3: phase/9 - 5
    float Gain = 0;       // 4: |G|
    float PerPlot = 0;    // 5: Pmax/10 - 15
    float SplPlot = 0;    // 6: SPLmax/2.5 - 43
    float B6Gain = 0;     // 7: |H| of the B6 filter (reflex), else 0
};

using ResponseTable = std::array<ResponseRow, ResponseRows>;

}  // namespace tvx
