// A design dialog refused or cancelled leaves the box exactly as it was last committed: the
// values typed before the cancel, a type chosen in the type dialog and the impossible chambers
// of a refused symmetric load are all forgotten.
#include <gtest/gtest.h>

#include "design_fixture.h"
#include "enclosure/enclosure.h"

namespace tvx {
namespace {

using testing::ProgramWithWoofer;

TEST(DesignCancel, EveryRefusalOrCancelRestoresTheBox) {
    struct Case {
        const char* what;
        TypeDialog dialog;
        const char* keys;
        float Qt = 0.383f;
    };
    // From a closed box of 0.05 m^3 for a woofer of Fs 30 Hz, Qt 0.383, Vas 0.1 m^3 (Qt 0.7:
    // no B6 alignment).
    const Case cases[] = {
        {"type dialog left", TypeDialog::Ask, "{ENTER}"},
        {"reflex table cancelled", TypeDialog::Ask, "1{ENTER}"},
        {"reflex free tuning abandoned at Fb", TypeDialog::Ask, "1A0.04{ENTER}{ENTER}{ENTER}"},
        {"reflex B6 refused", TypeDialog::Ask, "1C{ENTER}", 0.7f},
        {"closed box Qtc below Qt", TypeDialog::Skip, "20.3{ENTER}x{ENTER}"},
        {"symmetric menu cancelled", TypeDialog::Ask, "3{ENTER}"},
        {"symmetric way 1 abandoned", TypeDialog::Ask, "31{ENTER}{ENTER}{ENTER}"},
        {"symmetric way 3 Fc below Fs", TypeDialog::Ask, "330.2{ENTER}1{ENTER}xx{ENTER}"},
        {"symmetric way 4 tuning below Fs", TypeDialog::Ask, "340.02{ENTER}20{ENTER}x{ENTER}"},
        {"symmetric way 5 Fc below Fs", TypeDialog::Ask, "354{ENTER}0.2{ENTER}xx{ENTER}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = ProgramWithWoofer(c.Qt, 30, 0.1f);
        p->box.BoxKind = ClosedBox;
        p->con.queueKeys("10.05{ENTER}x");
        ChooseBoxType(*p, DesignAnew, TypeDialog::Skip);
        ASSERT_EQ(p->state.boxTypeText, "BOX CHIUSO");
        const BoxDesign committed = p->box;

        p->con.queueKeys(c.keys);
        ChooseBoxType(*p, DesignAnew, c.dialog);
        EXPECT_TRUE(p->con.keys.empty()) << "the dialog ended where the keys did";
        EXPECT_TRUE(p->box == committed);
        EXPECT_EQ(p->box.Vb, 0.05f);
        EXPECT_EQ(p->box.BoxKind, ClosedBox);
        EXPECT_EQ(p->state.boxTypeText, "BOX CHIUSO");
    }
}

TEST(DesignCancel, ACommitKeepsTheNewBox) {
    auto p = ProgramWithWoofer(0.383f, 30, 0.1f);
    p->box.BoxKind = ClosedBox;
    p->con.queueKeys(
        "10.05{ENTER}x"
        "10.04{ENTER}x");
    ChooseBoxType(*p, DesignAnew, TypeDialog::Skip);
    ChooseBoxType(*p, DesignAnew, TypeDialog::Skip);
    EXPECT_EQ(p->box.Vb, 0.04f);
    EXPECT_EQ(p->box.LastVb, 0.04f);
}

}  // namespace
}  // namespace tvx
