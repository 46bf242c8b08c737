// The box type dialog and the dispatcher to the design of the chosen type.
#include "enclosure/design_procedures.h"
#include "enclosure/enclosure.h"
#include "platform/cues.h"
#include "core/frame.h"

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
                               {6, 19, "...INVIO per annullare"},
                           });
        p.con.speaker.cue(cue::BoxDialogOpens);
        const int n = DigitOf(p.con.waitKey());
        if (n == 0 || n == p.box.BoxKind) {
            p.con.speaker.cue(cue::Refused);
            return false;
        }
        if (n <= 3) {
            p.box.BoxKind = static_cast<BoxKindCode>(n);
            return true;
        }
        p.con.speaker.cue(cue::Refused);
    }
}

}  // namespace

void ChooseBoxType(Program& p, KeepBoxFlag keepBox, TypeDialog dialog) {
    if (dialog == TypeDialog::Ask && !AskBoxType(p)) return;
    DesignBox(p, keepBox);
}

void DesignBox(Program& p, int keepBox) {
    switch (p.box.BoxKind) {
    case BassReflex: DesignBassReflex(p, keepBox); break;
    case ClosedBox: DesignClosedBox(p, keepBox); break;
    case SymmetricLoad: DesignSymmetricLoad(p, keepBox); break;
    default: break;
    }
}

}  // namespace tvx
