// The closed box for a woofer of Qt 0.35, Fs 30 Hz, Vas 0.06 m^3: Vb 0.02 and Qtc 0.70 go
// together (Qtc = 0.35 * sqrt(1 + 0.06/0.02)), and Fc = 2 Fs.
#include <gtest/gtest.h>

#include "design_fixture.h"
#include "enclosure/enclosure.h"
#include "platform/errors/numbered_error.h"

namespace tvx {
namespace {

using testing::CueCount;
using testing::ProgramWithWoofer;
using testing::ScreenShows;
using testing::TextAt;

class ClosedBoxDesign : public testing::DesignDialog {
protected:
    ClosedBoxDesign() : DesignDialog(0.35f, 30, 0.06f, ClosedBox) {}
};

TEST_F(ClosedBoxDesign, ByVolume) {
    Design("10.02{ENTER}x");
    const BoxDesign& b = p->box;
    EXPECT_NEAR(b.Qtc, 0.70f, 1e-6f);
    EXPECT_NEAR(b.Fc, 60.0f, 1e-4f);
    EXPECT_EQ(p->state.boxTypeText, "BOX CHIUSO");
    EXPECT_EQ(b.Vab2, b.Vb);
    EXPECT_EQ(b.Vb1, 0);
    EXPECT_GT(b.LogF3, 1.0f);
}

TEST_F(ClosedBoxDesign, ByQ) {
    Design("20.70{ENTER}x");
    EXPECT_NEAR(p->box.Vb, 0.02f, 1e-6f);
    EXPECT_FLOAT_EQ(p->box.Qtc, 0.70f);
    EXPECT_NEAR(p->box.Fc, 60.0f, 1e-4f);
}

// While the panel waits after the value typed, the one that follows from it is on the panel:
// Vb 0.02 with Qtc 0.70 (Qtc = 0.35 * sqrt(1 + 0.06/0.02)).
TEST_F(ClosedBoxDesign, FollowingValueShownWhileWaiting) {
    struct Case {
        const char* keys;
        int column;
        const char* shown;
    };
    const Case cases[] = {{"10.02{ENTER}", 54, "Qtc =  0.70"}, {"20.70{ENTER}", 51, "Vb (m^3) = 0.0200"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        p->con.queueKeys(c.keys);
        EXPECT_THROW(ChooseBoxType(*p, DesignAnew, TypeDialog::Skip), KeysExhausted);  // waiting for a key
        EXPECT_EQ(TextAt(*p, 19, c.column, static_cast<int>(std::string(c.shown).size())), c.shown);
    }
}

TEST_F(ClosedBoxDesign, StepUpOfQtcEchoesOneDecimal) {
    p->box.Qtc = 0.70f;
    p->con.queueKeys("2+0.05{ENTER}");
    EXPECT_THROW(ChooseBoxType(*p, DesignAnew, TypeDialog::Skip), KeysExhausted);  // waiting after the echo
    EXPECT_FLOAT_EQ(p->box.Qtc, 0.75f);
    EXPECT_EQ(TextAt(*p, 17, 54, 22), "Qtc =  0.8" + std::string(12, ' '));
}

TEST_F(ClosedBoxDesign, EchoReplacesALongerTypedValue) {
    struct Case {
        const char* keys;
        int column;
        const char* shown;
    };
    const Case cases[] = {{"20.707{ENTER}", 54, "Qtc =  0.7"},
                          {"12.3456789{ENTER}", 51, "Vb (m^3) = 2.3457"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        p->con.queueKeys(c.keys);
        EXPECT_THROW(ChooseBoxType(*p, DesignAnew, TypeDialog::Skip),
                     KeysExhausted);  // waiting after the echo
        const std::string shown = c.shown;
        EXPECT_EQ(TextAt(*p, 17, c.column, 76 - c.column),
                  shown + std::string(76 - c.column - shown.size(), ' '));
    }
}

TEST_F(ClosedBoxDesign, QtcBelowQtIsIllegal) {
    p->box.Qtc = 0.70f;
    p->con.queueKeys("20.30{ENTER}");
    EXPECT_THROW(ChooseBoxType(*p, DesignAnew, TypeDialog::Skip), KeysExhausted);
    EXPECT_TRUE(ScreenShows(*p, "ATTENZIONE  Qtc ILLEGALE !!!"));
    EXPECT_TRUE(ScreenShows(*p, "(non è ammissibile Qtc < Qt)"));

    Design("x{ENTER}");  // back to the choice, which ENTER cancels
    EXPECT_TRUE(ScreenShows(*p, "1) Vb           2) Qtc"));
    EXPECT_FALSE(ScreenShows(*p, "ILLEGALE"));
    EXPECT_FLOAT_EQ(p->box.Qtc, 0.70f);
    EXPECT_EQ(p->state.boxTypeText, "");
}

TEST_F(ClosedBoxDesign, QtcEqualToQtIsAnEmptyEntry) {
    Design("20.35{ENTER}{ENTER}");  // no Qtc yet: abandoned, back to the choice
    EXPECT_EQ(p->box.Qtc, 0);
    EXPECT_EQ(CueCount(*p, "L15O0F"), 2);
    EXPECT_EQ(p->state.boxTypeText, "");
}

TEST(ClosedBoxKeptQtc, NotAboveTheWooferQtIsIllegal) {
    // A Qtc left by a design for a woofer of lower Q would need a negative or infinite box.
    for (const float kept : {0.30f, 0.35f}) {
        auto p = ProgramWithWoofer(0.35f, 30, 0.06f);
        p->box.BoxKind = ClosedBox;
        p->box.Qtc = kept;
        p->box.Vb = 0.05f;
        p->con.queueKeys("2{ENTER}");
        EXPECT_THROW(ChooseBoxType(*p, DesignAnew, TypeDialog::Skip), KeysExhausted) << kept;
        EXPECT_TRUE(ScreenShows(*p, "ATTENZIONE  Qtc ILLEGALE !!!")) << kept;
        EXPECT_FLOAT_EQ(p->box.Vb, 0.05f);
    }
}

TEST_F(ClosedBoxDesign, OtherKeysAreRefusedWithoutRedrawing) {
    Design("a{ENTER}");
    EXPECT_EQ(CueCount(*p, "L15O0F"), 2);
    EXPECT_EQ(p->state.boxTypeText, "");
}

TEST_F(ClosedBoxDesign, KeepBoxFollowsANewWoofer) {
    Design("10.02{ENTER}x");
    p->woofer.Qt = 0.40f;
    p->woofer.Fs = 25;
    ChooseBoxType(*p, KeepBox, TypeDialog::Skip);
    EXPECT_FLOAT_EQ(p->box.Vb, 0.02f);
    EXPECT_NEAR(p->box.Qtc, 0.80f, 1e-6f);
    EXPECT_NEAR(p->box.Fc, 50.0f, 1e-4f);
}

TEST(ClosedBoxKeepBox, EmptyBoxIsAnArithmeticFault) {
    auto p = ProgramWithWoofer(0.35f, 30, 0.06f);
    p->box.BoxKind = ClosedBox;
    EXPECT_THROW(ChooseBoxType(*p, KeepBox, TypeDialog::Skip), NumberedError);
}

}  // namespace
}  // namespace tvx
