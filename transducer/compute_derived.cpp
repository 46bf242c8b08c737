// The quantities that follow from the current woofer's small-signal parameters.
// Called only through TransducerSummary, which every change of the woofer ends with.
#include "platform/numbers/checked_math.h"
#include "transducer/transducer.h"

namespace tvx {

namespace {
constexpr float AirDensity = 1.18f;  // kg/m^3
constexpr float ReferencePressure = 2e-5f;  // Pa
constexpr float ExcursionPowerFactor = 27.92f;  // (2 pi)^2 / sqrt 2, rounded as the program uses it

// 20 log10 of the pressure at 1 m, half space, for 1 W dissipated in `r` ohm.
float Sensitivity(const Program& p, float r, float bxl) {
    const TransducerParams& w = p.woofer;
    const float pressure =
        Fin(Div(Sqrt(r), Fin(r * w.Mms * p.state.twoPi * ReferencePressure)) * AirDensity * bxl * w.Sd);
    return Fin(20.0f * Ln(pressure)) / p.state.ln10;
}
}  // namespace

float EquivalentVolume(const ProgramState& s, float fs, float sd, float mass) {
    const float c = s.soundSpeed, pi = s.pi;
    return Fin(Div(Fin(c * c * sd * sd), Fin(fs * fs * pi * pi * mass * 4.0f)) * AirDensity);
}

float DesignQt(float qm, float qe) {
    return Fin(Div(qm, Fin(qm + qe)) * qe);
}

// Precondition: Qe holds the bare electrical Q (callers that recompute restore it from Qe0).
void ComputeDerived(Program& p) {
    TransducerParams& w = p.woofer;
    DerivedParams& d = p.derived;
    const float pi = p.state.pi;
    const float c = p.state.soundSpeed;

    d.Qe0 = w.Qe;
    w.Qe = Div(Fin((w.Ragg + w.Re) * d.Qe0), w.Re);
    w.Qt = DesignQt(w.Qm, w.Qe);
    d.ZmaxMinusRe = Fin(w.Zmax - w.Re);
    d.BxL = Sqrt(Div(Fin(p.state.twoPi * w.Fs * w.Mms * d.ZmaxMinusRe), w.Qm));
    d.Cms = Div(1.0f, Fin(pi * pi * w.Fs * w.Fs * w.Mms * 4.0f));
    const float fs3 = Fin(w.Fs * w.Fs * w.Fs);
    const float c3 = c * c * c;
    d.NoRef = Fin(Div(pi * pi * fs3, Fin(c3 * w.Qe)) * 4.0f * w.Vas);
    d.NoRef0 = Fin(Div(pi * pi * fs3, Fin(c3 * d.Qe0)) * 4.0f * w.Vas);
    d.Spl = Sensitivity(p, Fin(w.Re + w.Ragg), d.BxL);
    d.Spl0 = Sensitivity(p, w.Re, d.BxL);
    const float drive = Fin(w.Fs * w.Fs * (w.Ragg + w.Re) * w.Xmax * ExcursionPowerFactor * w.Mms);
    d.PerMax0 = Div(Fin(drive * drive), Fin(d.BxL * d.BxL * w.Znom));
}

}  // namespace tvx
