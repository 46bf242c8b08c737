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
constexpr RangeRule Xmax{"0 < Xmax <= 0.02 m", 0.02f};
constexpr RangeRule Pe{"Pe > 0 W"};
constexpr float MaxMms = 0.5f;  // kg; 0 passes, Mms then follows from Vas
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

}  // namespace tvx
