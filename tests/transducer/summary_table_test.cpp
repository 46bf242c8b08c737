// The summary table of the current woofer.
#include <gtest/gtest.h>

#include "tests/transducer/woofer_fixture.h"
#include "transducer/transducer.h"

namespace tvx {
namespace {

using testing::TextAt;

TEST(TransducerSummary, SilentModeLeavesTheScreen) {
    Program p;
    LoadWorkedExample(p);
    p.woofer.Ragg = 1;
    p.con.printAt(10, 10, "main menu");
    const std::string before = p.con.page.gridText();
    TransducerSummary(p, SummaryMode::ComputeOnly, "");
    EXPECT_EQ(p.con.page.gridText(), before);
    EXPECT_NEAR(p.woofer.Qe, 0.4667f, 5e-5);
    EXPECT_NEAR(p.derived.BxL, 8.006f, 5e-4);
    EXPECT_TRUE(p.con.speaker.log.empty());
}

TEST(TransducerSummary, ShowsTheFifteenValuesAndWaitsForAKey) {
    Program p;
    LoadWorkedExample(p);
    p.con.queueKeys("x");
    TransducerSummary(p, SummaryMode::Show, "");
    EXPECT_TRUE(p.con.keys.empty());
    EXPECT_EQ(TextAt(p, 4, 28, 27), "T O R V A L E X   vers. M/6");
    EXPECT_EQ(TrimRight(TextAt(p, 11, 6, 75)),
              "Fs     =  30.0 Hz       Qm     =  3.00          Qe     = 0.40");
    EXPECT_EQ(TrimRight(TextAt(p, 14, 6, 75)),
              "Qt     = 0.35           Mms    = 0.0300 Kg      Vas    = 0.1000 m^3");
    EXPECT_EQ(TrimRight(TextAt(p, 17, 6, 75)),
              "Znom   = 8     Ohm      Xmax   = 0.0050 m       Zmax   =  40.0  Ohm");
    EXPECT_EQ(TrimRight(TextAt(p, 20, 6, 75)),
              "Re     = 6.0   Ohm      BxL    =  8.01  T/m     Sd     = 0.0500 m^2");
    EXPECT_EQ(TrimRight(TextAt(p, 23, 6, 75)),
              "No.ref = 0.0065         Pe     = 100.0  W       Spl    =  94.2  dB/W/m");
    EXPECT_EQ(TrimRight(p.con.page.rowText(26)), "");
    EXPECT_EQ(p.con.page.pixel(200, 395), 0);  // no Ragg frame
    EXPECT_EQ(p.con.page.pixel(320, 72), 4);  // red header lines
    EXPECT_EQ(p.con.page.pixel(320, 103), 4);
}

TEST(TransducerSummary, AddedResistanceWarningOnRow26) {
    Program p;
    LoadWorkedExample(p);
    p.woofer.Ragg = 0.01f;
    p.con.queueKeys(" ");
    TransducerSummary(p, SummaryMode::Show, "");
    EXPECT_EQ(TextAt(p, 26, 6, 42), "ATTENZIONE -----------> Ragg   =  0.01 Ohm");
    EXPECT_EQ(TextAt(p, 26, 54, 22), "Spl0   =  94.2  dB/W/m");
    EXPECT_EQ(p.con.page.pixel(200, 395), 3);
    EXPECT_EQ(p.con.page.pixel(35, 405), 3);
    EXPECT_EQ(p.con.page.pixel(380, 405), 3);
}

TEST(TransducerSummary, TitleIsCentredWithHalvesToEven) {
    struct Case {
        const char* name;
        const char* label;
        int column;
    };
    const Case cases[] = {
        {"ABCDEFGHIJKLMNOP", " (PUSH P. AFFR. PARALL.)", 4},
        {"ABCDEFG", "", 20},
        {"ABCDEFGHI", "", 20},  // 19.5 goes to 20
        {"AB", "", 23},
    };
    for (const Case& c : cases) {
        Program p;
        LoadWorkedExample(p);
        p.woofer.Name = c.name;
        p.con.queueKeys(" ");
        TransducerSummary(p, SummaryMode::Show, c.label);
        const std::string title = std::string("TABELLA RIASSUNTIVA DEI DATI DI : ") + c.name + c.label;
        EXPECT_EQ(TextAt(p, 6, c.column, static_cast<int>(title.size())), title) << c.name;
        EXPECT_EQ(TextAt(p, 6, c.column - 1, 1), " ") << c.name;
    }
}

}  // namespace
}  // namespace tvx
