// The fifteen questions of the manual entry in the order asked: the alternative inputs (Cms,
// De, BxL), the two-of-three Q rule, the range limits and the three cross-checks.
#include <cmath>

#include "platform/screen/colours.h"
#include "platform/sound/cues.h"
#include "transducer/entry_rules.h"
#include "transducer/manual_entry_form.h"

namespace tvx::entry {

namespace {
// ---- numeric fields, in the order asked ----

// A value that must keep to its range rule; an empty answer keeps the present one.
Step AskBounded(Entry& e, int column, const char* prompt, const Place& place, float& value,
                const RangeRule& rule) {
    const float x = e.askNumber(column, prompt, &place, &value);
    if (x > 0) value = x;
    if (!rule.holds(value)) return e.refuse();
    e.show(place, value);
    return Step::Next;
}

Step AskFs(Entry& e) {
    return AskBounded(e, 17, "Frequenza di risonanaza ( Fs espressa in Hz ) = ", place::Fs, e.w.Fs,
                      rules::Fs);
}

// Qm and Qe: a value not above a known Qt makes that Qt invalid.
void TakeQ(Entry& e, float x, float& q) {
    if (x <= 0) return;
    if (e.w.Qt >= x) {
        e.w.Qt = 0;
        e.blank(place::Qt);
    }
    q = x;
}

Step AskQm(Entry& e) {
    TakeQ(e, e.askNumber(15, "Fattore di merito meccanico ( Qm è numero puro ) = ", &place::Qm, &e.w.Qm),
          e.w.Qm);
    e.show(place::Qm, e.w.Qm);
    return Step::Next;
}

Step AskQe(Entry& e) {
    TakeQ(e, e.askNumber(15, "Fattore di merito elettrico ( Qe è numero puro ) = ", &place::Qe, &e.w.Qe),
          e.w.Qe);
    if (e.w.Qm <= 0 && e.w.Qe <= 0) return e.twoOfThreeQ();
    e.show(place::Qe, e.w.Qe);
    return Step::Next;
}

Step AskQt(Entry& e) {
    TransducerParams& w = e.w;
    const float x = e.askNumber(14, "Fattore di merito totale ( Qt è un numero puro ) = ", &place::Qt, &w.Qt);
    if (x > 0) w.Qt = x;
    if (w.Qe == 0 && w.Qt > 0) {
        // The total Q of two others is below each of them; anything else cannot be completed.
        if (w.Qt >= w.Qm) return e.incoherentQ();
        w.Qe = QFromTotal(w.Qm, w.Qt);
        e.show(place::Qe, w.Qe);
    }
    if (w.Qm == 0 && w.Qt > 0) {
        if (w.Qt >= w.Qe) return e.incoherentQ();
        w.Qm = QFromTotal(w.Qe, w.Qt);
        e.show(place::Qm, w.Qm);
    }
    if (w.Qe > 0 && w.Qm > 0 && w.Qt == 0) w.Qt = TotalQ(w.Qm, w.Qe);
    if ((w.Qe == 0 || w.Qm == 0) && w.Qt == 0) return e.twoOfThreeQ();
    if (e.tolerance > 0 &&
        std::abs(Div(1.0f, w.Qm) + Div(1.0f, w.Qe) - Div(1.0f, w.Qt)) > Div(e.tolerance, w.Qt))
        return e.incoherentQ();
    e.show(place::Qt, w.Qt);
    return Step::Next;
}

Step AskMms(Entry& e) {
    TransducerParams& w = e.w;
    const float x = e.askNumber(15, "Massa meccanica mobile  espressa in Kg ( Mms ) = ", &place::Mms, &w.Mms);
    if (x > 0) {
        w.Mms = x;
    } else {
        const float cms =
            e.askNumber(16, "Cedevolezza meccanica espressa in m/N ( Cms ) = ", nullptr, nullptr);
        if (cms > 0) w.Mms = MmsFromCms(e.p.state, w.Fs, cms);
    }
    if (w.Mms < 0 || w.Mms >= rules::MmsLimit) return e.refuse();
    e.show(place::Mms, w.Mms);  // 0 is accepted here: Mms then follows from Vas
    return Step::Next;
}

Step AskSd(Entry& e) {
    TransducerParams& w = e.w;
    const float x =
        e.askNumber(12, "Superfice mobile del diaframma espressa in m^2 ( Sd ) = ", &place::Sd, &w.Sd);
    if (x > 0) {
        w.Sd = x;
    } else {
        const float de =
            e.askNumber(13, "Diametro del diaframma mobile  espresso in m ( De ) = ", nullptr, nullptr);
        if (de > 0) {
            e.De = de;
            w.Sd = SdFromDiameter(e.p.state, e.De);
        }
    }
    if (!rules::Sd.holds(w.Sd)) return e.refuse();
    e.show(place::Sd, w.Sd);
    return Step::Next;
}

Step AskVas(Entry& e) {
    TransducerParams& w = e.w;
    const float x =
        e.askNumber(9, "Volume ac. equivalente alla cedev. espresso in m^3  ( Vas ) = ", &place::Vas, &w.Vas);
    if (x > 0) w.Vas = x;
    if (w.Mms <= 0 && w.Vas > 0) {
        w.Mms = e.equivalentVolume(w.Vas);  // the same relation solved for the mass
        // A derived mass keeps to the limit of a typed one, or the stored woofer could not
        // come back through an import.
        if (w.Mms >= rules::MmsLimit) {
            w.Mms = 0;
            return e.refuse();
        }
        e.show(place::Mms, w.Mms);
    }
    if (w.Mms > 0 && w.Vas <= 0) w.Vas = e.equivalentVolume(w.Mms);
    if (w.Mms <= 0 && w.Vas <= 0) return e.refuse();
    if (e.tolerance > 0 && std::abs(w.Vas - e.equivalentVolume(w.Mms)) > w.Vas * e.tolerance) {
        w.Vas = w.Fs = w.Mms = w.Sd = e.De = 0;
        e.blank(place::Fs), e.blank(place::Mms), e.blank(place::Sd), e.blank(place::Vas);
        e.incoherent();
        return Step::BackToInstructions;
    }
    e.show(place::Vas, w.Vas);
    return Step::Next;
}

Step AskZnom(Entry& e) {
    return AskBounded(e, 12, "Valore nominale dell'impedenza espresso in Ohm ( Znom ) = ", place::Znom,
                      e.w.Znom, rules::Znom);
}

Step AskXmax(Entry& e) {
    return AskBounded(e, 9, "Max spost. possibile del diaframma  espresso in m ( Xmax  ) = ", place::Xmax,
                      e.w.Xmax, rules::Xmax);
}

Step AskRe(Entry& e) {
    TransducerParams& w = e.w;
    const float x =
        e.askNumber(10, "Resistenza Ohmica dell'avvolgimento  espressa in Ohm ( Re ) = ", &place::Re, &w.Re);
    // An empty answer keeps the present Re, which must still be below a corrected Znom.
    const float candidate = x > 0 ? x : w.Re;
    if (w.Znom <= candidate) {
        e.incoherent();
        return Step::Again;
    }
    if (x > 0) w.Re = x;
    if (w.Re == 0) return e.refuse();
    e.show(place::Re, w.Re);
    return Step::Next;
}

Step AskZmax(Entry& e) {
    TransducerParams& w = e.w;
    const float x =
        e.askNumber(14, "Impedenza alla risonanza espressa in Ohm ( Zmax ) = ", &place::Zmax, &w.Zmax);
    if (x > 0) {
        w.Zmax = x;
        e.BxL = e.bxlFromQe();
        e.bxlTyped = false;
    } else {
        const float y =
            e.askNumber(13, "Fattore di forza espresso in Newton/Ampere ( BxL  ) = ", nullptr, nullptr);
        if (y > 0) {
            e.BxL = y;
            e.bxlTyped = true;
        } else if (e.BxL > 0 && !e.bxlTyped) {
            // Derived in an earlier pass: it follows the values of this pass. A BxL typed
            // then is kept, and checked against them like one typed now.
            e.BxL = e.bxlFromQe();
        }
        if (e.BxL > 0 && e.bxlTyped) w.Zmax = ZmaxFromBxL(e.p.state, w, e.BxL);
    }
    if (e.BxL <= 0 && w.Zmax <= 0) return e.refuse();
    if (w.Zmax > 0 && w.Zmax <= w.Znom) {
        e.incoherent();
        e.blank(place::Zmax);
        w.Zmax = e.BxL = 0;
        e.bxlTyped = false;
        return Step::Again;
    }
    if (e.tolerance > 0 && std::abs(e.BxL - e.bxlFromQe()) > e.tolerance * e.BxL) {
        e.incoherent();
        w.Fs = w.Mms = w.Qe = w.Re = w.Zmax = e.BxL = 0;
        e.bxlTyped = false;
        e.blank(place::Fs), e.blank(place::Mms), e.blank(place::Qe), e.blank(place::Re), e.blank(place::Zmax);
        return Step::BackToFs;
    }
    e.show(place::Zmax, w.Zmax);
    return Step::Next;
}

Step AskPe(Entry& e) {
    return AskBounded(e, 4,
                      "Potenza el. max applicabile alla bob. mobile espressa in Watt ( Pe ) = ", place::Pe,
                      e.w.Pe, rules::Pe);
}

// ---- the texts ----

constexpr const char* TooLongName =
    "--------->  IL NOME INSERITO E' TROPPO LUNGO ! (max 16 car.)    <---------";
// A free row of the form, below the woofer's name.
constexpr int ReservedMakerRow = R + 14;
constexpr const char* ReservedMakerText =
    "--------->  PRODUTTORE DI SOLI + : SEGNO DI RECORD CANCELLATO !  <---------";

struct TextField {
    int column;  // of the question
    const char* prompt;
    int placeColumn;  // of the label on row R+12
    const char* label;
    int clearColumn;  // of the text; the 16 columns a text can take are cleared
    bool emptyCheckFirst;
    std::string TransducerParams::*text;
};

constexpr TextField NameField{7,
                              "Nome esatto del woofer  come indic. dal costruttore = ",
                              3,
                              "WOOFER : ",
                              12,
                              false,
                              &TransducerParams::Name};
constexpr TextField MakerField{
    22, "Nome esatto produttore del woofer = ", 34, "PRODUTT. : ", 45, true, &TransducerParams::Maker};

Step AskText(Entry& e, const TextField& f) {
    std::string& text = e.w.*f.text;
    const std::string answer =
        e.askLine(f.column, f.prompt, [&] { e.con.printAt(R + 12, f.placeColumn, f.label + text); });
    if (!answer.empty()) text = answer;
    e.clearRow(QuestionRow);
    if (f.emptyCheckFirst && text.empty()) return e.refuse();
    if (TextLength(text) > rules::MaxTextLength) {
        e.warnOnRow24(TooLongName);
        e.con.speaker.cue(cue::Refused);
        WaitAnyKey(e.p);
        e.restoreAbandonLine();
        text.clear();
        return Step::Again;
    }
    if (text.empty()) return e.refuse();
    if (f.text == &TransducerParams::Maker && IsReservedMaker(text)) {
        // A maker only of "+" would store the woofer as a deleted record, never shown again.
        e.con.setColour(colour::LightRed);
        e.con.printAt(ReservedMakerRow, 4, ReservedMakerText);
        e.con.setColour(colour::White);
        e.con.speaker.cue(cue::Refused);
        WaitAnyKey(e.p);
        e.clearRow(ReservedMakerRow);
        text.clear();
        return Step::Again;
    }
    // Whatever text was shown before, up to the longest one (a 16-character maker reaches the
    // verified flag's first column, which the next question prints again).
    e.con.printAt(R + 12, f.clearColumn, Spaces(rules::MaxTextLength));
    e.con.printAt(R + 12, f.placeColumn, f.label + text);
    return Step::Next;
}

Step AskName(Entry& e) {
    return AskText(e, NameField);
}
Step AskMaker(Entry& e) {
    return AskText(e, MakerField);
}

Step AskVerified(Entry& e) {
    Console& con = e.con;
    con.speaker.cue(cue::ChoiceDialogOpens);
    if (e.correction) con.setColour(colour::LightRed);  // the present answer, as for every field
    con.printAt(R + 12, 60, "DATI MISURATI : " + e.w.Verified);
    con.setColour(colour::White);
    con.printAt(QuestionRow, 20, "DATI VERIFICATI STRUMENTALMENTE ?  [ S/N ]");
    const std::string key = UpperCase(con.waitKey());
    e.clearRow(QuestionRow);
    if (key == "Q") throw EntryAbandoned{};
    if (key == "S")
        e.w.Verified = "SI";
    else if (key == "N")
        e.w.Verified = "NO";
    else
        return e.refuse();
    con.printAt(R + 12, 60, "DATI MISURATI : " + e.w.Verified);
    return Step::Next;
}

using FieldRule = Step (*)(Entry&);
constexpr FieldRule Fields[] = {AskFs,   AskQm, AskQe,   AskQt, AskMms,  AskSd,    AskVas,     AskZnom,
                                AskXmax, AskRe, AskZmax, AskPe, AskName, AskMaker, AskVerified};
constexpr int FsField = 0, QmField = 1;

void DrawInstructions(Entry& e) {
    e.con.line(4, 315, 635, 315, colour::Red);
    e.con.printAt(22, 4, "Per ogni parametro inserisci il valore tipico del trasduttore in oggetto :");
    e.con.printAt(24, 4, AbandonLine);
}
}  // namespace

void StartNewWoofer(Entry& e) {
    TransducerParams& w = e.w;
    w.Fs = w.Qm = w.Qe = w.Qt = w.Mms = w.Vas = w.Znom = w.Sd = w.Xmax = w.Zmax = w.Re = w.Pe = 0;
    e.De = e.BxL = 0;
    e.bxlTyped = false;
    w.Name.clear(), w.Maker.clear(), w.Verified.clear(), w.Notes.clear();
    w.ArchiveRecordNo = 0;
    DrawPageFrame(e.p);
}

void AskAllFields(Entry& e) {
    DrawInstructions(e);
    int field = FsField;
    while (field < static_cast<int>(std::size(Fields))) {
        switch (Fields[field](e)) {
        case Step::Next: ++field; break;
        case Step::Again: break;
        case Step::BackToFs: field = FsField; break;
        case Step::BackToQm: field = QmField; break;
        case Step::BackToInstructions:
            DrawInstructions(e);
            field = FsField;
            break;
        }
    }
}

}  // namespace tvx::entry
