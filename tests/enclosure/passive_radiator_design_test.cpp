// The passive-radiator design for a woofer of Qt 0.383, Fs 30 Hz, Vas 0.1 m^3 (alignment row
// 5: 0.0778 m^3 at 30 Hz) and two radiators of 20 Hz, Qms 6, 0.05 m^2, 12 mm, Vas 0.278 m^3:
// Cms = 0.278 / (1.18 · 345^2 · 0.05^2) = 7.9175e-4 m/N, Mms = 1 / ((2·pi·20)^2 · Cms) = 80 g;
// fN = 30 / sqrt(1 + 2 · 0.278 / 0.0778) = 10.51 Hz, M = 1 / ((2·pi·fN)^2 · Cms) = 289.6 g,
// so 209.6 g added on each.
#include <gtest/gtest.h>

#include <string>

#include "design_fixture.h"
#include "enclosure/enclosure.h"
#include "enclosure/reflex_alignments.h"
#include "platform/errors/numbered_error.h"

namespace tvx {
namespace {

using testing::CueCount;
using testing::TextAt;

// Fs, Qms, Sd, Xmax, Vas, Mms (empty: derived) and the count.
const std::string RadiatorKeys = "20{ENTER}6{ENTER}0.05{ENTER}0.012{ENTER}0.278{ENTER}{ENTER}2{ENTER}";

class RadiatorDesign : public testing::DesignDialog {
protected:
    RadiatorDesign() : DesignDialog(0.383f, 30, 0.1f, PassiveRadiator) {}
    bool OnAlignmentTable() const { return TextAt(*p, 7, 58, 17) == "in RAD. PASSIVO :"; }
    bool OnRadiatorData() const { return TextAt(*p, 10, 50, 18) == "DATI DEL RADIATORE"; }
};

TEST_F(RadiatorDesign, TableRowTunedByTheAddedMass) {
    EXPECT_THROW(Design(RadiatorKeys + "5"), KeysExhausted);  // the tuning waits for a key
    EXPECT_EQ(TextAt(*p, 14, 47, 25), "M. aggiunta (g) =   209.6");
    EXPECT_EQ(TextAt(*p, 15, 47, 23), "fN (Hz)         =  10.5");
    EXPECT_EQ(TextAt(*p, 16, 47, 23), "fB (Hz)         =  30.0");
    EXPECT_EQ(TextAt(*p, 13, 47, 19), "N. radiatori    = 2");

    Design(RadiatorKeys + "5 ");
    const BoxDesign& b = p->box;
    EXPECT_EQ(p->state.boxTypeText, "RAD. PASSIVO");
    EXPECT_EQ(b.BoxKind, PassiveRadiator);
    EXPECT_EQ(b.Vb, b.AlignmentTable[4].Vb);
    EXPECT_EQ(b.Fb, 30);
    EXPECT_EQ(b.Qb, VentedBoxLossQ(b.Vb));
    EXPECT_EQ(b.Radiator, (RadiatorData{20, 6, 0.05f, 0.012f, 0.278f, b.Radiator.Mms, 2}));
    EXPECT_NEAR(b.Radiator.Mms, 0.07998f, 1e-5f);
    EXPECT_NEAR(b.RadiatorAddedMass, 0.2096f, 1e-4f);
    EXPECT_NEAR(b.RadiatorFn, 10.51f, 0.01f);
    EXPECT_EQ(b.LastRadiator, b.Radiator);
    EXPECT_EQ(b.VentArea, 0);
    EXPECT_GT(b.LogF3, 0);  // evaluated
}

TEST_F(RadiatorDesign, FreeTuningAndTheSameDesignAgain) {
    const std::string keys = RadiatorKeys + "A0.05{ENTER}25{ENTER} ";
    Design(keys);
    EXPECT_EQ(p->box.Vb, 0.05f);
    EXPECT_EQ(p->box.Fb, 25);
    // The same box again is no change; another count is.
    EXPECT_THROW(Design("{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}A{ENTER}{ENTER} "), KeysExhausted);
    EXPECT_EQ(TextAt(*p, 14, 46, 26), "modifica al box in esame !");
    Design(" {ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}3{ENTER}A{ENTER}{ENTER} ");
    EXPECT_EQ(p->box.LastRadiator.Count, 3);
}

// Vas or Mms: the other follows; both given agree within 10 %, or neither is kept.
TEST_F(RadiatorDesign, VasOrMassAndTheirCrossCheck) {
    Design("20{ENTER}6{ENTER}0.05{ENTER}0.012{ENTER}{ENTER}0.08{ENTER}1{ENTER}5 ");
    EXPECT_NEAR(p->box.Radiator.Vas, 0.27795f, 2e-5f);
    Design("20{ENTER}6{ENTER}0.05{ENTER}0.012{ENTER}0.3{ENTER}0.08{ENTER}1{ENTER}5 ");  // 7.9 % apart
    EXPECT_EQ(p->box.Radiator.Vas, 0.3f);
    EXPECT_EQ(p->box.Radiator.Mms, 0.08f);
    const int before = CueCount(*p, "L15O0F");
    EXPECT_THROW(Design("20{ENTER}6{ENTER}0.05{ENTER}0.012{ENTER}0.31{ENTER}0.08{ENTER}"), KeysExhausted);
    EXPECT_EQ(CueCount(*p, "L15O0F"), before + 1);  // 11.5 % apart
    EXPECT_TRUE(OnRadiatorData());
    EXPECT_EQ(p->box.Radiator.Vas, 0);
    EXPECT_EQ(p->box.Radiator.Mms, 0);
}

// Each limit taken at the limit and just past it: past it the cue, and the data again.
TEST_F(RadiatorDesign, DataLimits) {
    struct Case {
        const char* what;
        std::string keys;
        bool taken;
    };
    // Up to the value at hand; a value taken leads on to the table.
    const std::string head = "20{ENTER}6{ENTER}";
    const Case cases[] = {
        {"Sd 0.5", head + "0.5{ENTER}0.012{ENTER}{ENTER}0.08{ENTER}1{ENTER}", true},
        {"Sd 0.5001", head + "0.5001{ENTER}", false},
        {"Xmax 0.06", head + "0.05{ENTER}0.06{ENTER}0.278{ENTER}{ENTER}1{ENTER}", true},
        {"Xmax 0.0601", head + "0.05{ENTER}0.0601{ENTER}", false},
        {"Mms 0.9999", head + "0.05{ENTER}0.012{ENTER}{ENTER}0.9999{ENTER}1{ENTER}", true},
        {"Mms 1", head + "0.05{ENTER}0.012{ENTER}{ENTER}1{ENTER}", false},
        {"4 radiators", head + "0.05{ENTER}0.012{ENTER}0.278{ENTER}{ENTER}4{ENTER}", true},
        {"5 radiators", head + "0.05{ENTER}0.012{ENTER}0.278{ENTER}{ENTER}5{ENTER}", false},
        {"1.5 radiators", head + "0.05{ENTER}0.012{ENTER}0.278{ENTER}{ENTER}1.5{ENTER}", false},
    };
    for (const Case& c : cases) {
        p = testing::ProgramWithWoofer(0.383f, 30, 0.1f);
        p->box.BoxKind = PassiveRadiator;
        EXPECT_THROW(Design(c.keys), KeysExhausted) << c.what;
        EXPECT_EQ(OnAlignmentTable(), c.taken) << c.what;
        EXPECT_EQ(OnRadiatorData(), !c.taken) << c.what;
        EXPECT_EQ(CueCount(*p, "L15O0F"), c.taken ? 0 : 1) << c.what;
    }
}

// A tuning the radiators cannot reach: the notice, the data again, and the committed box stays.
TEST_F(RadiatorDesign, TuningNeedingNegativeOrHeavyMassIsRefused) {
    struct Case {
        const char* tuning;
        const char* line;
    };
    // fN = 150 / sqrt(1 + 0.556 / 0.5) = 103 Hz above 20 Hz; fN = 5 / 1.45 Hz gives 2.2 kg.
    for (const Case& c : {Case{"0.5{ENTER}150{ENTER}", "negativa (fN oltre Fs rad.)"},
                          Case{"0.5{ENTER}5{ENTER}", "di 1 Kg  o  più"}}) {
        p = testing::ProgramWithWoofer(0.383f, 30, 0.1f);
        p->box.BoxKind = PassiveRadiator;
        EXPECT_THROW(Design(RadiatorKeys + "A" + c.tuning), KeysExhausted);
        EXPECT_EQ(TextAt(*p, 15, 45, 27).substr(0, std::string(c.line).size()), c.line) << c.tuning;
        EXPECT_EQ(TextAt(*p, 11, 46, 25), "Accordo  non ottenibile :");
        EXPECT_EQ(CueCount(*p, "L15O0F"), 1);
        // A key goes back to the data, all kept; Enter on the table cancels the design.
        p = testing::ProgramWithWoofer(0.383f, 30, 0.1f);
        p->box.BoxKind = PassiveRadiator;
        const BoxDesign committed = p->box;
        Design(RadiatorKeys + "A" + c.tuning + " {ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}");
        EXPECT_EQ(p->box, committed);
        EXPECT_EQ(p->state.boxTypeText, "");
    }
}

// M = 1 / ((2·pi·fN)^2 · Cms) is 1 kg at fN = 5.6563 Hz, fB = fN·sqrt(2) = 7.9993 Hz in
// 0.556 m^3 with the two radiators: 8 Hz needs 999.8 g, 7.99 Hz 1002.3 g.
TEST_F(RadiatorDesign, MovingMassStaysBelowOneKilogram) {
    Design(RadiatorKeys + "A0.556{ENTER}8{ENTER} ");
    EXPECT_EQ(p->state.boxTypeText, "RAD. PASSIVO");
    EXPECT_NEAR(p->box.Radiator.Mms + p->box.RadiatorAddedMass, 0.9998f, 1e-4f);
    p = testing::ProgramWithWoofer(0.383f, 30, 0.1f);
    p->box.BoxKind = PassiveRadiator;
    EXPECT_THROW(Design(RadiatorKeys + "A0.556{ENTER}7.99{ENTER}"), KeysExhausted);
    EXPECT_EQ(TextAt(*p, 13, 45, 26), "massa mobile del radiatore");
}

TEST_F(RadiatorDesign, KeepBoxRetunesTheRadiators) {
    Design(RadiatorKeys + "5 ");
    p->box.Vb = 0.1f;
    p->con.queueKeys("");
    ChooseBoxType(*p, KeepBox, TypeDialog::Skip);
    // fN = 30 / sqrt(1 + 0.556 / 0.1) = 11.71 Hz: M = 233.2 g, 153.2 g added.
    EXPECT_NEAR(p->box.RadiatorFn, 11.71f, 0.01f);
    EXPECT_NEAR(p->box.RadiatorAddedMass, 0.1532f, 2e-4f);
    EXPECT_EQ(p->box.LastVb, 0.1f);
}

}  // namespace
}  // namespace tvx
