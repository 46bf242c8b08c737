#pragma once
// The reinitialisation point: the resets of every new pass of the intro loop, the intro screen
// and the three ways of bringing data into memory.
#include "core/program.h"
#include "core/resume.h"

namespace tvx {

// Closes the open channels and forgets the woofer identity, the box and the run's flags. The
// numeric woofer values, the push-pull originals, the box file date, the response table and
// the notepad stay as they are (unreachable until a woofer is loaded again).
void Reinitialise(Program& p);

// Draws the intro screen and waits for one key; returns the number the key reads as (a digit
// key its digit, any other key 0), after the low cue when it is not 1, 2 or 3.
int ShowIntroMenu(Program& p);

// Carries out intro choice `choice`: archive input, manual input or a stored box. Returns the
// main menu, another pass of the intro loop, or the quit path (manual entry answered "Q").
Resume CarryOutIntroChoice(Program& p, int choice);

// The rest of intro way 3 once a box file is in memory: its woofer from the archive, the
// push-pull configuration again, the box recomputed without dialogs. Returns the main menu, or
// another pass of the intro loop when the archive was left without a woofer.
Resume EvaluateStoredBox(Program& p);

}  // namespace tvx
