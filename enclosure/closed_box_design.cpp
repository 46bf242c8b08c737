// The closed-box design: the box follows from its net volume Vb or from the total Q Qtc.
#include "core/frame.h"
#include "enclosure/design_procedures.h"
#include "enclosure/enclosure.h"
#include "enclosure/numeric_entry.h"
#include "platform/numbers/checked_math.h"
#include "platform/screen/colours.h"
#include "platform/screen/text.h"
#include "platform/sound/cues.h"

namespace tvx {

namespace {

float QtcOfVolume(float Qt, float Vas, float Vb) {
    return Fin(Qt * Sqrt(Div(Vas, Vb) + 1.0f));
}

float VolumeOfQtc(float Qt, float Vas, float Qtc) {
    const float ratio = Div(Qtc, Qt);
    return Div(Vas, Fin(ratio * ratio) - 1.0f);
}

void DrawClosedBoxMenu(Program& p) {
    DrawPanel(p);
    p.con.setColour(colour::Cyan);
    PrintPanelTitle(p, 8, p.woofer.Name + " in : BOX CHIUSO");
    p.con.setColour(colour::White);
    PrintPanelLines(p, {
                           {5, 10, "Elaborazione a partire  da :"},
                           {7, 13, "1) Vb           2) Qtc"},
                           {7, 20, "...INVIO per annullare"},
                       });
}

// A closed box can only raise the woofer's Q.
void ShowIllegalQtc(Program& p) {
    DrawPanel(p);
    p.con.speaker.cue(cue::Refused);
    p.con.setColour(colour::LightRed);
    PrintPanelLines(p, {
                           {4, 10, "ATTENZIONE  Qtc ILLEGALE !!!"},
                           {4, 13, "(non è ammissibile Qtc < Qt)"},
                           {3, 19, "premi un tasto  per proseguire"},
                       });
    WaitAnyKey(p);
    p.con.setColour(colour::White);
}

DesignOutcome ByVolume(Program& p) {
    const int c = p.state.panelColumn;
    p.con.speaker.tone(800, 4);
    if (!EnterPositiveValue(p, {17, c + 10, "Vb (m^3) = ", c + 21, "#.####"}, p.box.Vb))
        return DesignOutcome::Restart;
    p.box.Qtc = QtcOfVolume(p.woofer.Qt, p.woofer.Vas, p.box.Vb);
    ShowFollowingValue(p, {19, c + 13, "Qtc = ", c + 19, "##.##"}, p.box.Qtc);
    p.con.waitKey();
    return DesignOutcome::Commit;
}

DesignOutcome ByQ(Program& p) {
    const int c = p.state.panelColumn;
    const float Qt = p.woofer.Qt;
    p.con.speaker.tone(800, 4);
    const EntryPrompt prompt{17, c + 13, "Qtc = ", c + 19, "##.#"};
    const float x = ReadEntryCandidate(p, prompt, p.box.Qtc);
    if (x > 0 && x < Qt) {
        ShowIllegalQtc(p);
        return DesignOutcome::Restart;
    }
    if (x > Qt) {
        p.box.Qtc = x;
    } else if (!KeepOrAbandon(p, p.box.Qtc)) {  // not positive, or exactly Qt
        return DesignOutcome::Restart;
    } else if (p.box.Qtc <= Qt) {  // kept from a woofer of lower Q: no box would give it
        ShowIllegalQtc(p);
        return DesignOutcome::Restart;
    }
    EchoEntry(p, prompt, p.box.Qtc);
    p.box.Vb = VolumeOfQtc(Qt, p.woofer.Vas, p.box.Qtc);
    ShowFollowingValue(p, {19, c + 10, "Vb (m^3) = ", c + 21, "#.####"}, p.box.Vb);
    p.con.waitKey();
    return DesignOutcome::Commit;
}

DesignOutcome ReadClosedBoxChoice(Program& p) {
    for (;;) {
        const std::string key = UpperCase(p.con.waitKey());
        if (key == "1") return ByVolume(p);
        if (key == "2") return ByQ(p);
        p.con.speaker.cue(cue::Refused);
        if (key == "\r") return DesignOutcome::Cancel;
    }
}

}  // namespace

bool DesignClosedBox(Program& p, int keepBox) {
    if (keepBox == KeepBox) {
        p.box.Qtc = QtcOfVolume(p.woofer.Qt, p.woofer.Vas, p.box.Vb);
    } else {
        DrawTitlePage(p);
        if (!RunDesignMenu(p, DrawClosedBoxMenu, ReadClosedBoxChoice)) return false;
    }
    CommitDesign(p, keepBox);
    return true;
}

}  // namespace tvx
