// Completing a data sheet as manual entry completes the answers typed in: the same rules and
// relations, in the same order, where a refusal ends the woofer instead of asking again.
#include "transducer/data_sheet.h"

#include "platform/errors/shown_text.h"
#include "platform/screen/text.h"
#include "transducer/entry_rules.h"
#include "transducer/transducer.h"

namespace tvx {

namespace {
std::string Value(const char* field, float value) {
    return std::string(field) + " = " + Trim(NumberText(value));
}

// The rule with the value that breaks it, or the note that the sheet lacks the value.
std::string Broken(const char* rule, const char* field, float value) {
    return std::string(rule) + " (" + (value > 0 ? Value(field, value) : std::string("no ") + field) + ")";
}

// A rule between two values, with both.
std::string Broken(const char* rule, const char* field, float value, const char* other, float otherValue) {
    return std::string(rule) + " (" + Value(field, value) + ", " + Value(other, otherValue) + ")";
}

float Given(float x) {
    return x > 0 ? x : 0;
}

// The three Qs, two of them given; "" or the rule broken.
std::string CompleteQs(TransducerParams& w) {
    constexpr const char* TwoOfThree = "two of Qm, Qe, Qt";
    if (w.Qm == 0 && w.Qe == 0) return TwoOfThree;
    if (w.Qe == 0 && w.Qt > 0) {
        // The total Q of two others is below each of them.
        if (w.Qt >= w.Qm) return Broken("Qt < Qm", "Qt", w.Qt, "Qm", w.Qm);
        w.Qe = QFromTotal(w.Qm, w.Qt);
    }
    if (w.Qm == 0 && w.Qt > 0) {
        if (w.Qt >= w.Qe) return Broken("Qt < Qe", "Qt", w.Qt, "Qe", w.Qe);
        w.Qm = QFromTotal(w.Qe, w.Qt);
    }
    if (w.Qe > 0 && w.Qm > 0 && w.Qt == 0) w.Qt = TotalQ(w.Qm, w.Qe);
    if ((w.Qe == 0 || w.Qm == 0) && w.Qt == 0) return TwoOfThree;
    return "";
}

std::string CheckText(const std::string& text, const char* rule) {
    if (text.empty()) return std::string(rule) + " (none)";
    if (TextLength(text) > rules::MaxTextLength) return std::string(rule) + " (" + QuotedStart(text) + ")";
    return "";
}

std::string Complete(const ProgramState& s, const DataSheet& sheet, TransducerParams& w, std::string& note) {
    w.Fs = Given(sheet.Fs);
    if (!rules::Fs.holds(w.Fs)) return Broken(rules::Fs.text, "Fs", w.Fs);

    w.Qm = Given(sheet.Qm), w.Qe = Given(sheet.Qe), w.Qt = Given(sheet.Qt);
    if (std::string broken = CompleteQs(w); !broken.empty()) return broken;

    w.Mms = Given(sheet.Mms);
    if (w.Mms == 0 && sheet.Cms > 0) w.Mms = MmsFromCms(s, w.Fs, sheet.Cms);
    if (w.Mms >= rules::MmsLimit) return Broken(rules::Mms, "Mms", w.Mms);

    w.Sd = Given(sheet.Sd);
    if (w.Sd == 0 && sheet.De > 0) w.Sd = SdFromDiameter(s, sheet.De);
    if (!rules::Sd.holds(w.Sd)) return Broken(rules::Sd.text, "Sd", w.Sd);

    w.Vas = Given(sheet.Vas);
    if (w.Mms == 0 && w.Vas > 0) {
        w.Mms = EquivalentVolume(s, w.Fs, w.Sd, w.Vas);  // solved for the mass
        if (w.Mms >= rules::MmsLimit)
            return std::string(rules::Mms) + " (Mms = " + Trim(NumberText(w.Mms)) + " from Vas and Sd)";
    }
    if (w.Mms > 0 && w.Vas == 0) w.Vas = EquivalentVolume(s, w.Fs, w.Sd, w.Mms);
    if (w.Mms == 0 && w.Vas == 0) return "Mms, Cms or Vas (none)";

    w.Znom = Given(sheet.Znom);
    if (w.Znom > 0 && !rules::Znom.holds(w.Znom)) return Broken(rules::Znom.text, "Znom", w.Znom);
    w.Xmax = Given(sheet.Xmax);
    if (!rules::Xmax.holds(w.Xmax)) return Broken(rules::Xmax.text, "Xmax", w.Xmax);
    w.Re = Given(sheet.Re);
    if (w.Re == 0) return Broken("0 < Re < Znom", "Re", w.Re);
    // A sheet without Znom, or with one per coil of a dual-coil woofer whose Re is in series,
    // takes the standard value above Re; entry asks the user instead.
    if (w.Re >= w.Znom) {
        const float given = w.Znom;
        w.Znom = NominalImpedanceAbove(w.Re);
        if (w.Znom == 0) return Broken(rules::NominalImpedance, "Re", w.Re);
        note = "Znom taken as " + Trim(NumberText(w.Znom)) + " Ohm, the smallest of 2, 4, 8, 16 Ohm above Re = " +
               Trim(NumberText(w.Re)) + " Ohm (" +
               (given > 0 ? "the file gives Znom = " + Trim(NumberText(given)) : std::string("the file gives none")) +
               ")";
    }

    w.Zmax = Given(sheet.Zmax);
    if (w.Zmax == 0) w.Zmax = sheet.BxL > 0 ? ZmaxFromBxL(s, w, sheet.BxL) : ZmaxFromQs(w);
    if (w.Zmax <= w.Znom) return Broken("Zmax > Znom", "Zmax", w.Zmax, "Znom", w.Znom);

    w.Pe = Given(sheet.Pe);
    if (!rules::Pe.holds(w.Pe)) return Broken(rules::Pe.text, "Pe", w.Pe);

    w.Name = sheet.Name, w.Maker = sheet.Maker;
    if (std::string broken = CheckText(w.Name, "name of 1 to 16 characters"); !broken.empty()) return broken;
    if (IsReservedMaker(w.Maker)) return std::string(rules::ReservedMaker) + " (" + QuotedStart(w.Maker) + ")";
    return CheckText(w.Maker, "maker of 1 to 16 characters");
}
}  // namespace

SheetWoofer WooferFromDataSheet(const ProgramState& s, const DataSheet& sheet) {
    SheetWoofer result;
    result.brokenRule = Complete(s, sheet, result.woofer, result.note);
    return result;
}

}  // namespace tvx
