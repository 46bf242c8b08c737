#pragma once
// A woofer from a maker's data sheet instead of the keyboard: the values the sheet gives
// completed by the rules and relations of manual entry, taken in the order entry asks for
// them. No cross-check is made, as with entry's "nessun controllo"; where the sheet gives
// neither Zmax nor BxL, Zmax follows from the Qs; where it gives no Znom above Re, the standard
// nominal impedance above Re is taken (entry asks for one instead).
#include <string>

#include "core/program.h"

namespace tvx {

// SI units; 0 (or less) where the sheet gives no value, as an empty answer in entry.
struct DataSheet {
    std::string Name, Maker;
    float Fs = 0, Qm = 0, Qe = 0, Qt = 0, Mms = 0, Cms = 0, Sd = 0, De = 0, Vas = 0, Znom = 0, Xmax = 0,
          Re = 0, Zmax = 0, BxL = 0, Pe = 0;
};

struct SheetWoofer {
    TransducerParams woofer;  // the twelve numbers, Name and Maker; Verified and Notes empty
    std::string brokenRule;  // the first rule the sheet breaks, with its value; "" = none
    std::string note;  // a value the rules chose where the sheet gave none usable; "" = none
};

// Raises the numbered errors of the checked arithmetic on values beyond its reach.
SheetWoofer WooferFromDataSheet(const ProgramState& s, const DataSheet& sheet);

}  // namespace tvx
