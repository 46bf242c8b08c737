// The symmetric-load design: five pairs of given quantities define the two chambers.
#include <array>

#include "core/frame.h"
#include "enclosure/design_procedures.h"
#include "enclosure/enclosure.h"
#include "enclosure/numeric_entry.h"
#include "enclosure/symmetric_load_relations.h"
#include "platform/numbers/checked_math.h"
#include "platform/screen/colours.h"
#include "platform/screen/text.h"
#include "platform/sound/cues.h"

namespace tvx {

namespace {

struct WayField {
    std::string_view text;
    std::string_view mask;
    float BoxDesign::*field;
};
struct Way {
    WayField first, second;
};

const std::array<Way, 5> Ways{{
    {{"Vol. cassa chiusa (m^3) = ", ".#### ", &BoxDesign::Vab2},
     {"Rapp. di cedev.  Alfat  = ", "#.##", &BoxDesign::AlfaT}},
    {{"Vol. cassa chiusa (m^3) = ", ".#### ", &BoxDesign::Vab2},
     {"Vol. cassa reflex (m^3) = ", ".#### ", &BoxDesign::Vb1}},
    {{"Vol. cassa reflex (m^3) = ", ".#### ", &BoxDesign::Vb1},
     {"rapp. di cedev.  Alfat  = ", "#.##  ", &BoxDesign::AlfaT}},
    {{"Vol. cassa reflex (m^3) = ", ".#### ", &BoxDesign::Vb1},
     {"Freq.  di accordo (Hz)  = ", "###.# ", &BoxDesign::Fc}},
    {{"Rapp. di cedev.  Alfat  = ", "#.###  ", &BoxDesign::AlfaT},
     {"Fattore  di merito  q   = ", "#.##   ", &BoxDesign::q}},
}};

std::string Title(const Program& p) {
    return p.woofer.Name + " in : C. SIMMETRICO";
}

void DrawSymmetricMenu(Program& p) {
    DrawTitlePage(p);
    DrawPanel(p);
    p.con.setColour(colour::Cyan);
    PrintPanelTitle(p, 6, Title(p));
    p.con.setColour(colour::White);
    PrintPanelLines(p, {
                           {4, 8, "Elaborazione a partire da :"},
                           {4, 10, "1)....Vab2  e Alfat"},
                           {4, 12, "2)....Vab2  e Vb1"},
                           {4, 14, "3)....Vb1   e Alfat"},
                           {4, 16, "4)....Vb1   e Fb"},
                           {4, 18, "5)....Alfat e q"},
                           {4, 20, "......INVIO per annullare"},
                       });
}

// Data that would give a closed chamber of negative volume.
void ShowFcBelowFs(Program& p) {
    ShowDesignNotice(p, 6, Title(p),
                     {{4, 10, "Per effetto dei dati immessi"},
                      {4, 12, "si determina  la  condizione"},
                      {7, 14, "illegale di Fc < Fs !!"}});
}

// The tuning of way 4 must lie above Fs, typed or kept: a tuning left by another design (a
// reflex Fb, a refused way 5) may not.
DesignOutcome EnterTuning(Program& p, const EntryPrompt& prompt) {
    const float x = ReadEntryCandidate(p, prompt, p.box.Fc);
    if (x <= 0 && !KeepOrAbandon(p, p.box.Fc)) return DesignOutcome::Restart;
    const float tuning = x > 0 ? x : p.box.Fc;
    if (tuning <= p.woofer.Fs) {
        ShowFcBelowFs(p);
        return DesignOutcome::Restart;
    }
    p.box.Fc = tuning;
    EchoEntry(p, prompt, p.box.Fc);
    return DesignOutcome::Commit;
}

DesignOutcome AskWayValues(Program& p, int way) {
    const int c = p.state.panelColumn;
    const Way& w = Ways[way - 1];
    for (int row = 8; row <= 20; row += 2) p.con.printAt(row, c + 1, Spaces(34));
    p.con.speaker.tone(800, 4);
    if (!EnterPositiveValue(p, {13, c + 2, w.first.text, c + 28, w.first.mask}, p.box.*w.first.field))
        return DesignOutcome::Restart;
    p.con.speaker.tone(800, 4);
    const EntryPrompt second{16, c + 2, w.second.text, c + 28, w.second.mask};
    if (way == 4) {
        if (EnterTuning(p, second) == DesignOutcome::Restart) return DesignOutcome::Restart;
    } else if (!EnterPositiveValue(p, second, p.box.*w.second.field)) {
        return DesignOutcome::Restart;
    }
    return DesignOutcome::Commit;
}

// Ways 1 to 3: Qc and the common tuning from the closed chamber. False: Fc < Fs.
bool TuneToClosedChamber(Program& p, float k) {
    const float rootK = Sqrt(k);
    p.box.Qc = Fin(p.woofer.Qt * rootK);
    const float Fc = Fin(p.woofer.Fs * rootK);
    if (Fc < p.woofer.Fs) return false;
    p.box.Fc = Fc;
    return true;
}

// The rest of the box from the two typed values. False: Fc < Fs.
bool DeriveChambers(Program& p, int way) {
    BoxDesign& b = p.box;
    const float Fs = p.woofer.Fs, Qt = p.woofer.Qt, Vas = p.woofer.Vas;
    switch (way) {
    case 1: {
        const float k = ClosedChamberStiffening(Vas, b.Vab2);
        if (!TuneToClosedChamber(p, k)) return false;
        b.Vb1 = Div(Vas, Fin(b.AlfaT * k));
        return true;
    }
    case 2: {
        const float k = ClosedChamberStiffening(Vas, b.Vab2);
        b.AlfaT = Div(Vas, Fin(b.Vb1 * k));
        return TuneToClosedChamber(p, k);
    }
    case 3:
        b.Vab2 = Div(Vas, Div(Vas, Fin(b.AlfaT * b.Vb1)) - 1.0f);
        return TuneToClosedChamber(p, ClosedChamberStiffening(Vas, b.Vab2));
    case 4: {
        b.Vab2 = ClosedChamberForTuning(Vas, Fs, b.Fc);
        const float k = ClosedChamberStiffening(Vas, b.Vab2);
        b.AlfaT = Div(Vas, Fin(b.Vb1 * k));
        b.Qc = Fin(Qt * Sqrt(k));
        return true;
    }
    default: {
        b.Fc = Div(Fs, Fin(Qt * Sqrt(Div(b.AlfaT, Fin(b.q * b.q)))));
        if (b.Fc <= Fs) return false;
        b.Vab2 = ClosedChamberForTuning(Vas, Fs, b.Fc);
        const float k = ClosedChamberStiffening(Vas, b.Vab2);
        b.Vb1 = Div(Vas, Fin(b.AlfaT * k));
        b.Qc = Fin(Qt * Sqrt(k));
        return true;
    }
    }
}

// The chambers and the tuning that follow from the two typed values, each that was not typed,
// below them while the panel waits for a key.
void ShowDerivedChambers(Program& p, int way) {
    const Way& w = Ways[way - 1];
    const WayField derived[] = {{"Vol. cassa chiusa (m^3) = ", ".####", &BoxDesign::Vab2},
                                {"Vol. cassa reflex (m^3) = ", ".####", &BoxDesign::Vb1},
                                {"Freq.  di accordo (Hz)  = ", "###.#", &BoxDesign::Fc}};
    const int c = p.state.panelColumn;
    int row = 18;
    for (const WayField& d : derived)
        if (d.field != w.first.field && d.field != w.second.field)
            ShowFollowingValue(p, {row++, c + 2, d.text, c + 28, d.mask}, p.box.*d.field);
}

DesignOutcome RunWay(Program& p, int way) {
    if (AskWayValues(p, way) == DesignOutcome::Restart) return DesignOutcome::Restart;
    const bool derived = DeriveChambers(p, way);
    if (derived) ShowDerivedChambers(p, way);
    p.con.waitKey();
    if (!derived) {
        ShowFcBelowFs(p);
        return DesignOutcome::Restart;
    }
    return DesignOutcome::Commit;
}

DesignOutcome ReadSymmetricChoice(Program& p) {
    for (;;) {
        const std::string key = p.con.waitKey();
        if (key.size() == 1 && key[0] >= '1' && key[0] <= '5') return RunWay(p, key[0] - '0');
        p.con.speaker.cue(cue::Refused);
        if (key == "\r") return DesignOutcome::Cancel;
    }
}

// The chambers stay; the tuning, Qc and AlfaT follow the woofer.
void RecomputeForWoofer(Program& p) {
    BoxDesign& b = p.box;
    const float k = ClosedChamberStiffening(p.woofer.Vas, b.Vab2);
    const float rootK = Sqrt(k);
    b.AlfaT = Div(p.woofer.Vas, Fin(b.Vb1 * k));
    b.Qc = Fin(p.woofer.Qt * rootK);
    b.Fc = Fin(p.woofer.Fs * rootK);
}

}  // namespace

bool DesignSymmetricLoad(Program& p, int keepBox) {
    if (keepBox == KeepBox) {
        RecomputeForWoofer(p);
    } else if (!RunDesignMenu(p, DrawSymmetricMenu, ReadSymmetricChoice)) {
        return false;
    }
    CommitDesign(p, keepBox);
    return true;
}

}  // namespace tvx
