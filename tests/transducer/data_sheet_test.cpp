// A data sheet completed without a screen: the rules of manual entry with their limits, and
// the very numbers manual entry makes of the same values typed in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "platform/errors/numbered_error.h"
#include "tests/transducer/woofer_fixture.h"
#include "transducer/data_sheet.h"
#include "transducer/entry_rules.h"
#include "transducer/transducer.h"

namespace tvx {
namespace {

// The worked example as a maker would print it.
DataSheet ExampleSheet() {
    DataSheet s;
    s.Name = "W300", s.Maker = "ACME";
    s.Fs = 30, s.Qm = 3, s.Qe = 0.4f, s.Mms = 0.03f, s.Sd = 0.05f, s.Znom = 8, s.Xmax = 0.005f, s.Re = 6,
    s.Zmax = 40, s.Pe = 100;
    return s;
}

struct RuleCase {
    const char* what;
    std::function<void(DataSheet&)> change;
    const char* broken;  // "" = taken
};

TEST(DataSheet, RulesOfManualEntryWithTheirLimits) {
    const RuleCase cases[] = {
        {"the example", [](DataSheet&) {}, ""},
        {"no Fs", [](DataSheet& s) { s.Fs = 0; }, "Fs > 0 Hz (no Fs)"},
        {"a negative value is no value", [](DataSheet& s) { s.Fs = -30; }, "Fs > 0 Hz (no Fs)"},
        {"Qt alone", [](DataSheet& s) { s.Qm = s.Qe = 0, s.Qt = 0.35f; }, "two of Qm, Qe, Qt"},
        {"Qm alone", [](DataSheet& s) { s.Qe = 0; }, "two of Qm, Qe, Qt"},
        {"Qt not below Qm", [](DataSheet& s) { s.Qe = 0, s.Qt = 3; }, "Qt < Qm (Qt = 3, Qm = 3)"},
        {"Qt not below Qe", [](DataSheet& s) { s.Qm = 0, s.Qt = 0.4f; }, "Qt < Qe (Qt = .4, Qe = .4)"},
        {"Mms just below its limit", [](DataSheet& s) { s.Mms = 0.9999f; }, ""},
        {"Mms at it", [](DataSheet& s) { s.Mms = 1; }, "Mms < 1 kg (Mms = 1)"},
        {"Mms from Cms past it", [](DataSheet& s) { s.Mms = 0, s.Cms = 2.5e-5f; },
         "Mms < 1 kg (Mms = 1.125791)"},
        // c^2 Sd^2 / (Fs^2 pi^2 Vas 4) 1.18 = 1.0012 kg for Vas = 0.00987 m^3 (Fs 30, Sd 0.05).
        {"Mms from Vas past it", [](DataSheet& s) { s.Mms = 0, s.Vas = 0.00987f; },
         "Mms < 1 kg (Mms = 1.001246 from Vas and Sd)"},
        {"Mms from Vas below it", [](DataSheet& s) { s.Mms = 0, s.Vas = 0.0099f; }, ""},
        {"no Mms, Cms or Vas", [](DataSheet& s) { s.Mms = 0; }, "Mms, Cms or Vas (none)"},
        {"Sd at its limit", [](DataSheet& s) { s.Sd = 0.5f; }, ""},
        {"Sd past it", [](DataSheet& s) { s.Sd = 0.501f; }, "0 < Sd <= 0.5 m^2 (Sd = .501)"},
        {"Sd from De past it", [](DataSheet& s) { s.Sd = 0, s.De = 0.8f; },
         "0 < Sd <= 0.5 m^2 (Sd = .5026549)"},
        {"no Sd nor De", [](DataSheet& s) { s.Sd = 0; }, "0 < Sd <= 0.5 m^2 (no Sd)"},
        {"Znom at its limit", [](DataSheet& s) { s.Znom = 16; }, ""},
        {"Znom past it", [](DataSheet& s) { s.Znom = 16.1f; }, "0 < Znom <= 16 Ohm (Znom = 16.1)"},
        {"Xmax at its limit", [](DataSheet& s) { s.Xmax = 0.06f; }, ""},
        {"Xmax past it", [](DataSheet& s) { s.Xmax = 0.0601f; }, "0 < Xmax <= 0.06 m (Xmax = .0601)"},
        // Re not below Znom, or no Znom: the standard nominal impedance above Re.
        {"Re equal to Znom", [](DataSheet& s) { s.Re = 8, s.Zmax = 60; }, ""},
        {"Re just below 16", [](DataSheet& s) { s.Re = 15.9f, s.Znom = 0, s.Zmax = 60; }, ""},
        {"Re at 16", [](DataSheet& s) { s.Re = 16, s.Znom = 0, s.Zmax = 60; },
         "nominal impedance: the smallest of 2, 4, 8, 16 Ohm above Re (Re = 16)"},
        {"no Re", [](DataSheet& s) { s.Re = 0; }, "0 < Re < Znom (no Re)"},
        {"Zmax equal to Znom", [](DataSheet& s) { s.Zmax = 8; }, "Zmax > Znom (Zmax = 8, Znom = 8)"},
        {"no Pe", [](DataSheet& s) { s.Pe = 0; }, "Pe > 0 W (no Pe)"},
        {"a name of 16 characters", [](DataSheet& s) { s.Name = "ABCDEFGHIJKLMNOP"; }, ""},
        {"a name of 17", [](DataSheet& s) { s.Name = "ABCDEFGHIJKLMNOPQ"; },
         "name of 1 to 16 characters (\"ABCDEFGHIJKLMNOPQ\")"},
        {"no maker", [](DataSheet& s) { s.Maker = ""; }, "maker of 1 to 16 characters (none)"},
        {"the first rule broken is named", [](DataSheet& s) { s.Xmax = 0, s.Pe = 0; },
         "0 < Xmax <= 0.06 m (no Xmax)"},
    };
    const ProgramState state;
    for (const RuleCase& c : cases) {
        DataSheet sheet = ExampleSheet();
        c.change(sheet);
        EXPECT_EQ(WooferFromDataSheet(state, sheet).brokenRule, c.broken) << c.what;
    }
}

TEST(DataSheet, NominalImpedanceIsTheStandardOneAboveRe) {
    struct Case {
        float re, znom, taken;
        const char* note;
    } cases[] = {
        {6, 8, 8, ""},  // given and above Re: kept
        {1.9f, 0, 2, "Znom taken as 2 Ohm, the smallest of 2, 4, 8, 16 Ohm above Re = 1.9 Ohm (the file gives none)"},
        {2, 0, 4, "Znom taken as 4 Ohm, the smallest of 2, 4, 8, 16 Ohm above Re = 2 Ohm (the file gives none)"},
        // A dual-coil woofer: Znom of one coil, Re of two in series.
        {6.4f, 4, 8,
         "Znom taken as 8 Ohm, the smallest of 2, 4, 8, 16 Ohm above Re = 6.4 Ohm (the file gives Znom = 4)"},
    };
    for (const Case& c : cases) {
        DataSheet sheet = ExampleSheet();
        sheet.Re = c.re, sheet.Znom = c.znom;
        const SheetWoofer made = WooferFromDataSheet(ProgramState{}, sheet);
        EXPECT_EQ(made.brokenRule, "") << c.re;
        EXPECT_EQ(made.woofer.Znom, c.taken) << c.re;
        EXPECT_EQ(made.note, c.note) << c.re;
    }
}

TEST(DataSheet, ZmaxFollowsFromTheQsWhenNeitherZmaxNorBxLIsGiven) {
    DataSheet sheet = ExampleSheet();
    sheet.Zmax = 0;
    const SheetWoofer made = WooferFromDataSheet(ProgramState{}, sheet);
    EXPECT_EQ(made.brokenRule, "");
    EXPECT_FLOAT_EQ(made.woofer.Zmax, 6 * (1 + 3 / 0.4f));  // 51 Ohm: Qe = Qm Re / (Zmax - Re)
}

TEST(DataSheet, ValuesBeyondTheArithmeticRaiseTheirError) {
    DataSheet sheet = ExampleSheet();
    sheet.Fs = 1e30f;  // Fs^2 overflows on the way to Vas
    EXPECT_THROW(WooferFromDataSheet(ProgramState{}, sheet), NumberedError);
}

// Each data sheet and the answers a user types for it (a line may hold the alternative
// question's answer too: "\n.00094" is no Mms, then Cms).
struct TypedCase {
    const char* what;
    DataSheet sheet;
    std::vector<std::string> answers;
};

std::vector<TypedCase> TypedCases() {
    std::vector<TypedCase> cases;
    cases.push_back({"Qt, Vas completed",
                     ExampleSheet(),
                     {"30", "3", ".4", "", ".03", ".05", "", "8", ".005", "6", "40", "100", "W300", "ACME"}});
    DataSheet b;
    b.Name = "B-SIDE", b.Maker = "NORDTON";
    b.Fs = 26, b.Qm = 4.1f, b.Qt = 0.36f, b.Cms = 0.00094f, b.De = 0.25f, b.Vas = 0.1f, b.Znom = 8,
    b.Xmax = 0.007f, b.Re = 6.2f, b.BxL = 9.5f, b.Pe = 150;
    cases.push_back({"Qe, Mms, Sd, Zmax from Qt, Cms, De, BxL",
                     b,
                     {"26", "4.1", "", ".36", "\n.00094", "\n.25", ".1", "8", ".007", "6.2", "\n9.5", "150",
                      "B-SIDE", "NORDTON"}});
    DataSheet c;
    c.Name = "OA-165", c.Maker = "ORFEO";
    c.Fs = 45, c.Qe = 0.47f, c.Qt = 0.41f, c.Sd = 0.0133f, c.Vas = 0.0163f, c.Znom = 4, c.Xmax = 0.0045f,
    c.Re = 3.2f, c.Zmax = 24, c.Pe = 50;
    cases.push_back({"Qm and Mms from Qt and Vas",
                     c,
                     {"45", "", ".47", ".41", "\n", ".0133", ".0163", "4", ".0045", "3.2", "24", "50",
                      "OA-165", "ORFEO"}});
    return cases;
}

TEST(DataSheet, MakesTheNumbersManualEntryMakesOfTheSameValues) {
    for (const TypedCase& c : TypedCases()) {
        Program p;
        std::string keys = "4";  // no cross-check
        for (const std::string& a : c.answers) keys += a + "\n";
        p.con.queueKeys(keys + "SE");
        ASSERT_EQ(ManualEntry(p, StoreRecord), "") << c.what;
        ASSERT_TRUE(p.con.keys.empty()) << c.what;
        const TransducerParams& typed = p.woofer;
        const SheetWoofer made = WooferFromDataSheet(p.state, c.sheet);
        ASSERT_EQ(made.brokenRule, "") << c.what;
        const TransducerParams& w = made.woofer;
        // Bit for bit: the same relations on the same single-precision values.
        EXPECT_EQ(w.Fs, typed.Fs) << c.what;
        EXPECT_EQ(w.Qm, typed.Qm) << c.what;
        EXPECT_EQ(w.Qe, typed.Qe) << c.what;
        EXPECT_EQ(w.Qt, typed.Qt) << c.what;
        EXPECT_EQ(w.Mms, typed.Mms) << c.what;
        EXPECT_EQ(w.Vas, typed.Vas) << c.what;
        EXPECT_EQ(w.Znom, typed.Znom) << c.what;
        EXPECT_EQ(w.Sd, typed.Sd) << c.what;
        EXPECT_EQ(w.Xmax, typed.Xmax) << c.what;
        EXPECT_EQ(w.Zmax, typed.Zmax) << c.what;
        EXPECT_EQ(w.Re, typed.Re) << c.what;
        EXPECT_EQ(w.Pe, typed.Pe) << c.what;
        EXPECT_EQ(w.Name, typed.Name) << c.what;
        EXPECT_EQ(w.Maker, typed.Maker) << c.what;
    }
}

}  // namespace
}  // namespace tvx
