#pragma once
// Operations on the current woofer.
#include <string>
#include <string_view>

#include "core/program.h"

namespace tvx {

void ComputeDerived(Program& p);
// The Qt every design, summary and report uses: always Qm Qe / (Qm + Qe), whatever Qt a woofer
// was given.
float DesignQt(float qm, float qe);
// Vas of a suspension of moving mass `mass` on a diaphragm of area `sd` resonating at `fs`:
// c^2 Sd^2 / (Fs^2 pi^2 mass 4) times the air density. The same relation gives Mms from Vas.
float EquivalentVolume(const ProgramState& s, float fs, float sd, float mass);
enum class SummaryMode { Show, ComputeOnly };
// Recomputes the derived quantities and, in Show mode, shows the summary table. `label` is the
// push-pull label shown after the name (or "").
void TransducerSummary(Program& p, SummaryMode mode, const std::string& label);
// Stores the woofer in memory in the archive: 0 stored, 1 cancelled by the user.
using StoreRoutine = int (*)(Program& p);
// Manual entry, storing through `store`; returns "Q" (leave the program), "R" (back to the
// intro menu) or "" / "E".
std::string ManualEntry(Program& p, StoreRoutine store);
float AskTolerance(Program& p);  // 0.05, 0.1, 0.2, 0 or 99 (cancel)
float AskAddedResistance(Program& p);  // the new value; never changes Ragg itself
// Main-menu key P; true when a configuration was applied or undone (the woofer changed).
bool PushPullDialog(Program& p);
void ApplyLoadedPushPull(Program& p);  // re-apply the label read from a box file
// What the push-pull configuration of `label` does to the voice coil's electrical values (Re,
// Znom, an inductance): 1 for a single woofer.
float PushPullImpedanceFactor(std::string_view label);

}  // namespace tvx
