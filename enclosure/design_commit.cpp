// The step that ends every design: type, vents, no-change test, snapshot, busy box and the
// evaluation of the box.
#include "core/frame.h"
#include "enclosure/commit_rules.h"
#include "enclosure/design_procedures.h"
#include "enclosure/enclosure.h"
#include "enclosure/symmetric_load_relations.h"
#include "platform/numbers/checked_math.h"
#include "platform/screen/colours.h"
#include "simulation/simulation.h"

namespace tvx {

namespace {

void ShowNoChange(Program& p) {
    ShowDesignNotice(p, 8, p.woofer.Name + " in " + p.state.boxTypeText,
                     {{3, 12, "Non è stata  effettuata alcuna"}, {5, 14, "modifica al box in esame !"}});
}

}  // namespace

void EvaluateDesign(Program& p) {
    p.box.LastChain = p.box.Chain;
    ShowBusyBox(p);
    p.con.setColour(colour::LightRed);
    p.con.printAt(6, p.state.panelColumn + 6, "Running : .");
    if (p.box.BoxKind == SymmetricLoad) ComputePassBand(p.box, p.state.ln10);
    ResponseSweep(p);
    p.con.setColour(colour::White);
}

void CommitDesign(Program& p, int keepBox) {
    RecordBoxType(p);
    if (keepBox == KeepBox) RetuneKeptVents(p);
    if (keepBox == DesignAnew && VentsNeedResizing(p)) {
        ForgetVents(p);
        VentCalc(p, p.box.Vb, p.box.Fb);
    }
    if (DesignUnchanged(p)) {
        ShowNoChange(p);
        return;
    }
    TakeSnapshot(p);
    if (p.box.BoxKind == ClosedBox) p.box.Fc = Div(Fin(p.box.Qtc * p.woofer.Fs), p.woofer.Qt);
    EvaluateDesign(p);
}

}  // namespace tvx
