#include "simulation/passive_radiator.h"

#include "platform/numbers/checked_math.h"
#include "simulation/response_model.h"

namespace tvx {

namespace {

float Square(float x) {
    return Fin(x * x);
}

}  // namespace

float RadiatorCompliance(const RadiatorData& r, float soundSpeed) {
    return Div(r.Vas, Fin(AirDensity * Square(soundSpeed) * Square(r.Sd)));
}

float RadiatorMassOfVas(const RadiatorData& r, float soundSpeed, float twoPi) {
    return Div(1.0f, Fin(Square(Fin(twoPi * r.Fs)) * RadiatorCompliance(r, soundSpeed)));
}

float RadiatorVasOfMass(const RadiatorData& r, float soundSpeed, float twoPi) {
    const float compliance = Div(1.0f, Fin(Square(Fin(twoPi * r.Fs)) * r.Mms));
    return Fin(compliance * AirDensity * Square(soundSpeed) * Square(r.Sd));
}

float RadiatorResistance(const RadiatorData& r, float twoPi) {
    return Div(Fin(twoPi * r.Fs * r.Mms), r.Qms);
}

// The whole moving mass M resonates with the suspension at fN: M = 1 / ((2·pi·fN)^2 · Cms).
RadiatorTuning TuneRadiators(const RadiatorData& r, float Vb, float Fb, float soundSpeed, float twoPi) {
    RadiatorTuning t;
    t.Fn = Div(Fb, Sqrt(1.0f + Div(Fin(r.Count * r.Vas), Vb)));
    const float mass = Div(1.0f, Fin(Square(Fin(twoPi * t.Fn)) * RadiatorCompliance(r, soundSpeed)));
    t.addedMass = Fin(mass - r.Mms);
    return t;
}

}  // namespace tvx
