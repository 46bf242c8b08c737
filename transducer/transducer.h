#pragma once
// Operations on the current woofer.
#include <string>

#include "shell/program.h"

namespace tvx {

void ComputeDerived(Program& p);
// mode 0: recompute and show the summary table; mode 1: recompute only. `label` is the
// push-pull label shown after the name (or "").
void TransducerSummary(Program& p, int mode, const std::string& label);
// Manual entry; returns "Q" (leave the program), "R" (back to the intro menu) or "" / "E".
std::string ManualEntry(Program& p);
float AskTolerance(Program& p);             // 0.05, 0.1, 0.2, 0 or 99 (cancel)
float AskAddedResistance(Program& p);       // the new value; never changes Ragg itself
void PushPullDialog(Program& p);            // main-menu key P
void ApplyLoadedPushPull(Program& p);       // re-apply the label read from a box file

}  // namespace tvx
