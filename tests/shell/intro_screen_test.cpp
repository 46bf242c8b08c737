// The intro screen and the resets of the reinitialisation point.
#include <gtest/gtest.h>

#include <string>

#include "platform/screen/text.h"
#include "shell/intro.h"
#include "tests/testing/screen.h"

namespace tvx {
namespace {

using testing::TextAt;

TEST(IntroScreen, ShowsTitleTextsAndTheThreeWays) {
    Program p;
    p.con.queueKeys("1");
    ShowIntroMenu(p);
    EXPECT_EQ(TextAt(p, 8, 42, 27), "T O R V A L E X   vers. M/6");
    EXPECT_EQ(p.con.page.cell(8, 42).colour, 3);
    EXPECT_EQ(p.con.page.pixel(320, 118), 3);  // rectangle around the title
    EXPECT_EQ(TextAt(p, 17, 32, 47), "Dotato di data base dedicato .                 ");
    EXPECT_EQ(TextAt(p, 25, 5, 21), "1)....DATA BASE INPUT");
    EXPECT_EQ(TextAt(p, 25, 31, 21), "2)....MANUAL    INPUT");
    EXPECT_EQ(TextAt(p, 25, 56, 21), "3)....AR. STORICO BOX");
    EXPECT_EQ(p.con.page.pixel(28, 390), 3);
    EXPECT_EQ(p.con.page.pixel(611, 390), 3);
    EXPECT_EQ(TextAt(p, 19, 17, 6), "VinRox");
    EXPECT_EQ(p.con.colour(), 7);
}

TEST(IntroScreen, KeyValueAndLowCueForKeysThatAreNoWay) {
    struct Case {
        const char* key;
        int value;
        bool cue;
    };
    for (const Case& c :
         {Case{"1", 1, false}, Case{"2", 2, false}, Case{"3", 3, false}, Case{"4", 4, true},
          Case{"0", 0, true}, Case{"x", 0, true}, Case{"{ENTER}", 0, true}, Case{"{F1}", 0, true}}) {
        Program p;
        p.con.queueKeys(c.key);
        EXPECT_EQ(ShowIntroMenu(p), c.value) << c.key;
        EXPECT_EQ(p.con.speaker.log.back() == "L015 O0 F", c.cue) << c.key;
    }
}

TEST(Reinitialise, ForgetsIdentityBoxFlagsKeepsValues) {
    Program p;
    p.woofer.Name = "P17";
    p.woofer.Maker = "SEAS";
    p.woofer.Fs = 30;
    p.woofer.Ragg = 1.5f;
    p.state.boxTypeText = "BOX REFLEX";
    p.state.pushPullLabel = " (PUSH P. AFFR. SERIE)";
    p.state.pushPullOriginals.Mms = 0.02f;
    p.state.boxFileName = "MYBOX";
    p.state.boxFileDate = "01-02-2026";
    p.state.keepBox = 1;
    p.state.archiveAborted = 1;
    p.state.hardcopyBusy = 1;
    p.state.notepadLines[3] = "nota";
    p.box.BoxKind = BassReflex;
    p.box.Vb = 0.05f;
    p.box.Fb = 35;
    p.box.Qb = 7;
    p.box.B6On = 1;
    p.box.Faux = 40;
    p.box.VentArea = 0.01f;
    p.box.LastVb = 0.05f;
    p.box.LastName = "P17";
    p.box.LastB6On = 1;
    p.box.LastPushPull = "x";
    p.box.Chain.count = 1;
    p.box.Chain.room.space = RadiationSpace::EighthSpace;
    p.box.LastChain = p.box.Chain;
    p.box.Radiator = {20, 6, 0.05f, 0.012f, 0.278f, 0.08f, 2};
    p.box.LastRadiator = p.box.Radiator;
    p.box.RadiatorAddedMass = 0.2f;
    p.table[0].Lev = 12;
    p.con.printer.openRaw();

    Reinitialise(p);

    EXPECT_EQ(p.woofer.Name, "");
    EXPECT_EQ(p.woofer.Maker, "");
    EXPECT_EQ(p.woofer.Ragg, 0);
    EXPECT_EQ(p.state.boxTypeText, "");
    EXPECT_EQ(p.state.pushPullLabel, "");
    EXPECT_EQ(p.state.boxFileName, "");
    EXPECT_EQ(p.state.keepBox, 0);
    EXPECT_EQ(p.state.archiveAborted, 0);
    EXPECT_EQ(p.box.BoxKind, NoBox);
    EXPECT_EQ(p.box.Vb, 0);
    EXPECT_EQ(p.box.Fb, 0);
    EXPECT_EQ(p.box.B6On, 0);
    EXPECT_EQ(p.box.Faux, 0);
    EXPECT_EQ(p.box.VentArea, 0);
    EXPECT_EQ(p.box.LastVb, 0);
    EXPECT_EQ(p.box.LastName, "");
    EXPECT_EQ(p.box.Chain, SignalChain{}) << "the chain goes with the box";
    EXPECT_EQ(p.box.LastChain, SignalChain{});
    EXPECT_EQ(p.box.Radiator, RadiatorData{});
    EXPECT_EQ(p.box.LastRadiator, RadiatorData{});
    EXPECT_EQ(p.box.RadiatorAddedMass, 0);
    EXPECT_FALSE(p.con.printer.rawOpen);
    // Kept:
    EXPECT_EQ(p.woofer.Fs, 30);
    EXPECT_EQ(p.box.Qb, 7);
    EXPECT_EQ(p.box.LastB6On, 1);
    EXPECT_EQ(p.box.LastPushPull, "x");
    EXPECT_EQ(p.state.pushPullOriginals.Mms, 0.02f);
    EXPECT_EQ(p.state.boxFileDate, "01-02-2026");
    EXPECT_EQ(p.state.hardcopyBusy, 1);
    EXPECT_EQ(p.state.notepadLines[3], "nota");
    EXPECT_EQ(p.table[0].Lev, 12);
}

}  // namespace
}  // namespace tvx
