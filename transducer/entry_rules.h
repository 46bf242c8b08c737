#pragma once
// The limits a woofer's data keep to and the relations that complete them, as manual entry
// applies them field by field. Every other way a woofer comes in (a maker's data sheet read
// from a file) goes through these same ones.
#include <cstddef>
#include <limits>
#include <string_view>

#include "core/program.h"

namespace tvx {

// A value that must lie above 0 and not above `upper`.
struct RangeRule {
    const char* text;  // the rule as a refusal without a screen names it
    float upper = std::numeric_limits<float>::infinity();
    bool holds(float x) const { return x > 0 && x <= upper; }
};

namespace rules {
constexpr RangeRule Fs{"Fs > 0 Hz"};
constexpr RangeRule Sd{"0 < Sd <= 0.5 m^2", 0.5f};
constexpr RangeRule Znom{"0 < Znom <= 16 Ohm", 16};
// Long-throw subwoofers reach some 30 mm; the entry mask ".#### m" holds 60 mm.
constexpr RangeRule Xmax{"0 < Xmax <= 0.06 m", 0.06f};
constexpr RangeRule Pe{"Pe > 0 W"};
// kg, not reached: the entry mask ".#### Kg" holds less. A given Mms of 0 passes, Mms then
// follows from Vas and keeps to the same limit.
constexpr float MmsLimit = 1.0f;
constexpr const char* Mms = "Mms < 1 kg";
// The nominal impedance a woofer takes when its data give none above Re: the smallest of the
// standard values above Re.
constexpr float NominalImpedances[] = {2, 4, 8, 16};
constexpr const char* NominalImpedance = "nominal impedance: the smallest of 2, 4, 8, 16 Ohm above Re";
constexpr std::size_t MaxTextLength = 16;  // Name and Maker, in characters
constexpr std::size_t MaxNotesLength = 42;
// A maker made only of "+" is the archive's mark of a deleted record: no woofer may have one.
constexpr const char* ReservedMaker = "maker not made only of \"+\", the archive's mark of a deleted record";
}  // namespace rules

bool IsReservedMaker(std::string_view maker);

// The third Q from one of Qm, Qe and the total Qt (Qe from Qm and Qt, or Qm from Qe and Qt);
// only meaningful when qt < q.
float QFromTotal(float q, float qt);
float TotalQ(float qm, float qe);
// Mms of a suspension of compliance `cms` resonating at `fs`.
float MmsFromCms(const ProgramState& s, float fs, float cms);
float SdFromDiameter(const ProgramState& s, float de);
// BxL that the electrical Q implies, and Zmax that a BxL implies (Fs, Mms, Re, Qm or Qe known).
float BxLFromQe(const ProgramState& s, const TransducerParams& w);
float ZmaxFromBxL(const ProgramState& s, const TransducerParams& w, float bxl);
// Zmax that Qm and Qe imply: Re (1 + Qm / Qe), the same model as the BxL relations.
float ZmaxFromQs(const TransducerParams& w);
// The smallest of rules::NominalImpedances above `re`; 0 when Re is not below the largest.
float NominalImpedanceAbove(float re);

}  // namespace tvx
