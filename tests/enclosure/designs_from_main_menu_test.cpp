// Whole designs through the main menu: key 2 chooses and designs each box type, key 1
// redesigns the current one, key T sizes the vents again.
#include <gtest/gtest.h>

#include <string>

#include "design_fixture.h"
#include "platform/errors/numbered_error.h"
#include "shell/main_menu.h"

namespace tvx {
namespace {

using testing::ProgramWithWoofer;
using testing::ScreenShows;
using testing::VentKeys;

// Runs the menu until the keys end, back at the menu.
void RunMenu(Program& p, const std::string& keys) {
    p.con.queueKeys(keys);
    EXPECT_THROW(MainMenu(p), KeysExhausted);
    EXPECT_TRUE(p.con.keys.empty());
    EXPECT_TRUE(ScreenShows(p, "MAIN MENU"));
}

TEST(DesignFromMainMenu, EachBoxType) {
    struct Case {
        float Qt, Fs, Vas;
        const char* keys;
        const char* typeText;
    };
    const Case cases[] = {
        {0.383f, 30, 0.1f, "215", "BOX REFLEX"},
        {0.35f, 30, 0.06f, "2210.02{ENTER}x", "BOX CHIUSO"},
        {0.35f, 40, 0.05f, "2310.025{ENTER}1{ENTER}x", "C. SIMMETRICO"},
    };
    for (const Case& c : cases) {
        auto p = ProgramWithWoofer(c.Qt, c.Fs, c.Vas);
        const bool vented = c.typeText != std::string("BOX CHIUSO");
        SCOPED_TRACE(c.typeText);
        RunMenu(*p, std::string(c.keys) + (vented ? VentKeys : ""));
        EXPECT_EQ(p->state.boxTypeText, c.typeText);
        EXPECT_EQ(p->box.LastBoxTypeText, c.typeText);
        EXPECT_EQ(p->box.VentArea > 0, vented);
        EXPECT_TRUE(ScreenShows(*p, std::string("Woofer : ACME W300 in ") + c.typeText));
        EXPECT_NE(p->table[70].Gain, 0);
        EXPECT_EQ(p->table[70].PerPlot, 0);
    }
}

TEST(DesignFromMainMenu, KeyOneRedesignsKeyTResizesTheVents) {
    auto p = ProgramWithWoofer(0.383f, 30, 0.1f);
    RunMenu(*p, std::string("215") + VentKeys);
    const float singleDuct = p->box.VentArea;

    // Maximally flat: Vb moves by 8 %, so the vent screen comes first.
    RunMenu(*p, std::string("1B") + VentKeys);
    EXPECT_NEAR(p->box.Vb, 0.0843f, 5e-5f);
    EXPECT_EQ(p->box.LastVb, p->box.Vb);

    RunMenu(*p, "T2{ENTER}7.36{ENTER}S");
    EXPECT_NEAR(p->box.VentArea, 2 * singleDuct, 1e-8f);
    EXPECT_NEAR(p->box.Vb, 0.0843f, 5e-5f);
}

}  // namespace
}  // namespace tvx
