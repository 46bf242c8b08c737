#pragma once
// The decisions of the commit step, per box type, apart from its screens: which type text and
// copies a design gets, when a vented box moved enough to need new vents, when nothing changed
// since the last evaluation, and what the snapshot of an evaluation holds.
#include "core/program.h"

namespace tvx {

// |value - last| strictly above / strictly below `tolerance` times the current value.
bool MovedBeyond(float value, float last, float tolerance);
bool WithinTolerance(float value, float last, float tolerance);

// Sets boxTypeText for the current BoxKind and the fields that type copies.
void RecordBoxType(Program& p);
// A bass reflex or symmetric load with no ducts in memory (a keep-box run dropped them).
bool VentedWithoutDucts(const Program& p);
// Bass reflex: Fb moved by more than 1 % or Vb by more than 5 %; symmetric load: the same for
// Fc and Vb1; closed box: never. A vented box of another type than the one last evaluated, or
// one without ducts, always needs them: the ducts in memory were sized for that other box.
bool VentsNeedResizing(const Program& p);
// A keep-box run keeps the ducts (their total area) while the tuning they serve may follow the
// woofer: their length is found again for the box as it is now, and ducts that no usable
// length fits are forgotten, to be sized again with the vent calculation.
void RetuneKeptVents(Program& p);
// Forgets the vents and the volume and tuning of the snapshot, so the moved design is
// evaluated whatever else it shares with the last one.
void ForgetVents(Program& p);
bool DesignUnchanged(const Program& p);
// The snapshot of the woofer and the box; the chain's is taken where the design is evaluated.
void TakeSnapshot(Program& p);

}  // namespace tvx
