#pragma once
// The physical values behind the plotted columns of a response row, worked out here apart
// from the program's own readers so that the tests check them.
#include "records/response_table.h"

namespace tvx::testing {

inline float Impedance(const ResponseRow& row) {
    return 2.5f * row.ZPlot + 37.5f;
}
inline float Phase(const ResponseRow& row) {
    return 9 * row.PhasePlot + 45;
}
inline float MaxPower(const ResponseRow& row) {
    return 10 * row.PerPlot + 150;
}
inline float MaxSpl(const ResponseRow& row) {
    return 2.5f * row.SplPlot + 107.5f;
}

}  // namespace tvx::testing
