// Typing a woofer in: the alternative inputs, the Q rule, the limits, the cross-checks, the
// texts and the end menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "archive/archive.h"
#include "platform/errors/numbered_error.h"
#include "tests/transducer/woofer_fixture.h"
#include "transducer/transducer.h"

namespace tvx {
namespace {

using testing::CueCount;
using testing::TextAt;

enum Field { Fs, Qm, Qe, Qt, Mms, Sd, Vas, Znom, Xmax, Re, Zmax, Pe, Name, Maker };

// The answers of a coherent woofer (the worked example with Vas and Qt left to the entry).
std::vector<std::string> GoodAnswers() {
    return {"30", "3", ".4", "", ".03", ".05", "", "8", ".005", "6", "40", "100", "TEST-W", "ACME"};
}

// Tolerance key, the line answers (an answer may hold several lines and keys), the verified
// key and the end-menu keys.
std::string Script(const std::vector<std::string>& answers, const std::string& tolerance = "1",
                   const std::string& after = "SE") {
    std::string keys = tolerance;
    for (const std::string& a : answers) keys += a + "\n";
    return keys + after;
}

std::string With(Field f, const std::string& answer, std::vector<std::string> answers = GoodAnswers()) {
    answers[f] = answer;
    return Script(answers);
}

struct EntryRun {
    Program p;
    std::string result;
    explicit EntryRun(const std::string& keys) {
        p.woofer.Notes = "old note";
        p.con.files.makeDirs("\\HFX\\Woofers");
        p.con.queueKeys(keys);
        result = ManualEntry(p, StoreRecord);
    }
};

void ExpectGoodWoofer(const EntryRun& r) {
    const TransducerParams& w = r.p.woofer;
    EXPECT_TRUE(r.p.con.keys.empty());
    EXPECT_EQ(r.result, "");
    EXPECT_FLOAT_EQ(w.Fs, 30);
    EXPECT_FLOAT_EQ(w.Qm, 3);
    EXPECT_FLOAT_EQ(w.Qe, 0.4f);
    EXPECT_FLOAT_EQ(w.Mms, 0.03f);
    EXPECT_FLOAT_EQ(w.Sd, 0.05f);
    EXPECT_FLOAT_EQ(w.Znom, 8);
    EXPECT_FLOAT_EQ(w.Xmax, 0.005f);
    EXPECT_FLOAT_EQ(w.Re, 6);
    EXPECT_FLOAT_EQ(w.Zmax, 40);
    EXPECT_FLOAT_EQ(w.Pe, 100);
    EXPECT_EQ(w.Name, "TEST-W");
    EXPECT_EQ(w.Maker, "ACME");
    EXPECT_EQ(w.Verified, "SI");
}

TEST(ManualEntry, CompletesQtAndVasAndShowsEveryField) {
    EntryRun r(Script(GoodAnswers()));
    ExpectGoodWoofer(r);
    const TransducerParams& w = r.p.woofer;
    EXPECT_NEAR(w.Qt, 3 * 0.4 / 3.4, 1e-6);
    // Vas = c^2 Sd^2 / (Fs^2 pi^2 Mms 4) * 1.18
    EXPECT_NEAR(w.Vas, 345.0 * 345 * 0.0025 / (900 * 3.141593 * 3.141593 * 0.03 * 4) * 1.18, 1e-5);
    EXPECT_EQ(w.ArchiveRecordNo, 0);
    EXPECT_EQ(w.Notes, "") << "a new woofer has no note of the woofer before";
    const Program& p = r.p;
    EXPECT_EQ(TextAt(p, 5, 4, 16), "Fs    =  30.0 Hz");
    EXPECT_EQ(TextAt(p, 5, 35, 10), "Qm  =  3.0");
    EXPECT_EQ(TextAt(p, 5, 63, 10), "Qe  = 0.40");
    EXPECT_EQ(TextAt(p, 8, 4, 12), "Qt    = 0.35");
    EXPECT_EQ(TextAt(p, 8, 35, 14), "Mms = .0300 Kg");
    EXPECT_EQ(TextAt(p, 8, 63, 15), "Sd  = .0500 m^2");
    EXPECT_EQ(TextAt(p, 11, 3, 18), "Vas    = .3294 m^3");
    EXPECT_EQ(TextAt(p, 11, 34, 16), "Znom =  8    Ohm");
    EXPECT_EQ(TextAt(p, 11, 62, 14), "Xmax = .0050 m");
    EXPECT_EQ(TextAt(p, 14, 4, 17), "Re    =  6.0  Ohm");
    EXPECT_EQ(TextAt(p, 14, 34, 16), "Zmax =  40.0 Ohm");
    EXPECT_EQ(TextAt(p, 14, 62, 14), " Pe  = 100.0 W");
    EXPECT_EQ(TextAt(p, 17, 3, 15), "WOOFER : TEST-W");
    EXPECT_EQ(TextAt(p, 17, 34, 15), "PRODUTT. : ACME");
    EXPECT_EQ(TextAt(p, 17, 60, 18), "DATI MISURATI : SI");
    EXPECT_EQ(TextAt(p, 22, 25, 32), "Immissione dei dati completata !");
    EXPECT_EQ(p.con.page.pixel(300, 315), 4);  // the red line over the instructions
    EXPECT_EQ(p.con.speaker.log.back(), "O4G12EE");
}

TEST(ManualEntry, AlternativeInputs) {
    struct Case {
        const char* name;
        Field field;
        const char* answer;
    };
    // Cms of the example woofer: 1 / (pi^2 Fs^2 Mms 4); De of Sd 0.05: sqrt(4 Sd / pi).
    const Case cases[] = {
        {"Cms for Mms", Mms, "\n.000938173"},
        {"De for Sd", Sd, "\n.252313"},
    };
    for (const Case& c : cases) {
        EntryRun r(With(c.field, c.answer));
        EXPECT_TRUE(r.p.con.keys.empty()) << c.name;
        EXPECT_NEAR(r.p.woofer.Mms, 0.03f, 1e-6) << c.name;
        EXPECT_NEAR(r.p.woofer.Sd, 0.05f, 1e-6) << c.name;
    }
}

TEST(ManualEntry, BxLForZmax) {
    // BxL implied by Qe: sqrt(2 pi Fs Mms Re / Qe) = 9.2100; Zmax = BxL^2 / (Mms Fs 2 pi) Qm + Re.
    EntryRun r(With(Zmax, "\n9.21"));
    EXPECT_TRUE(r.p.con.keys.empty());
    EXPECT_NEAR(r.p.woofer.Zmax, 9.21 * 9.21 / (0.03 * 30 * 6.283186) * 3 + 6, 1e-3);
}

TEST(ManualEntry, MassFromVasWhenNeitherMmsNorCmsIsGiven) {
    std::vector<std::string> a = GoodAnswers();
    a[Mms] = "\n";  // Mms and Cms empty: accepted as 0
    a[Vas] = "\n.3294";  // Vas empty with Mms 0: asked again
    EntryRun r(Script(a));
    EXPECT_TRUE(r.p.con.keys.empty());
    EXPECT_NEAR(r.p.woofer.Mms, 0.03f, 1e-5);
    EXPECT_EQ(TextAt(r.p, 8, 35, 14), "Mms = .0300 Kg");
}

TEST(ManualEntry, QRule) {
    struct Case {
        const char* name;
        const char* qm;
        const char* qe;
        const char* qt;
        float qmExpected, qeExpected;
    };
    const Case cases[] = {
        {"Qm and Qt give Qe", "3", "", ".36", 3, 3 * 0.36f / 2.64f},
        {"Qe and Qt give Qm", "", ".4", ".36", 0.4f * 0.36f / 0.04f, 0.4f},
        // Only one Q and no Qt: the obligatory-Q message (a key), back to Qm.
        {"one Q only", "3", "", "\n 3\n.4\n", 3, 0.4f},
        // Neither Qm nor Qe: the message comes at the Qe question.
        {"no Qm, no Qe", "", "\n 3\n.4", "", 3, 0.4f},
        // Mended: a Qt not below the given Q cannot complete the third one; incoherent, back to Qm.
        {"Qt equal to Qm", "3", "", "3\n 3\n.4\n", 3, 0.4f},
        {"Qt above Qm", "3", "", "4\n 3\n.4\n", 3, 0.4f},
        {"Qt above Qe", "", ".4", ".5\n 3\n.4\n", 3, 0.4f},
    };
    for (const Case& c : cases) {
        std::vector<std::string> a = GoodAnswers();
        a[Qm] = c.qm, a[Qe] = c.qe, a[Qt] = c.qt;
        EntryRun r(Script(a));
        EXPECT_TRUE(r.p.con.keys.empty()) << c.name;
        EXPECT_NEAR(r.p.woofer.Qm, c.qmExpected, 1e-4) << c.name;
        EXPECT_NEAR(r.p.woofer.Qe, c.qeExpected, 1e-5) << c.name;
        EXPECT_GT(r.p.woofer.Qt, 0) << c.name;
    }
}

TEST(ManualEntry, QCrossCheckAtFivePercent) {
    // |1/3 + 1/0.4 - 1/0.36| = 0.056 < 0.05/0.36: accepted.
    EntryRun accepted(With(Qt, ".36"));
    EXPECT_TRUE(accepted.p.con.keys.empty());
    EXPECT_FLOAT_EQ(accepted.p.woofer.Qt, 0.36f);

    // |1/3 + 1/0.4 - 1/0.30| = 0.5 > 0.05/0.30: incoherent, all three Q cleared, back to Qm.
    EntryRun refused(With(Qt, ".30\n 3\n.4\n"));
    EXPECT_TRUE(refused.p.con.keys.empty());
    EXPECT_NEAR(refused.p.woofer.Qt, 3 * 0.4 / 3.4, 1e-6);

    // Without checks the same values pass.
    std::vector<std::string> a = GoodAnswers();
    a[Qt] = ".30";
    EntryRun unchecked(Script(a, "4"));
    EXPECT_TRUE(unchecked.p.con.keys.empty());
    EXPECT_FLOAT_EQ(unchecked.p.woofer.Qt, 0.30f);
}

// Each cross-check at each tolerance, one case just inside and one just outside: a refused
// answer is followed by the answers the check sends back to, and ends on the derived value.
TEST(ManualEntry, CrossChecksAtEachTolerance) {
    EntryRun derived(Script(GoodAnswers()));
    const float vas = derived.p.woofer.Vas;  // from Mms and Sd
    const float bxl = std::sqrt(2 * 3.14159265f * 30 * 0.03f * 6 / 0.4f);  // from Qe, Fs, Mms and Re
    struct Case {
        const char* tolerance;
        float limit;
    };
    const Case tolerances[] = {{"1", 0.05f}, {"2", 0.1f}, {"3", 0.2f}};
    auto number = [](float x) { return std::to_string(x); };
    for (const Case& t : tolerances) {
        for (const float side : {1.002f, 0.998f}) {
            const bool inside = side > 1;
            const std::string name =
                std::string("tolerance ") + t.tolerance + (inside ? " inside" : " outside");
            // 1/Qm + 1/Qe against 1/Qt, from below: Qt >= (1 - t) / (1/Qm + 1/Qe).
            const float qt = side * (1 - t.limit) / (1 / 3.0f + 1 / 0.4f);
            std::vector<std::string> a = GoodAnswers();
            a[Qt] = number(qt) + (inside ? "" : "\n 3\n.4\n");
            EntryRun q(Script(a, t.tolerance));
            EXPECT_TRUE(q.p.con.keys.empty()) << name;
            EXPECT_NEAR(q.p.woofer.Qt, inside ? qt : 3 * 0.4 / 3.4, 1e-6) << name;

            // Vas against the Vas from Mms and Sd, from above: Vas <= Vas(Mms) / (1 - t).
            const float typedVas = vas / (1 - t.limit) / side;
            a = GoodAnswers();
            a[Vas] = number(typedVas) + (inside ? "" : "\n 30\n\n\n\n.03\n.05\n");
            EntryRun v(Script(a, t.tolerance));
            EXPECT_TRUE(v.p.con.keys.empty()) << name;
            EXPECT_NEAR(v.p.woofer.Vas, inside ? typedVas : vas, 1e-4 * vas) << name;

            // BxL against the BxL from Qe, from below: BxL >= BxL(Qe) / (1 + t).
            a = GoodAnswers();
            a[Zmax] = "\n" + number(bxl / (1 + t.limit) * side) +
                      (inside ? "" : "\n 30\n\n.4\n\n.03\n\n\n\n\n\n6\n40");
            EntryRun b(Script(a, t.tolerance));
            EXPECT_TRUE(b.p.con.keys.empty()) << name;
            EXPECT_EQ(b.p.woofer.Zmax == 40, !inside) << name;  // 40 typed after a refusal
        }
    }
}

TEST(ManualEntry, RangeLimits) {
    struct Case {
        const char* name;
        Field field;
        const char* answer;
        int refusalCues;
    };
    const Case cases[] = {
        {"Znom 16 accepted", Znom, "16", 0},
        {"Znom 16.1 refused", Znom, "16.1\n8", 1},
        {"Znom empty refused", Znom, "\n8", 1},
        {"Xmax 0.06 accepted", Xmax, ".06", 0},
        {"Xmax 0.0601 refused", Xmax, ".0601\n.005", 1},
        {"Mms 1 refused", Mms, "1\n.03", 1},
        {"Znom 16.001 refused", Znom, "16.001\n8", 1},
        {"Xmax 0.06001 refused", Xmax, ".06001\n.005", 1},
        {"Mms 0.9999 accepted", Mms, ".9999", 0},
        {"Mms 1.0001 refused", Mms, "1.0001\n.03", 1},
        {"Sd 0.5 accepted", Sd, ".5", 0},
        {"Sd 0.5001 refused", Sd, ".5001\n.05", 1},
        {"De 0.797 accepted", Sd, "\n.797", 0},
        {"De 0.798 refused", Sd, "\n.798\n.05", 1},
        {"Fs 0.001 accepted", Fs, ".001", 0},
        {"Fs 0 refused", Fs, "0\n30", 1},
        {"Xmax 0 refused", Xmax, "0\n.005", 1},
        {"Pe 0.001 accepted", Pe, ".001", 0},
        {"Re just below Znom accepted", Re, "7.99", 0},
        {"Zmax just above Znom accepted", Zmax, "8.01", 0},
        {"Sd 0.6 refused", Sd, ".6\n.05", 1},
        {"De 0.8 refused", Sd, "\n.8\n.05", 1},
        {"Sd and De empty refused", Sd, "\n\n.05", 1},
        {"Fs empty refused", Fs, "\n30", 1},
        {"Re empty refused", Re, "\n6", 1},
        {"Pe empty refused", Pe, "\n100", 1},
        // Re not below Znom and Zmax not above it: the incoherence message (cue and a key).
        {"Re equal to Znom", Re, "8\n 6", 1},
        {"Zmax not above Znom", Zmax, "8\n 40", 1},
    };
    for (const Case& c : cases) {
        EntryRun r(With(c.field, c.answer));
        EXPECT_TRUE(r.p.con.keys.empty()) << c.name;
        EXPECT_EQ(r.result, "") << c.name;
        EXPECT_EQ(CueCount(r.p, "L15O0F"), c.refusalCues) << c.name;
        // A refused answer is followed by the good one: the woofer must end as the good one,
        // or a value past the limit was taken and the retry went to the next question.
        SCOPED_TRACE(c.name);
        if (c.refusalCues > 0) ExpectGoodWoofer(r);
    }
}

// Mms from Vas keeps to the limit of a typed Mms: c^2 Sd^2 / (Fs^2 pi^2 Vas 4) 1.18 is 1.0012 kg
// for Vas 0.00987 m^3 (refused, Vas asked again) and 0.9982 kg for 0.0099.
TEST(ManualEntry, MmsFromVasKeepsToTheMmsLimit) {
    std::vector<std::string> a = GoodAnswers();
    a[Mms] = "\n";  // Mms and Cms empty
    a[Vas] = ".00987\n.0099";
    EntryRun r(Script(a));
    EXPECT_TRUE(r.p.con.keys.empty());
    EXPECT_EQ(CueCount(r.p, "L15O0F"), 1);
    EXPECT_NEAR(r.p.woofer.Mms, 0.99821, 1e-4);
    EXPECT_EQ(r.p.woofer.Vas, 0.0099f);
}

TEST(ManualEntry, VasCrossCheckSendsBackToFs) {
    // Vas 0.1 against 0.329 from Mms and Sd: Fs, Mms, Sd and Vas cleared, all fields again
    // (empty answers keep the Q values).
    std::vector<std::string> a = GoodAnswers();
    a[Vas] = ".1\n 30\n\n\n\n.03\n.05\n";
    EntryRun r(Script(a));
    ExpectGoodWoofer(r);
    EXPECT_EQ(CueCount(r.p, "L15O0F"), 1);
}

TEST(ManualEntry, BxLCrossCheckSendsBackToFs) {
    // BxL 8 against 9.21 implied by Qe: Fs, Mms, Qe, Re and Zmax cleared.
    std::vector<std::string> a = GoodAnswers();
    a[Zmax] = "\n8\n 30\n\n.4\n\n.03\n\n\n\n\n\n6\n40";  // empty Sd asks De too
    EntryRun r(Script(a));
    ExpectGoodWoofer(r);
}

TEST(ManualEntry, NameAndMakerLengths) {
    EntryRun sixteen(With(Name, "ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(sixteen.p.woofer.Name, "ABCDEFGHIJKLMNOP");

    // 17 characters: the message, a key, the name emptied and asked again.
    EntryRun seventeen(With(Name, "ABCDEFGHIJKLMNOPQ\n X"));
    EXPECT_TRUE(seventeen.p.con.keys.empty());
    EXPECT_EQ(seventeen.p.woofer.Name, "X");
    EXPECT_EQ(CueCount(seventeen.p, "L15O0F"), 1);

    EntryRun maker(With(Maker, "\nABCDEFGHIJKLMNOPQ\n ACME"));
    EXPECT_TRUE(maker.p.con.keys.empty());
    EXPECT_EQ(maker.p.woofer.Maker, "ACME");
    EXPECT_EQ(CueCount(maker.p, "L15O0F"), 2);
    EntryRun maker16(With(Maker, "ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(maker16.p.woofer.Maker, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(CueCount(maker16.p, "L15O0F"), 0);
}

// A maker only of "+" is the archive's mark of a deleted record: refused with the cue and a
// message, then asked again; a "+" beside other characters is a maker like any other.
TEST(ManualEntry, AMakerOnlyOfPlusSignsIsRefused) {
    const struct {
        const char* typed;
        const char* maker;
        int refusals;
    } cases[] = {{"+\n ACME", "ACME", 1},
                 {"++++++++++++++++\n ACME", "ACME", 1},
                 {"+A", "+A", 0},
                 {"A+", "A+", 0},
                 {"+ +", "+ +", 0}};
    for (const auto& c : cases) {
        EntryRun r(With(Maker, c.typed));
        EXPECT_TRUE(r.p.con.keys.empty()) << c.typed;
        EXPECT_EQ(r.p.woofer.Maker, c.maker) << c.typed;
        EXPECT_EQ(CueCount(r.p, "L15O0F"), c.refusals) << c.typed;
    }
}

TEST(ManualEntry, AbandonAndCancel) {
    EntryRun atFs(Script({"q"}, "1", ""));
    EXPECT_EQ(atFs.result, "R");
    EXPECT_EQ(atFs.p.con.speaker.log.back(), "L05O0F");

    EntryRun atCms(Script({"30", "3", ".4", "", "", "Q"}, "2", ""));
    EXPECT_EQ(atCms.result, "R");

    EntryRun atVerified(Script(GoodAnswers(), "3", "xq"));
    EXPECT_EQ(atVerified.result, "R");
    EXPECT_EQ(CueCount(atVerified.p, "L15O0F"), 1);

    Program p;
    p.con.queueKeys("{ENTER}");
    EXPECT_EQ(ManualEntry(p, StoreRecord), "R");
    EXPECT_TRUE(p.con.speaker.log.size() < 3);  // no question was asked
}

TEST(ManualEntry, CorrectionKeepsRedValuesOnEmptyAnswers) {
    Program p;
    p.con.queueKeys(Script(GoodAnswers(), "1", "SC"));
    EXPECT_THROW(ManualEntry(p, StoreRecord), KeysExhausted);
    EXPECT_EQ(p.con.page.cell(5, 4).colour, 12);  // Fs, being asked
    EXPECT_EQ(p.con.speaker.log.back(), "O4L30AC");
    EXPECT_NE(std::find(p.con.speaker.log.begin(), p.con.speaker.log.end(), "tone 1200 3"),
              p.con.speaker.log.end());

    std::string keys = Script(GoodAnswers(), "1", "SC");
    // Every field kept (empty Mms, Sd and Zmax also ask Cms, De and BxL), verified changed to NO.
    keys += std::string(17, '\n') + "N" + "E";
    EntryRun r(keys);
    EXPECT_TRUE(r.p.con.keys.empty());
    EXPECT_FLOAT_EQ(r.p.woofer.Fs, 30);
    EXPECT_EQ(r.p.woofer.Name, "TEST-W");
    EXPECT_EQ(r.p.woofer.Verified, "NO");
    EXPECT_EQ(r.p.con.page.cell(5, 4).colour, 7);
}

// The first red cell of the data area (rows 5 to 17), {0, 0} when none is red.
std::pair<int, int> FirstRedCell(const Program& p) {
    for (int row = 5; row <= 17; ++row)
        for (int col = 1; col <= 80; ++col)
            if (p.con.page.cell(row, col).colour == 12) return {row, col};
    return {0, 0};
}

TEST(ManualEntry, CorrectionAsksEachQuestionValueInRed) {
    // Empty answers keep every value; an empty Mms, Sd or Zmax also asks its alternative,
    // while the field itself stays red until its value is accepted.
    struct Case {
        int column;
        const char* prompt;
        int row, col;
    };
    const Case questions[] = {
        {17, "Frequenza di risonanaza ( Fs espressa in Hz ) = ", 5, 4},
        {15, "Fattore di merito meccanico ( Qm è numero puro ) = ", 5, 35},
        {15, "Fattore di merito elettrico ( Qe è numero puro ) = ", 5, 63},
        {14, "Fattore di merito totale ( Qt è un numero puro ) = ", 8, 4},
        {15, "Massa meccanica mobile  espressa in Kg ( Mms ) = ", 8, 35},
        {16, "Cedevolezza meccanica espressa in m/N ( Cms ) = ", 8, 35},
        {12, "Superfice mobile del diaframma espressa in m^2 ( Sd ) = ", 8, 63},
        {13, "Diametro del diaframma mobile  espresso in m ( De ) = ", 8, 63},
        {9, "Volume ac. equivalente alla cedev. espresso in m^3  ( Vas ) = ", 11, 3},
        {12, "Valore nominale dell'impedenza espresso in Ohm ( Znom ) = ", 11, 34},
        {9, "Max spost. possibile del diaframma  espresso in m ( Xmax  ) = ", 11, 62},
        {10, "Resistenza Ohmica dell'avvolgimento  espressa in Ohm ( Re ) = ", 14, 4},
        {14, "Impedenza alla risonanza espressa in Ohm ( Zmax ) = ", 14, 34},
        {13, "Fattore di forza espresso in Newton/Ampere ( BxL  ) = ", 14, 34},
        {4, "Potenza el. max applicabile alla bob. mobile espressa in Watt ( Pe ) = ", 14, 62},
        {7, "Nome esatto del woofer  come indic. dal costruttore = ", 17, 3},
        {22, "Nome esatto produttore del woofer = ", 17, 34},
        {20, "DATI VERIFICATI STRUMENTALMENTE ?  [ S/N ]", 17, 60},
    };
    int answered = 0;
    for (const Case& q : questions) {
        Program p;
        p.con.files.makeDirs("\\HFX\\Woofers");
        p.con.queueKeys(Script(GoodAnswers(), "1", "SC") + std::string(answered, '\n'));
        EXPECT_THROW(ManualEntry(p, StoreRecord), KeysExhausted);
        EXPECT_EQ(TextAt(p, 26, q.column, static_cast<int>(TextLength(q.prompt))), q.prompt) << answered;
        EXPECT_EQ(FirstRedCell(p), std::make_pair(q.row, q.col)) << q.prompt;
        ++answered;
    }
    // The first pass shows nothing in red.
    Program p;
    p.con.queueKeys(Script(GoodAnswers(), "1", ""));
    EXPECT_THROW(ManualEntry(p, StoreRecord), KeysExhausted);
    EXPECT_EQ(FirstRedCell(p), std::make_pair(0, 0));
}

TEST(ManualEntry, KeptReMustStayBelowACorrectedZnom) {
    // Without checks; correction: Znom lowered to 4 while Re 6 is kept by an empty answer.
    std::string keys = Script(GoodAnswers(), "4", "SC");
    keys += std::string(9, '\n') + "4\n" + "\n" + "\n" + "x3\n" + std::string(5, '\n') + "SE";
    EntryRun r(keys);
    EXPECT_TRUE(r.p.con.keys.empty());
    EXPECT_FLOAT_EQ(r.p.woofer.Znom, 4);
    EXPECT_FLOAT_EQ(r.p.woofer.Re, 3);
}

TEST(ManualEntry, NoteUpTo42Characters) {
    const std::string note42(42, 'n');
    EntryRun r(Script(GoodAnswers(), "1", "SN" + std::string(43, 'x') + "\n " + note42 + "\nE"));
    EXPECT_TRUE(r.p.con.keys.empty());
    EXPECT_EQ(r.p.woofer.Notes, note42);
    EXPECT_EQ(r.result, "");
}

TEST(ManualEntry, EndMenuAfterStoring) {
    // Store (append), no more woofers, then E, Q or R becomes the result.
    for (const char* last : {"E", "Q", "R"}) {
        EntryRun r(Script(GoodAnswers(), "1", std::string("SxMCxN") + "z" + last));
        EXPECT_TRUE(r.p.con.keys.empty()) << last;
        EXPECT_EQ(r.result, last);
        EXPECT_TRUE(r.p.con.files.exists("\\HFX\\Woofers\\Woofers.NEW"));
    }
    // Store cancelled: back to the end menu; then another woofer after a store.
    Program p;
    p.con.files.makeDirs("\\HFX\\Woofers");
    p.con.queueKeys(Script(GoodAnswers(), "1", "SM{ENTER}MCS") + Script(GoodAnswers(), "", "NE"));
    EXPECT_EQ(ManualEntry(p, StoreRecord), "");
    EXPECT_TRUE(p.con.keys.empty());
}

TEST(ManualEntry, YesNoQuestionsInEitherCase) {
    // The verified question, then the end menu: E, or store (append) and answer whether more
    // woofers follow. Any other letter sounds the refusal cue and is ignored.
    struct Case {
        const char* after;
        const char* verified;
        int refusalCues;
    };
    const Case cases[] = {
        {"SE", "SI", 0},  {"sE", "SI", 0},    {"NE", "NO", 0},    {"nE", "NO", 0},     {"xsE", "SI", 1},
        {"TnE", "NO", 1}, {"SMCNE", "SI", 0}, {"SMCnE", "SI", 0}, {"SMCxnE", "SI", 1}, {"SMCyNE", "SI", 1},
    };
    for (const Case& c : cases) {
        EntryRun r(Script(GoodAnswers(), "1", c.after));
        EXPECT_TRUE(r.p.con.keys.empty()) << c.after;
        EXPECT_EQ(r.p.woofer.Verified, c.verified) << c.after;
        EXPECT_EQ(CueCount(r.p, "L15O0F"), c.refusalCues) << c.after;
    }
    // "s" to more woofers starts a new one.
    EntryRun more(Script(GoodAnswers(), "1", "SMCs") + Script(GoodAnswers(), "", "nE"));
    EXPECT_TRUE(more.p.con.keys.empty());
    EXPECT_EQ(more.p.woofer.Verified, "NO");
}

TEST(ManualEntry, StoreFailingWithAFileErrorKeepsTheTypedWoofer) {
    // The archive directory is missing: the error resumes at the main menu, which offers the
    // woofer as typed, its derived quantities computed.
    Program p;
    p.con.queueKeys(Script(GoodAnswers(), "1", "SMC"));
    try {
        ManualEntry(p, StoreRecord);
        FAIL();
    } catch (const NumberedError& e) {
        EXPECT_EQ(e.number, err::PathNotFound);
    }
    EXPECT_EQ(p.woofer.Name, "TEST-W");
    EXPECT_EQ(p.woofer.Maker, "ACME");
    EXPECT_FLOAT_EQ(p.woofer.Zmax, 40);
    EXPECT_FLOAT_EQ(p.derived.Qe0, 0.4f);
    EXPECT_NEAR(p.derived.BxL, std::sqrt(2 * 3.141593 * 30 * 0.03 * 34 / 3), 1e-3);
}

}  // namespace
}  // namespace tvx
