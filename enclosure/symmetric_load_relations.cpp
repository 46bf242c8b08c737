#include "enclosure/symmetric_load_relations.h"

#include <cmath>

#include "platform/numbers/checked_math.h"

namespace tvx {

float ClosedChamberStiffening(float Vas, float Vab2) {
    return 1.0f + Div(Vas, Vab2);
}

float ClosedChamberForTuning(float Vas, float Fs, float Fc) {
    return Div(Fin(Vas * Fin(Fs * Fs)), Fin(Fc * Fc) - Fin(Fs * Fs));
}

namespace {

float PassBandLevel(float f, float Fc, float AlfaT, float Qc, float ln10) {
    const float a = std::fabs(Div(Div(f, Fc) - Div(Fc, f), Sqrt(AlfaT)));
    const float detune = a - Div(1.0f, a);
    const float root = Sqrt(Div(1.0f, Fin(AlfaT * Fin(Qc * Qc))) + Fin(detune * detune));
    return Fin(20.0f * Log10(Div(1.0f, Fin(root * AlfaT * a)), ln10));
}

}  // namespace

void ComputePassBand(BoxDesign& b, float ln10) {
    b.Qb = SymmetricChamberQb;
    const float rootAlfaT = Sqrt(b.AlfaT);
    b.q = Fin(rootAlfaT * b.Qc);
    const float spread = rootAlfaT + Sqrt(b.AlfaT + 4.0f);
    const float Fl = Div(2.0f * b.Fc, spread);
    const float Fh = Div(Fin(spread * b.Fc), 2.0f);
    b.LogFl = Log10(Fl, ln10);
    b.LogFh = Log10(Fh, ln10);
    b.LevFl = PassBandLevel(Fl, b.Fc, b.AlfaT, b.Qc, ln10);
    b.LevFh = PassBandLevel(Fh, b.Fc, b.AlfaT, b.Qc, ln10);
}

}  // namespace tvx
