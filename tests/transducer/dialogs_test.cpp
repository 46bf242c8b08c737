// The tolerance dialog and the added-resistance dialog.
#include <gtest/gtest.h>

#include "platform/errors/numbered_error.h"
#include "tests/transducer/woofer_fixture.h"
#include "transducer/transducer.h"

namespace tvx {
namespace {

using testing::CueCount;
using testing::TextAt;

TEST(AskTolerance, EachKeyGivesItsTolerance) {
    struct Case {
        const char* keys;
        float tolerance;
        int refusals;
    };
    const Case cases[] = {
        {"1", 0.05f, 0}, {"2", 0.1f, 0},        {"3", 0.2f, 0},
        {"4", 0.0f, 0},  {"{ENTER}", 99.0f, 0}, {"x{F1}5 3", 0.2f, 4},
    };
    for (const Case& c : cases) {
        Program p;
        p.con.queueKeys(c.keys);
        EXPECT_EQ(AskTolerance(p), c.tolerance) << c.keys;
        EXPECT_EQ(CueCount(p, "L15O0F"), c.refusals) << c.keys;
        EXPECT_TRUE(p.con.keys.empty()) << c.keys;
    }
}

TEST(AskTolerance, PanelTexts) {
    Program p;
    p.con.queueKeys("1");
    AskTolerance(p);
    EXPECT_EQ(TextAt(p, 8, 44, 30), "SETTA LA PRECISIONE DEL CONTR.");
    EXPECT_EQ(TextAt(p, 9, 44, 30), "INCROCIATO DI CONGRUENZA DATI:");
    EXPECT_EQ(TextAt(p, 11, 47, 13), "1)......  5 %");
    EXPECT_EQ(TextAt(p, 13, 47, 13), "2)...... 10 %");
    EXPECT_EQ(TextAt(p, 15, 47, 13), "3)...... 20 %");
    EXPECT_EQ(TextAt(p, 17, 47, 25), "4)...... nessun controllo");
    EXPECT_EQ(TextAt(p, 20, 47, 25), "..... INVIO per annullare");
    EXPECT_EQ(p.con.speaker.log.back(), "O4L30AC");
}

TEST(AskAddedResistance, AbsoluteAndRelativeEntries) {
    // Present value 2 ohm.
    struct Case {
        const char* keys;
        float value;
    };
    const Case cases[] = {
        {"s+1.5{ENTER}", 3.5f}, {"S-0.5{ENTER}", 1.5f}, {"S3{ENTER}", 3.0f}, {"S{ENTER}", 0.0f},
        {"S+{ENTER}", 2.0f},    {"Sabc{ENTER}", 0.0f},  {"n", 2.0f},
    };
    for (const Case& c : cases) {
        Program p;
        p.woofer.Ragg = 2;
        p.con.queueKeys(c.keys);
        EXPECT_FLOAT_EQ(AskAddedResistance(p), c.value) << c.keys;
        EXPECT_EQ(p.woofer.Ragg, 2) << c.keys;  // the caller applies the value
        EXPECT_TRUE(p.con.keys.empty()) << c.keys;
    }
}

TEST(AskAddedResistance, NegativeResultIsAskedAgain) {
    Program p;
    p.woofer.Ragg = 2;
    p.woofer.Qe = 0.5f;
    p.derived.Qe0 = 0.4f;
    p.con.queueKeys("S-3{ENTER}");
    EXPECT_THROW(AskAddedResistance(p), KeysExhausted);
    EXPECT_EQ(TextAt(p, 14, 71, 1), "?");
    EXPECT_EQ(TextAt(p, 18, 42, 34), Spaces(34));
    EXPECT_EQ(p.con.speaker.log.back(), "L15O0F");
    EXPECT_EQ(p.woofer.Qe, 0.4f);  // set back to the bare value on "S"

    p.con.queueKeys(
        "x"
        "s+1{ENTER}");
    EXPECT_FLOAT_EQ(AskAddedResistance(p), 3.0f);
}

TEST(AskAddedResistance, PanelShowsThePresentValue) {
    Program p;
    p.con.queueKeys("N");
    AskAddedResistance(p);
    EXPECT_EQ(TextAt(p, 9, 46, 24), "Quello attuale è : 0 Ohm");
    EXPECT_EQ(TextAt(p, 12, 46, 26), "Desideri variare il valore");
    EXPECT_EQ(TextAt(p, 14, 46, 26), "della Resist agg. (s/n)  ?");
    EXPECT_EQ(p.con.speaker.log.front(), "tone 800 4");
}

}  // namespace
}  // namespace tvx
