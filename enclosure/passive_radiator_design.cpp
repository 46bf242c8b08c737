// The passive-radiator design: the radiators' data in the panel, then the box's volume and
// tuning, typed in or taken from the reflex's alignment table, and the added mass that each
// radiator needs for that tuning.
#include <cmath>
#include <limits>

#include "core/frame.h"
#include "enclosure/design_procedures.h"
#include "enclosure/enclosure.h"
#include "enclosure/numeric_entry.h"
#include "enclosure/reflex_alignments.h"
#include "platform/numbers/checked_math.h"
#include "platform/screen/colours.h"
#include "platform/sound/cues.h"
#include "platform/screen/text.h"
#include "simulation/passive_radiator.h"

namespace tvx {

namespace {

using namespace radiator_rules;

std::string Title(const Program& p) {
    return p.woofer.Name + " in : " + std::string(box_type_text::Radiator);
}

void DrawPanelTitle(Program& p, std::string_view heading) {
    DrawTitlePage(p);
    DrawPanel(p);
    p.con.setColour(colour::Cyan);
    PrintPanelTitle(p, 8, Title(p));
    PrintPanelTitle(p, 10, heading);
    p.con.setColour(colour::White);
}

// The value typed at a prompt where an empty line means "not given": true when one was.
bool EnterOptionalValue(Program& p, const EntryPrompt& prompt, float& field) {
    const float candidate = ReadEntryCandidate(p, prompt, field);
    const bool given = candidate > 0;
    if (given) field = candidate;
    return given;
}

// A field within its limit (true); past it the cue and the dialog starts again.
bool WithinLimit(Program& p, float value, float limit) {
    if (value <= limit) return true;
    p.con.speaker.cue(cue::Refused);
    return false;
}

// Vas or the moving mass, the other derived from it; both given must agree.
DesignOutcome EnterVasOrMass(Program& p, int c) {
    RadiatorData& r = p.box.Radiator;
    const EntryPrompt vas{16, c + 9, "Vas (m^3) = ", c + 21, "#.#### "};
    const EntryPrompt mass{17, c + 9, "Mms (Kg)  = ", c + 21, ".#### "};
    const bool vasGiven = EnterOptionalValue(p, vas, r.Vas);
    p.con.speaker.tone(800, 4);
    const bool massGiven = EnterOptionalValue(p, mass, r.Mms);
    if (r.Vas <= 0 && r.Mms <= 0) {
        p.con.speaker.cue(cue::Refused);
        return DesignOutcome::Restart;
    }
    const float speed = p.state.soundSpeed, twoPi = p.state.twoPi;
    if (vasGiven && massGiven) {
        if (Fin(std::fabs(r.Vas - RadiatorVasOfMass(r, speed, twoPi))) > Fin(r.Vas * CrossCheck)) {
            r.Vas = r.Mms = 0;  // neither is kept for the next try
            p.con.speaker.cue(cue::Refused);
            return DesignOutcome::Restart;
        }
    } else if (massGiven || r.Vas <= 0) {
        r.Vas = RadiatorVasOfMass(r, speed, twoPi);
    } else {  // Vas given, or kept: the mass follows it (and Fs and Sd as they are now)
        r.Mms = RadiatorMassOfVas(r, speed, twoPi);
    }
    if (r.Mms >= MaxMovingMass) {
        p.con.speaker.cue(cue::Refused);
        return DesignOutcome::Restart;
    }
    EchoEntry(p, vas, r.Vas);
    EchoEntry(p, mass, r.Mms);
    return DesignOutcome::Commit;
}

// 1 to 4 radiators; an empty line keeps the count there is.
DesignOutcome EnterCount(Program& p, int c) {
    const EntryPrompt prompt{18, c + 9, "N. radiat.= ", c + 21, "#"};
    float count = p.box.Radiator.Count;
    const float candidate = ReadEntryCandidate(p, prompt, count);
    if (candidate <= 0) {
        if (!KeepOrAbandon(p, count)) return DesignOutcome::Cancel;
    } else if (candidate != std::floor(candidate) || candidate > MaxCount) {
        p.con.speaker.cue(cue::Refused);
        return DesignOutcome::Restart;
    } else {
        count = candidate;
    }
    p.box.Radiator.Count = static_cast<int16_t>(count);
    EchoEntry(p, prompt, count);
    return DesignOutcome::Commit;
}

// The radiator's data sheet. An entry left empty where nothing was typed before cancels the
// design; a value past its limit starts the dialog again.
DesignOutcome EnterRadiatorData(Program& p) {
    const int c = p.state.panelColumn;
    RadiatorData& r = p.box.Radiator;
    DrawPanelTitle(p, "DATI DEL RADIATORE");
    struct Field {
        EntryPrompt prompt;
        float* value;
        float limit;
    };
    const Field fields[] = {
        {{12, c + 9, "Fs (Hz)   = ", c + 21, "###.# "}, &r.Fs, std::numeric_limits<float>::infinity()},
        {{13, c + 9, "Qms       = ", c + 21, "##.## "}, &r.Qms, MaxQms},
        {{14, c + 9, "Sd (m^2)  = ", c + 21, ".#### "}, &r.Sd, MaxSd},
        {{15, c + 9, "Xmax (m)  = ", c + 21, ".#### "}, &r.Xmax, MaxXmax},
    };
    for (const Field& f : fields) {
        float value = *f.value;
        if (!EnterPositiveValue(p, f.prompt, value)) return DesignOutcome::Cancel;
        if (!WithinLimit(p, value, f.limit)) return DesignOutcome::Restart;
        *f.value = value;
        p.con.speaker.tone(800, 4);
    }
    const DesignOutcome massOutcome = EnterVasOrMass(p, c);
    if (massOutcome != DesignOutcome::Commit) return massOutcome;
    return EnterCount(p, c);
}

void DrawRadiatorMenu(Program& p) {
    p.con.setColour(colour::Cyan);
    p.con.printAt(6, 58, p.woofer.Name);
    p.con.printAt(7, 58, "in RAD. PASSIVO :");
    p.con.printAt(10, 58, "A)");
    p.con.printAt(19, 56, "1:9)");
    p.con.setColour(colour::White);
    p.con.printAt(10, 60, "..In accordo libero");
    p.con.printAt(19, 60, "..Scelta  allineam.");
    p.con.printAt(24, 56, "......INVIO per ANNULL.");
}

// Vb and Fb typed by the user.
DesignOutcome FreeTuning(Program& p) {
    const int c = p.state.panelColumn;
    DrawPanelTitle(p, "ACCORDO LIBERO");
    if (!EnterPositiveValue(p, {13, c + 9, "Vb (m^3)  = ", c + 21, "#.#### "}, p.box.Vb))
        return DesignOutcome::Restart;
    p.con.speaker.tone(800, 4);
    if (!EnterPositiveValue(p, {15, c + 9, "Fb (Hz)   = ", c + 21, "##.# "}, p.box.Fb))
        return DesignOutcome::Restart;
    return DesignOutcome::Commit;
}

// The box's volume and tuning: free, or a row of the alignment table.
DesignOutcome ChooseTuning(Program& p) {
    DrawPageFrame(p);
    DrawAlignmentTable(p);
    DrawRadiatorMenu(p);
    for (;;) {
        const std::string key = UpperCase(p.con.waitKey());
        if (key == "A") return FreeTuning(p);
        if (key.size() == 1 && key[0] >= '1' && key[0] <= '9') {
            const AlignmentRow& row = p.box.AlignmentTable[key[0] - '1'];
            if (row.Vb != 0 && row.Fb != 0) {
                p.box.Vb = row.Vb;
                p.box.Fb = row.Fb;
                return DesignOutcome::Commit;
            }
        }
        p.con.speaker.cue(cue::Refused);
        if (key == "\r") return DesignOutcome::Cancel;
    }
}

// The added mass, the radiators' resonance with it and the box's tuning; a tuning that needs a
// negative mass, or a moving mass of 1 kg or more, is refused.
bool ShowTuning(Program& p) {
    BoxDesign& b = p.box;
    const RadiatorTuning t = TuneRadiators(b.Radiator, b.Vb, b.Fb, p.state.soundSpeed, p.state.twoPi);
    if (t.addedMass < 0) {
        ShowDesignNotice(p, 8, Title(p),
                         {{5, 11, "Accordo  non ottenibile :"}, {4, 13, "serve una massa aggiunta"},
                          {4, 15, "negativa (fN oltre Fs rad.)"}});
        return false;
    }
    if (Fin(b.Radiator.Mms + t.addedMass) >= MaxMovingMass) {
        ShowDesignNotice(p, 8, Title(p),
                         {{5, 11, "Accordo  non ottenibile :"}, {4, 13, "massa mobile del radiatore"},
                          {4, 15, "di 1 Kg  o  più"}});
        return false;
    }
    b.RadiatorFn = t.Fn;
    b.RadiatorAddedMass = t.addedMass;
    DrawPanelTitle(p, "ACCORDO DEL RADIATORE");
    const int c = p.state.panelColumn;
    const float fb = Fin(t.Fn * Sqrt(1.0f + Div(Fin(b.Radiator.Count * b.Radiator.Vas), b.Vb)));
    p.con.printAt(12, c + 6, UsingMask("Vb (m^3)        = #.####", {b.Vb}));
    p.con.printAt(13, c + 6, UsingMask("N. radiatori    = #", {float(b.Radiator.Count)}));
    p.con.printAt(14, c + 6, UsingMask("M. aggiunta (g) = #####.#", {Fin(t.addedMass * 1000.0f)}));
    p.con.printAt(15, c + 6, UsingMask("fN (Hz)         = ###.#", {t.Fn}));
    p.con.printAt(16, c + 6, UsingMask("fB (Hz)         = ###.#", {fb}));
    PrintPanelLines(p, {{3, 19, "premi un tasto  per proseguire"}});
    p.con.waitKey();
    return true;
}

// The added mass the kept radiators need for the box in memory.
void RetuneRadiators(Program& p) {
    BoxDesign& b = p.box;
    const RadiatorTuning t = TuneRadiators(b.Radiator, b.Vb, b.Fb, p.state.soundSpeed, p.state.twoPi);
    b.RadiatorFn = t.Fn;
    b.RadiatorAddedMass = t.addedMass;
}

}  // namespace

bool DesignPassiveRadiator(Program& p, int keepBox) {
    if (keepBox == KeepBox) {
        RetuneRadiators(p);
        CommitDesign(p, keepBox);
        return true;
    }
    // A refused tuning goes back to the radiators' data, which decide the mass it needs; an
    // abandoned free tuning back to the table.
    for (bool tuned = false; !tuned;) {
        const DesignOutcome data = EnterRadiatorData(p);
        if (data == DesignOutcome::Cancel) return false;
        if (data == DesignOutcome::Restart) continue;
        for (;;) {
            const DesignOutcome tuning = ChooseTuning(p);
            if (tuning == DesignOutcome::Cancel) return false;
            if (tuning == DesignOutcome::Restart) continue;
            tuned = ShowTuning(p);
            break;
        }
    }
    p.box.Qb = VentedBoxLossQ(p.box.Vb);
    CommitDesign(p, keepBox);
    return true;
}

}  // namespace tvx
