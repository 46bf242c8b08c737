// The three ways of the intro menu: archive input, manual input, a stored box.
#include <string>

#include "archive/archive.h"
#include "enclosure/enclosure.h"
#include "platform/numbers/checked_math.h"
#include "shell/intro.h"
#include "shell/main_menu.h"
#include "transducer/transducer.h"

namespace tvx {

namespace {

Resume FromArchive(Program& p) {
    ArchiveProcedure(p, "");
    if (p.state.archiveAborted == 1) return Resume::Reinitialisation;
    TransducerSummary(p, SummaryMode::Show, "");
    return Resume::MainMenu;
}

Resume FromManualEntry(Program& p) {
    const std::string result = ManualEntry(p, StoreRecord);
    if (result == "Q") {
        QuitProgram(p);
        return Resume::Quit;
    }
    if (result == "R") return Resume::Reinitialisation;
    TransducerSummary(p, SummaryMode::Show, "");
    return Resume::MainMenu;
}

Resume FromStoredBox(Program& p) {
    LoadBox(p);
    if (p.state.keepBox != KeepBox) return Resume::Reinitialisation;
    const Resume resume = EvaluateStoredBox(p);
    if (resume == Resume::MainMenu) SizeMissingVents(p);
    return resume;
}

}  // namespace

// A stored box names its woofer; the woofer comes from the archive, gets the box's push-pull
// configuration again and the box is recomputed without dialogs.
Resume EvaluateStoredBox(Program& p) {
    ArchiveProcedure(p, p.woofer.Name, p.woofer.Maker);
    p.state.loadSought = {};
    if (p.state.archiveAborted == 1) return Resume::Reinitialisation;
    const std::string& label = p.state.pushPullLabel;
    if (!label.empty() && label != "B6") ApplyLoadedPushPull(p);
    TransducerSummary(p, SummaryMode::ComputeOnly, p.state.pushPullLabel);
    if (p.box.B6On != 0) {
        // The electrical filter of the B6 alignment follows the Qt of the woofer just read.
        p.box.CN = Pow(Div(0.299f, p.woofer.Qt), 2);
        p.box.Faux = Fin(1.02f * Sqrt(p.box.CN) * p.woofer.Fs);
    }
    ChooseBoxType(p, KeepBox, TypeDialog::Skip);
    return Resume::MainMenu;
}

Resume CarryOutIntroChoice(Program& p, int choice) {
    switch (choice) {
    case 1: return FromArchive(p);
    case 2: return FromManualEntry(p);
    case 3: return FromStoredBox(p);
    default: return Resume::MainMenu;
    }
}

}  // namespace tvx
