// The box type dialog and the dispatcher to the design of the chosen type.
#include "core/frame.h"
#include "enclosure/design_procedures.h"
#include "enclosure/enclosure.h"
#include "platform/errors/numbered_error.h"
#include "platform/sound/cues.h"

namespace tvx {

namespace {

// The digit's value for a digit key, 0 for any other key (ENTER and extended keys included).
int DigitOf(const std::string& key) {
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') return key[0] - '0';
    return 0;
}

// False when the dialog was left without a new type.
bool AskBoxType(Program& p) {
    for (;;) {
        DrawPanel(p);
        PrintPanelLines(p, {
                               {3, 8, "****  OPZIONE  SCELTA BOX  ****"},
                               {6, 11, "1).... BASS REFLEX"},
                               {6, 13, "2).... BOX CHIUSO"},
                               {6, 15, "3).... CARICO SIMMETRICO"},
                               {6, 17, "4).... RADIATORE PASSIVO"},
                               {6, 19, "...INVIO per annullare"},
                           });
        p.con.speaker.cue(cue::BoxDialogOpens);
        const int n = DigitOf(p.con.waitKey());
        if (n == 0 || n == p.box.BoxKind) {
            p.con.speaker.cue(cue::Refused);
            return false;
        }
        if (n <= 4) {
            p.box.BoxKind = static_cast<BoxKindCode>(n);
            return true;
        }
        p.con.speaker.cue(cue::Refused);
    }
}

}  // namespace

// What the dialogs type goes into the box record as they go, so that a prompt can start again
// from it; a dialog left without a commit, or ended by a numbered error, puts back the box as
// it was last committed, type included.
void ChooseBoxType(Program& p, KeepBoxFlag keepBox, TypeDialog dialog) {
    const BoxDesign committed = p.box;
    try {
        if (dialog == TypeDialog::Ask && !AskBoxType(p)) return;
        if (!DesignBox(p, keepBox)) p.box = committed;
    } catch (const NumberedError&) {
        p.box = committed;
        throw;
    }
}

bool DesignBox(Program& p, int keepBox) {
    switch (p.box.BoxKind) {
    case BassReflex: return DesignBassReflex(p, keepBox);
    case ClosedBox: return DesignClosedBox(p, keepBox);
    case SymmetricLoad: return DesignSymmetricLoad(p, keepBox);
    case PassiveRadiator: return DesignPassiveRadiator(p, keepBox);
    default: return false;
    }
}

}  // namespace tvx
