#pragma once
// 141 rows over x = log10 f = 1.00 .. 2.40, 8 single-precision columns in plot units.
#include <array>

namespace tvx {

constexpr int ResponseRows = 141;

struct ResponseRow {
    float LogF = 0;  // 0: x = log10 f
    float Lev = 0;  // 1: level, dB (plot scale)
    float ZPlot = 0;  // 2: |Z|/2.5 - 15
    float PhasePlot = 0;  // 3: phase/9 - 5
    float Gain = 0;  // 4: |G|
    float PerPlot = 0;  // 5: Pmax/10 - 15
    float SplPlot = 0;  // 6: SPLmax/2.5 - 43
    float B6Gain = 0;  // 7: |H| of the B6 filter (reflex), else 0
};

using ResponseTable = std::array<ResponseRow, ResponseRows>;

// The common vertical scale of the graphs, and back to the physical values.
inline float ZToPlot(float z) {
    return z / 2.5f - 15.0f;
}
inline float PhaseToPlot(float degrees) {
    return degrees / 9.0f - 5.0f;
}
inline float PowerToPlot(float watts) {
    return watts / 10.0f - 15.0f;
}
inline float SplToPlot(float db) {
    return db / 2.5f - 43.0f;
}
inline float ImpedanceOhm(const ResponseRow& r) {
    return 2.5f * r.ZPlot + 37.5f;
}
inline float PhaseDegrees(const ResponseRow& r) {
    return 9.0f * r.PhasePlot + 45.0f;
}
inline float MaxPowerW(const ResponseRow& r) {
    return 10.0f * r.PerPlot + 150.0f;
}
inline float MaxPressureDb(const ResponseRow& r) {
    return 2.5f * r.SplPlot + 107.5f;
}

}  // namespace tvx
