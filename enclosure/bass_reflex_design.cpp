// The bass-reflex design: the alignment table adapted to the woofer and the five ways to fix
// the box (free tuning, maximally flat, B6 with its filter and its removal, a table row).
#include "core/frame.h"
#include "enclosure/design_procedures.h"
#include "enclosure/enclosure.h"
#include "enclosure/numeric_entry.h"
#include "enclosure/reflex_alignments.h"
#include "platform/screen/colours.h"
#include "platform/screen/text.h"
#include "platform/sound/cues.h"

namespace tvx {

void DrawAlignmentTable(Program& p) {
    const TransducerParams& w = p.woofer;
    p.con.setColour(colour::Cyan);
    p.con.printAt(6, 3, "  Qt  Vas/Vb  Fb/Fs  ALLIN. N.   Fb     Vb     CN  ");
    p.con.printAt(7, 3, "--------------------------------------------------");
    p.con.setColour(colour::White);
    for (int n = 1; n <= 9; ++n) {
        const Alignment& al = ReflexAlignments[n - 1];
        const AdaptedAlignment a = AdaptAlignment(al.Qt0, al.alpha0, al.h0, 1.1f, w.Qt, w.Fs, w.Vas);
        const int row = 6 + 2 * n;
        p.box.CN = a.CN;
        if (a.obtainable) {
            p.box.AlignmentTable[n - 1] = {a.Vb, a.Fb, a.CN};
            p.con.printAt(row, 3,
                          UsingMask(".###  ##.##   #.##          #  ###.#  .####   #.##",
                                    {al.Qt0, a.alpha, a.h, float(n), a.Fb, a.Vb, a.CN}));
        } else {
            p.box.AlignmentTable[n - 1] = {};
            p.con.setColour(colour::LightRed);
            p.con.printAt(row, 3,
                          UsingMask(".###  ##.##   #.##          #     Non ottenibile",
                                    {al.Qt0, a.alpha, a.h, float(n)}));
            p.con.setColour(colour::White);
        }
        p.con.setColour(colour::Cyan);
        p.con.printAt(row, 25, al.family);
        p.con.setColour(colour::White);
    }
}

namespace {

void DrawReflexMenu(Program& p) {
    const bool b6 = p.box.B6On == 1;
    p.con.setColour(colour::Cyan);
    p.con.printAt(6, 58, p.woofer.Name);
    p.con.printAt(7, 58, "in BOX REFLEX :");
    p.con.printAt(10, 58, "A)");
    p.con.printAt(13, 58, "B)");
    p.con.printAt(16, 58, b6 ? "E)" : "C)");
    p.con.printAt(19, 56, "1:9)");
    p.con.setColour(colour::White);
    p.con.printAt(10, 60, "..In accordo libero");
    p.con.printAt(13, 60, "..Massimam.  piatto");
    p.con.printAt(14, 62, "s. Margolis/Small");
    if (b6) {
        p.con.setColour(colour::LightRed);
        p.con.printAt(16, 60, "..Esc. filtro el.B6");
        p.con.setColour(colour::White);
    } else {
        p.con.printAt(16, 60, "..allineam. B6 N.15");
    }
    p.con.printAt(19, 60, "..Scelta  allineam.");
    p.con.printAt(24, 56, "......INVIO per ANNULL.");
}

void ShowB6Refusal(Program& p) {
    DrawPanel(p);
    p.con.setColour(colour::Cyan);
    PrintPanelTitle(p, 8, p.woofer.Name + " in BOX REFLEX");
    p.con.setColour(colour::LightRed);
    PrintPanelLines(p, {
                           {4, 11, "Allineam. B6  non ottenibile"},
                           {5, 13, "per superamento del limite"},
                           {5, 15, "di scarto cedevolezza (CN)"},
                           {3, 19, "premi un tasto  per proseguire"},
                       });
    p.con.setColour(colour::White);
    p.box.B6On = 0;
    p.box.Faux = 0;
    p.con.speaker.cue(cue::Refused);
}

// Vb, Fb and Qb typed by the user; the B6 filter stays as it is.
DesignOutcome FreeTuning(Program& p) {
    const int c = p.state.panelColumn;
    DrawTitlePage(p);
    DrawPanel(p);
    p.con.setColour(colour::Cyan);
    PrintPanelTitle(p, 8, p.woofer.Name + " in : BOX REFLEX");
    PrintPanelLines(p, {{11, 10, "ACCORDO LIBERO"}});
    p.con.setColour(colour::White);
    if (!EnterPositiveValue(p, {13, c + 9, "Vb (m^3)  = ", c + 21, "#.#### "}, p.box.Vb))
        return DesignOutcome::Restart;
    p.con.speaker.tone(800, 4);
    if (!EnterPositiveValue(p, {15, c + 9, "Fb (Hz)   = ", c + 21, "##.# "}, p.box.Fb))
        return DesignOutcome::Restart;
    p.con.speaker.tone(800, 4);
    if (!EnterPositiveValue(p, {17, c + 9, "Qb        = ", c + 21, "##.#"}, p.box.Qb))
        return DesignOutcome::Restart;
    p.con.waitKey();
    return DesignOutcome::Commit;
}

// A new page with the alignment table and the menu beside it.
void DrawReflexScreen(Program& p) {
    DrawPageFrame(p);
    DrawAlignmentTable(p);
    DrawReflexMenu(p);
}

DesignOutcome ReadReflexChoice(Program& p) {
    const TransducerParams& w = p.woofer;
    BoxDesign& b = p.box;
    for (;;) {
        const std::string key = UpperCase(p.con.waitKey());
        if (key == "A") return FreeTuning(p);
        if (key == "B") {
            const ReflexBox flat = MaximallyFlat(w.Qt, w.Fs, w.Vas);
            b.Vb = flat.Vb;
            b.Fb = flat.Fb;
            b.Qb = flat.Qb;
            return DesignOutcome::Commit;
        }
        if (key == "C" && b.B6On == 0) {
            const B6Alignment b6 = AlignB6(w.Qt, w.Fs, w.Vas);
            b.CN = b6.CN;
            if (!b6.obtainable) {
                ShowB6Refusal(p);  // the key that dismisses it is the next choice
                continue;
            }
            b.Faux = b6.Faux;
            b.Vb = b6.box.Vb;
            b.Fb = b6.box.Fb;
            b.Qb = b6.box.Qb;
            b.B6On = 1;
            return DesignOutcome::Commit;
        }
        if (key == "E" && b.B6On == 1) {
            for (int row = 1; row < ResponseRows; ++row) p.table[row].B6Gain = 1.0f;
            b.B6On = 0;
            return DesignOutcome::Commit;
        }
        if (key.size() == 1 && key[0] >= '1' && key[0] <= '9') {
            const AlignmentRow& row = b.AlignmentTable[key[0] - '1'];
            if (row.Vb != 0 && row.Fb != 0) {
                b.Vb = row.Vb;
                b.Fb = row.Fb;
                b.Qb = VentedBoxLossQ(b.Vb);
                return DesignOutcome::Commit;
            }
        }
        p.con.speaker.cue(cue::Refused);
        if (key == "\r") return DesignOutcome::Cancel;
    }
}

}  // namespace

bool DesignBassReflex(Program& p, int keepBox) {
    if (keepBox != KeepBox && !RunDesignMenu(p, DrawReflexScreen, ReadReflexChoice)) return false;
    CommitDesign(p, keepBox);
    return true;
}

}  // namespace tvx
