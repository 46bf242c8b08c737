// Graph 5's curves: the limits model evaluated at the test power over the grid, and the
// vertical scales that put excursion and air velocity on the common window.
#include <algorithm>

#include "platform/numbers/checked_math.h"
#include "simulation/model_inputs.h"
#include "simulation/response_graph.h"
#include "simulation/response_grid.h"

namespace tvx {

LimitCurves LimitCurvesOf(const Program& p, float testPower) {
    LimitCurves c;
    const LimitsModel model = PrepareLimits(ModelInputsOf(p), testPower, p.state.ductVelocityLimit);
    c.testPower = testPower;
    c.xmaxMm = Fin(p.woofer.Xmax * 1000.0f);
    c.velocityLimit = model.velocityLimit;
    c.hasDuct = model.hasDuct;
    c.hasRadiator = model.hasRadiator;
    c.radiatorXmaxMm = Fin(model.radiatorXmax * 1000.0f);
    c.excursionScaleMm = ExcursionScaleMm(std::max(c.xmaxMm, c.radiatorXmaxMm));
    for (int i = 0; i < ResponseRows; ++i) c.rows[i] = EvaluateLimits(model, GridFrequency(p.table[i].LogF));
    return c;
}

float ExcursionScaleMm(float xmaxMm) {
    for (float scale : {5.0f, 10.0f, 20.0f, 50.0f})
        if (2 * xmaxMm <= scale) return scale;
    return 100.0f;
}

// The window runs from -15 (nothing) to +5 (the scale's top).
float ExcursionToPlot(const LimitCurves& c, float mm) {
    return Fin(Div(20.0f * mm, c.excursionScaleMm) - 15.0f);
}

float VelocityToPlot(float metresPerSecond) {
    return Fin(20.0f * metresPerSecond / VelocityScale - 15.0f);
}

}  // namespace tvx
