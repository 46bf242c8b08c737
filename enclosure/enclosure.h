#pragma once
// Box design: the type dialog, the three design procedures, the commit step, vents, box files.
#include <string>

#include "core/program.h"

namespace tvx {

// Whether ChooseBoxType asks for the type first or designs the type already in BoxKind.
enum class TypeDialog { Ask, Skip };
// keepBox KeepBox recomputes the box in memory without dialogs (a new woofer, a loaded box).
// A dialog left without a commit leaves the box as it was last committed.
void ChooseBoxType(Program& p, KeepBoxFlag keepBox, TypeDialog dialog);
// True when the design reached the commit step.
bool DesignBox(Program& p, int keepBox);
// Ends every design: records the type, sizes the vents when a vented box moved noticeably or
// changed type (a keep-box run fits the kept ducts to the box instead), and evaluates the box
// unless neither it nor the woofer changed since the last evaluation.
void CommitDesign(Program& p, int keepBox);
// The busy box and the response sweep of the design in memory, its chain taken into the snapshot.
void EvaluateDesign(Program& p);
// Main-menu key F: the chain before the woofer and the room, in the right-hand panel.
void SignalChainPanel(Program& p);
// Vent calculation on copies of the volume and tuning (main-menu key T and the commit step).
void VentCalc(Program& p, float vb, float fb);
// After an interactive keep-box run: a vented box whose ducts it had to drop (no usable length
// fits them any more) gets the vent screen, with no notice of its own. The export, which runs
// no dialogs, does not call it.
void SizeMissingVents(Program& p);
void StoreBox(Program& p);  // main-menu key 5
// Intro way 3: choose and read a box file; sets p.state.keepBox = 1 when a box was loaded,
// BoxKind, the box numbers, Name, Ragg, pushPullLabel, B6On, boxFileName and boxFileDate.
void LoadBox(Program& p);
// What LoadBox does once the name is chosen: reads box file `typed` of \HFX\SPEAKERS into
// memory, found by the rule the store uses.
void ReadBoxFile(Program& p, const std::string& typed);

}  // namespace tvx
