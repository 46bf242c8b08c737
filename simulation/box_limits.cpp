#include "simulation/box_limits.h"

#include <algorithm>

#include "platform/numbers/checked_math.h"
#include "records/box_design.h"
#include "simulation/response_grid.h"

namespace tvx {

namespace {

float Square(float x) {
    return Fin(x * x);
}

// The closed chamber of a symmetric load stiffens the woofer by k = 1 + Vas/Vab2: its
// resonance and Q rise by sqrt k, its compliance (so its Vas and its excursion far below
// resonance) fall by k. The vented chamber then loads that woofer as a reflex box would.
ModelInputs WooferOnClosedChamber(ModelInputs in, float& k) {
    k = 1.0f + Div(in.Vas, in.Vab2);
    const float rootK = Sqrt(k);
    in.box = ModelBox::Reflex;
    in.Fs = Fin(in.Fs * rootK);
    in.Qt = Fin(in.Qt * rootK);
    in.Vas = Div(in.Vas, k);
    in.Vb = in.Vb1;
    in.Fb = in.Fc;
    in.Qb = SymmetricChamberQb;  // also before the first sweep sets it
    return in;
}

}  // namespace

float PowerOfVoltage(float volts, float Znom) {
    return Div(Square(volts), Znom);
}

LimitsModel PrepareLimits(const ModelInputs& in, float testPower, float velocityLimit) {
    LimitsModel m;
    float k = 1.0f;
    m.shape = PreparePower(in.box == ModelBox::Symmetric ? WooferOnClosedChamber(in, k) : in);
    // PerMax0 drives the cone to Xmax far below resonance in free air; excursion goes with
    // the voltage, so with the square root of the power.
    m.staticExcursion = Div(Fin(in.Xmax * Sqrt(Div(testPower, in.PerMax0))), k);
    m.testPower = testPower;
    m.Pe = in.Pe;
    m.Xmax = in.Xmax;
    m.twoPi = in.twoPi;
    m.B6On = in.box == ModelBox::Reflex ? in.B6On : 0;
    m.Faux = in.Faux;
    m.hasDuct = (in.box == ModelBox::Reflex || in.box == ModelBox::Symmetric) && in.VentArea > 0;
    m.hasRadiator = in.box == ModelBox::Radiator;
    m.radiatorXmax = in.RadXmax;
    if (m.hasDuct) m.conePerDuct = Div(in.Sd, in.VentArea);
    m.velocityLimit = velocityLimit;
    m.chain = PrepareChain(in.chain);
    return m;
}

namespace {

// The chain's gain d at the frequency: the cone and the air move d times as far, and each
// limit allows the power at the chain's input 1/d^2 times the woofer's.
PointLimits ThroughChain(PointLimits r, float d) {
    r.excursionMm = Fin(r.excursionMm * d);
    r.ductVelocity = Fin(r.ductVelocity * d);
    r.maxPowerXmax = PowerThroughChain(r.maxPowerXmax, d);
    r.maxPowerPe = PowerThroughChain(r.maxPowerPe, d);
    r.maxPowerVelocity = PowerThroughChain(r.maxPowerVelocity, d);
    r.radiatorExcursionMm = Fin(r.radiatorExcursionMm * d);
    r.maxPowerRadiatorXmax = PowerThroughChain(r.maxPowerRadiatorXmax, d);
    return r;
}

PointLimits BoxLimits(const LimitsModel& m, float f, float coilCurrent) {
    float drive = 1.0f;
    if (m.B6On == 1) drive = B6FilterGain(f, m.Faux);
    const float excursion = Fin(m.staticExcursion * RelativeExcursion(m.shape, f) * drive * coilCurrent);
    PointLimits r;
    r.excursionMm = Fin(excursion * 1000.0f);
    r.maxPowerXmax = Fin(m.testPower * Square(Div(m.Xmax, excursion)));
    // The filter's gain puts |H|^2 times the input's power into the coil.
    r.maxPowerPe = Div(m.Pe, Square(drive));
    if (m.hasDuct) {
        // The duct carries the cone's volume velocity divided by the vented load.
        const float coneVelocity = Fin(m.twoPi * f * excursion);
        r.ductVelocity = Div(Fin(coneVelocity * m.conePerDuct), VentedLoad(m.shape, f));
        r.maxPowerVelocity = Fin(m.testPower * Square(Div(m.velocityLimit, r.ductVelocity)));
    }
    if (m.hasRadiator) {
        const float radiator = Fin(m.staticExcursion * RadiatorRelativeExcursion(m.shape, f) * drive * coilCurrent);
        r.radiatorExcursionMm = Fin(radiator * 1000.0f);
        r.maxPowerRadiatorXmax = Fin(m.testPower * Square(Div(m.radiatorXmax, radiator)));
    }
    return r;
}

}  // namespace

PointLimits EvaluateLimits(const LimitsModel& m, float f, float coilCurrent) {
    return ThroughChain(BoxLimits(m, f, coilCurrent), DriveGain(m.chain, f));
}

float PeakDuctVelocity(ModelInputs in, float ventArea, float power) {
    in.VentArea = ventArea;
    const LimitsModel m = PrepareLimits(in, power, DefaultDuctVelocityLimit);
    float peak = 0;
    for (float x = GridStart; x <= GridEnd; x += GridStep)
        peak = std::max(peak, EvaluateLimits(m, GridFrequency(x)).ductVelocity);
    return peak;
}

}  // namespace tvx
