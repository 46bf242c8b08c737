// The relations manual entry completes a woofer with; each result is held in single precision
// before the next step uses it.
#include "transducer/entry_rules.h"

#include "platform/numbers/checked_math.h"

namespace tvx {

// Solves 1/qt = 1/q + 1/x for x: q = 4 and qt = 0.8 give 4 / 3.2 * 0.8 = 1. Callers refuse qt >= q
// first, since equality would make the divisor zero.
float QFromTotal(float q, float qt) {
    return Fin(Div(q, q - qt) * qt);
}

float TotalQ(float qm, float qe) {
    return Div(1.0f, Div(1.0f, qm) + Div(1.0f, qe));
}

float MmsFromCms(const ProgramState& s, float fs, float cms) {
    return Div(1.0f, Fin(s.pi * s.pi * fs * fs * cms * 4.0f));
}

float SdFromDiameter(const ProgramState& s, float de) {
    return Fin(de * de * s.pi / 4.0f);
}

float BxLFromQe(const ProgramState& s, const TransducerParams& w) {
    return Sqrt(Div(Fin(s.twoPi * w.Fs * w.Mms * w.Re), w.Qe));
}

// Fed the result of BxLFromQe, this reduces to ZmaxFromQs.
float ZmaxFromBxL(const ProgramState& s, const TransducerParams& w, float bxl) {
    return Fin(Div(Fin(bxl * bxl), Fin(w.Mms * w.Fs * s.twoPi)) * w.Qm + w.Re);
}

float ZmaxFromQs(const TransducerParams& w) {
    return Fin(w.Re * (1.0f + Div(w.Qm, w.Qe)));
}

// An empty maker is not reserved; callers refuse it separately.
bool IsReservedMaker(std::string_view maker) {
    return !maker.empty() && maker.find_first_not_of('+') == std::string_view::npos;
}

float NominalImpedanceAbove(float re) {
    // The first match is the smallest only because the table ascends; re = 4 gives 8, not 4.
    for (const float z : rules::NominalImpedances)
        if (z > re) return z;
    return 0;
}

}  // namespace tvx
