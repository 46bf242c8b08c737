// No value a user may type at a prompt is cut: every prompt of the page and of the right-hand
// panel takes an answer of up to 16 characters, a field narrower than that scrolls and shows
// the end of the answer, the frame and the panel's border stay whole, and what is read is what
// was typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/e2e/typed_road.h"
#include "tests/testing/screen.h"

namespace tvx::e2e {
namespace {

using testing::TextAt;

constexpr uint8_t PanelBorder = 176;  // code page 437 of the panel's edge
constexpr int PageLast = 79, PanelLast = 75;

int Refusals(const Program& p) {
    return static_cast<int>(std::count(p.con.speaker.log.begin(), p.con.speaker.log.end(), "L15O0F"));
}

struct Prompt {
    const char* name;
    std::string keys;  // from start-up to the prompt, waiting for its answer
    int lastColumn;
};

const std::string Entry = "24";
const std::string UpToQt = Entry + "30\n4\n\n";
const std::string UpToVas = UpToQt + "0.383\n\n\n0.035\n";
const std::string UpToPe = UpToVas + "0.1\n8\n0.005\n6\n40\n";
const std::string WithA = WooferA, WithC = WooferC;

const Prompt Prompts[] = {
    {"Fs", Entry, PageLast},
    {"Qm", Entry + "30\n", PageLast},
    {"Qe", Entry + "30\n4\n", PageLast},
    {"Qt", UpToQt, PageLast},
    {"Mms", UpToQt + "0.383\n", PageLast},
    {"Cms", UpToQt + "0.383\n\n", PageLast},
    {"Sd", UpToQt + "0.383\n\n\n", PageLast},
    {"De", UpToQt + "0.383\n\n\n\n", PageLast},
    {"Vas", UpToVas, PageLast},
    {"Znom", UpToVas + "0.1\n", PageLast},
    {"Xmax", UpToVas + "0.1\n8\n", PageLast},
    {"Re", UpToVas + "0.1\n8\n0.005\n", PageLast},
    {"Zmax", UpToVas + "0.1\n8\n0.005\n6\n", PageLast},
    {"BxL", UpToVas + "0.1\n8\n0.005\n6\n\n", PageLast},
    {"Pe", UpToPe, PageLast},
    {"woofer name", UpToPe + "100\n", PageLast},
    {"maker", UpToPe + "100\nTESTA\n", PageLast},
    {"archive maker", "1F", PageLast},
    {"archive name", "1W", PageLast},
    {"archive record", "1R", PageLast},
    {"duct count", WithA + "215", PageLast},
    {"duct diameter", WithA + "215\n", PageLast},
    {"reflex Vb", WithA + "21A", PanelLast},
    {"reflex Fb", WithA + "21A0.05\n", PanelLast},
    {"reflex Qb", WithA + "21A0.05\n30\n", PanelLast},
    {"closed Vb", WithA + "221", PanelLast},
    {"closed Qtc", WithA + "222", PanelLast},
    {"symmetric Vab2", WithC + "231", PanelLast},
    {"symmetric AlfaT of way 1", WithC + "2310.025\n", PanelLast},
    {"symmetric Vb1 of way 2", WithC + "2320.025\n", PanelLast},
    {"symmetric Vb1 of way 3", WithC + "233", PanelLast},
    {"symmetric AlfaT of way 3", WithC + "2330.025\n", PanelLast},
    {"symmetric Fb of way 4", WithC + "2340.025\n", PanelLast},
    {"symmetric AlfaT of way 5", WithC + "235", PanelLast},
    {"symmetric q of way 5", WithC + "2351\n", PanelLast},
    {"added resistance", WithA + "4S", PanelLast},
    {"box to load", "3", PanelLast},
};

TEST(FieldEnds, EveryPromptTakesSixteenCharactersAndShowsTheirEnd) {
    for (const Prompt& prompt : Prompts) {
        for (const std::string value : {"1.667E-2", "0.016667", "-1.25E+02", "0123456789ABCDEF"}) {
            SCOPED_TRACE(std::string(prompt.name) + " " + value);
            TypedRoad before;
            ASSERT_TRUE(before.run(prompt.keys));
            const int row = before.p.con.row(), start = before.p.con.column();
            const int border = before.p.con.page.cell(row, prompt.lastColumn + 1).code;
            const int width = prompt.lastColumn - start + 1;
            ASSERT_GT(width, 0);

            TypedRoad road;
            ASSERT_TRUE(road.run(prompt.keys + value));
            EXPECT_EQ(Refusals(road.p), Refusals(before.p)) << "every character taken";
            const int shown = std::min(width, static_cast<int>(value.size()));
            EXPECT_EQ(TextAt(road.p, row, start, shown), value.substr(value.size() - shown));
            EXPECT_EQ(road.p.con.page.cell(row, prompt.lastColumn + 1).code, border);
            if (prompt.lastColumn == PanelLast) {
                EXPECT_EQ(border, PanelBorder);
            }

            TypedRoad past;
            ASSERT_TRUE(past.run(prompt.keys + value + "0123456789ABCDEFG"));
            const int taken = std::max(16, width) - static_cast<int>(value.size());
            EXPECT_EQ(Refusals(past.p) - Refusals(before.p), std::max(17 - taken, 0))
                << "the refusal cue past the line's last character";
        }
    }
}

TEST(FieldEnds, WhatIsReadIsWhatWasTyped) {
    // Pe starts in column 75 (five columns): "1.25E+2" is read whole.
    TypedRoad page;
    EXPECT_TRUE(page.run(UpToPe + "1.25E+2\n"));
    EXPECT_FLOAT_EQ(page.p.woofer.Pe, 125.0f);
    // The symmetric Vb1 field holds 7 columns: 1.667E-2 is 0.01667 m^3, not 1.667.
    TypedRoad panel;
    EXPECT_TRUE(panel.run(WithC + "2320.025\n1.667E-2\n"));
    EXPECT_FLOAT_EQ(panel.p.box.Vb1, 0.01667f);
    EXPECT_EQ(TextAt(panel.p, 16, 69, 7), ".0167  ") << "the echo replaces the whole answer";
    for (int row = 6; row <= 22; ++row) EXPECT_EQ(panel.p.con.page.cell(row, 76).code, PanelBorder) << row;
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
