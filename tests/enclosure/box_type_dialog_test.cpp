// The box type dialog: the keys that leave it, the redrawn dialog and the dispatch.
#include <gtest/gtest.h>

#include "design_fixture.h"
#include "enclosure/enclosure.h"
#include "platform/errors/numbered_error.h"

namespace tvx {
namespace {

using testing::CueCount;
using testing::ProgramWithWoofer;
using testing::TextAt;

TEST(BoxTypeDialog, KeysThatLeaveAtOnce) {
    const char* keys[] = {"{ENTER}", "x", "{F1}", "2"};
    for (const char* key : keys) {
        auto p = ProgramWithWoofer(0.35f, 30, 0.06f);
        p->box.BoxKind = ClosedBox;
        p->con.queueKeys(key);
        ChooseBoxType(*p, DesignAnew, TypeDialog::Ask);
        SCOPED_TRACE(key);
        EXPECT_EQ(p->box.BoxKind, ClosedBox);
        EXPECT_EQ(CueCount(*p, "L15O0F"), 1);
        EXPECT_TRUE(p->con.keys.empty());
        EXPECT_EQ(p->state.boxTypeText, "");
    }
}

TEST(BoxTypeDialog, DigitsBeyondFourRedrawTheDialog) {
    auto p = ProgramWithWoofer(0.35f, 30, 0.06f);
    p->con.queueKeys("59{ENTER}");
    ChooseBoxType(*p, DesignAnew, TypeDialog::Ask);
    EXPECT_EQ(CueCount(*p, "O4L40CF"), 3);
    EXPECT_EQ(CueCount(*p, "L15O0F"), 3);
    EXPECT_EQ(TextAt(*p, 8, 44, 31), "****  OPZIONE  SCELTA BOX  ****");
    EXPECT_EQ(TextAt(*p, 15, 47, 24), "3).... CARICO SIMMETRICO");
    EXPECT_EQ(TextAt(*p, 17, 47, 24), "4).... RADIATORE PASSIVO");
    EXPECT_EQ(TextAt(*p, 19, 47, 22), "...INVIO per annullare");
    EXPECT_EQ(p->box.BoxKind, NoBox);
}

// Key 4 opens the radiator's design at its first value; leaving it there keeps no type.
TEST(BoxTypeDialog, FourDesignsAPassiveRadiator) {
    auto p = ProgramWithWoofer(0.35f, 30, 0.06f);
    p->con.queueKeys("4{ENTER}");
    ChooseBoxType(*p, DesignAnew, TypeDialog::Ask);
    EXPECT_EQ(TextAt(*p, 10, 50, 18), "DATI DEL RADIATORE");
    EXPECT_EQ(CueCount(*p, "L15O0F"), 1);  // the empty Fs abandons
    EXPECT_EQ(p->box.BoxKind, NoBox);
}

TEST(BoxTypeDialog, SkippedWithoutATypeDoesNothing) {
    auto p = ProgramWithWoofer(0.35f, 30, 0.06f);
    ChooseBoxType(*p, DesignAnew, TypeDialog::Skip);
    ChooseBoxType(*p, KeepBox, TypeDialog::Skip);
    EXPECT_TRUE(p->con.speaker.log.empty());
    EXPECT_EQ(p->state.boxTypeText, "");
}

TEST(BoxTypeDialog, CancelledDesignKeepsTheTypeBefore) {
    auto p = ProgramWithWoofer(0.35f, 30, 0.06f);
    p->con.queueKeys("2{ENTER}");
    ChooseBoxType(*p, DesignAnew, TypeDialog::Ask);
    EXPECT_EQ(p->box.BoxKind, NoBox);
    EXPECT_EQ(p->state.boxTypeText, "");
}

}  // namespace
}  // namespace tvx
