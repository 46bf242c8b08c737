// What a line input reads is what its row shows: a key past the end of the field (column 79 on
// the page, 75 inside the right-hand panel) is refused with the refusal cue, and the panel's
// border stays whole whatever is typed, rubbed out and echoed over.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/e2e/typed_road.h"
#include "tests/testing/screen.h"

namespace tvx::e2e {
namespace {

using testing::TextAt;

constexpr uint8_t PanelBorder = 176;  // code page 437 of the panel's edge

int Refusals(const Program& p) {
    return static_cast<int>(std::count(p.con.speaker.log.begin(), p.con.speaker.log.end(), "L15O0F"));
}

TEST(FieldEnds, KeysPastColumn79AreRefusedAndNotRead) {
    // The Pe answer starts in column 75: "1.25E" fills the row, "+" and "2" are refused.
    const std::string upToPe = "2430\n4\n\n0.383\n\n\n0.035\n0.1\n8\n0.005\n6\n40\n";
    TypedRoad road;
    EXPECT_TRUE(road.run(upToPe + "1.25E+2"));
    EXPECT_EQ(TextAt(road.p, 26, 75, 6), "1.25E ");
    EXPECT_EQ(Refusals(road.p), 2);

    TypedRoad taken;
    EXPECT_TRUE(taken.run(upToPe + "1.25E\n"));
    EXPECT_FLOAT_EQ(taken.p.woofer.Pe, 1.25f) << "the line read is the one shown";
    EXPECT_EQ(Refusals(taken.p), 0);
}

TEST(FieldEnds, PanelBorderStaysWholeInTheSymmetricPrompts) {
    // Way 2: Vab2, then Vb1 typed with 8 characters where the field holds 7 (columns 69-75).
    TypedRoad road;
    EXPECT_TRUE(road.run(std::string(WooferC) + "232"
                                                "0.025\n"
                                                "0.016667\n"));
    for (int row = 6; row <= 22; ++row) EXPECT_EQ(road.p.con.page.cell(row, 76).code, PanelBorder) << row;
    EXPECT_EQ(TextAt(road.p, 16, 69, 7), ".0167  ");
    EXPECT_FLOAT_EQ(road.p.box.Vb1, 0.01666f);
    EXPECT_EQ(Refusals(road.p), 1);
}

TEST(FieldEnds, RubbingOutAFullPanelFieldLeavesNoHoleInTheBorder) {
    TypedRoad road;
    EXPECT_TRUE(road.run("3" + std::string(30, 'A') + "{BS}{BS}"));  // the box file name, from column 53
    EXPECT_EQ(road.p.con.page.cell(14, 76).code, PanelBorder);
    EXPECT_EQ(road.p.con.page.cell(14, 75).code, ' ');
    EXPECT_EQ(road.p.con.page.cell(14, 73).code, 'A');
    EXPECT_EQ(Refusals(road.p), 7);
}

}  // namespace
}  // namespace tvx::e2e
