// The bass-reflex design with the alignment examples of a woofer of Qt 0.383, Fs 30 Hz,
// Vas 0.1 m^3 (hand-calculated values in the comments).
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "design_fixture.h"
#include "enclosure/enclosure.h"
#include "enclosure/reflex_alignments.h"
#include "platform/errors/numbered_error.h"
#include "platform/screen/text.h"

namespace tvx {
namespace {

using testing::CueCount;
using testing::ProgramWithWoofer;
using testing::ScreenShows;
using testing::TextAt;
using testing::VentKeys;

class BassReflexDesign : public testing::DesignDialog {
protected:
    BassReflexDesign() : DesignDialog(0.383f, 30, 0.1f, BassReflex) {}
};

TEST_F(BassReflexDesign, AlignmentTableAdaptedToTheWoofer) {
    EXPECT_THROW(Design(""), KeysExhausted);  // the screen waits for a choice
    // Row 1: CN = (0.18/0.383)^2 = 0.221, not obtainable; the family sits at column 25.
    EXPECT_EQ(TextAt(*p, 8, 3, 48), ".180   2.31   0.94    QB3   1     Non ottenibile");
    EXPECT_EQ(p->con.page.cell(8, 40).colour, 12);
    // Row 5: B4, CN 1: Vas/Vb 1.414, Fb 30, Vb 1.1 * 0.1 / 1.414.
    EXPECT_EQ(TextAt(*p, 16, 3, 50), ".383   1.41   1.00    B4    5   30.0  .0778   1.00");
    // Row 9: CN = (0.557/0.383)^2 = 2.11501.
    EXPECT_EQ(TextAt(*p, 24, 3, 50), ".557   1.03   1.04    C4    9   31.2  .1072   2.12");
    EXPECT_EQ(TextAt(*p, 6, 3, 51), "  Qt  Vas/Vb  Fb/Fs  ALLIN. N.   Fb     Vb     CN  ");

    const auto& table = p->box.AlignmentTable;
    EXPECT_EQ(table[0].Vb, 0);
    EXPECT_EQ(table[0].Fb, 0);
    EXPECT_EQ(table[0].CN, 0);
    for (int n = 2; n <= 9; ++n) EXPECT_GT(table[n - 1].Vb, 0) << "row " << n;
    EXPECT_NEAR(table[4].Vb, 0.0778f, 5e-5f);
    EXPECT_FLOAT_EQ(table[4].Fb, 30.0f);
    EXPECT_NEAR(table[8].CN, 2.11501f, 1e-5f);
    EXPECT_NEAR(p->box.CN, 2.11501f, 1e-5f);  // the last row computed
}

TEST_F(BassReflexDesign, MenuOffersB6OrItsRemoval) {
    Design("{ENTER}");
    EXPECT_EQ(TextAt(*p, 16, 58, 21), "C)..allineam. B6 N.15");
    EXPECT_EQ(TextAt(*p, 19, 56, 23), "1:9)..Scelta  allineam.");
    EXPECT_EQ(TextAt(*p, 24, 56, 23), "......INVIO per ANNULL.");
    p->box.B6On = 1;
    Design("{ENTER}");
    EXPECT_EQ(TextAt(*p, 16, 58, 21), "E)..Esc. filtro el.B6");
    EXPECT_EQ(p->con.page.cell(16, 62).colour, 12);
}

TEST_F(BassReflexDesign, TableRowCommitsAtOnce) {
    Design(std::string("5") + VentKeys);
    const BoxDesign& b = p->box;
    EXPECT_EQ(p->state.boxTypeText, "BOX REFLEX");
    EXPECT_NEAR(b.Vb, 0.0778f, 5e-5f);
    EXPECT_FLOAT_EQ(b.Fb, 30.0f);
    EXPECT_NEAR(b.Qb, 17.5f / std::pow(77.79f, 2.0f / 9.0f), 1e-3f);
    EXPECT_EQ(b.Vb1, b.Vb);
    EXPECT_EQ(b.Fc, b.Fb);
    EXPECT_EQ(b.Vab2, 0);
    EXPECT_GT(b.VentArea, 0);
    EXPECT_GT(b.LogF3, 1.0f);
}

TEST_F(BassReflexDesign, ObtainableRowSevenCommitsAtOnce) {
    Design(std::string("7") + VentKeys);
    EXPECT_EQ(p->state.boxTypeText, "BOX REFLEX");
    EXPECT_EQ(p->box.Vb, p->box.AlignmentTable[6].Vb);
    EXPECT_EQ(p->box.Fb, p->box.AlignmentTable[6].Fb);
}

TEST(BassReflexRows, UnobtainableRowOnlySoundsTheCue) {
    struct Case {
        float Qt;
        const char* keys;
    };
    // Row 1 for Qt 0.383 (CN 0.221); row 7 for Qt 0.2 (CN = (0.466/0.2)^2 = 5.43).
    const Case cases[] = {{0.383f, "1{ENTER}"}, {0.2f, "7{ENTER}"}};
    for (const Case& c : cases) {
        auto p = ProgramWithWoofer(c.Qt, 30, 0.1f);
        p->box.BoxKind = BassReflex;
        p->con.queueKeys(c.keys);
        ChooseBoxType(*p, DesignAnew, TypeDialog::Skip);
        EXPECT_EQ(p->state.boxTypeText, "") << c.keys;
        EXPECT_EQ(CueCount(*p, "L15O0F"), 2) << c.keys;
    }
}

// The table shown for a woofer of total Q Qt, Fs 30 Hz and Vas 0.1 m^3, while the screen waits
// for a choice.
std::array<AlignmentRow, 9> TableFor(float Qt) {
    auto p = ProgramWithWoofer(Qt, 30, 0.1f);
    p->box.BoxKind = BassReflex;
    EXPECT_THROW(ChooseBoxType(*p, DesignAnew, TypeDialog::Skip), KeysExhausted);
    return p->box.AlignmentTable;
}

TEST(BassReflexRows, EveryRowFromItsQtAlphaAndH) {
    // Each alignment's own Qt0, Vas/Vb and Fb/Fs: a woofer of total Q Qt0 takes the row as it is.
    struct Row {
        float Qt0, alpha0, h0;
    };
    const Row rows[] = {{0.18f, 10.48f, 2.0f},    {0.209f, 7.48f, 1.73f},   {0.259f, 4.46f, 1.42f},
                        {0.303f, 2.95f, 1.23f},   {0.383f, 1.414f, 1.0f},   {0.415f, 1.055f, 0.927f},
                        {0.466f, 0.729f, 0.829f}, {0.518f, 0.559f, 0.757f}, {0.557f, 0.485f, 0.716f}};
    for (int n = 1; n <= 9; ++n) {
        const Row& r = rows[n - 1];
        const AlignmentRow got = TableFor(r.Qt0)[n - 1];
        EXPECT_FLOAT_EQ(got.CN, 1) << "row " << n;
        EXPECT_NEAR(got.Vb, 1.1f * 0.1f / r.alpha0, 1e-6f) << "row " << n;
        EXPECT_NEAR(got.Fb, r.h0 * 30, 1e-4f) << "row " << n;
    }
}

TEST(BassReflexRows, ComplianceDeviationLimitsAreExcluded) {
    // Qt = 2 Qt0 gives CN 0.25 and Qt = Qt0 / 2 gives CN 4 exactly: both refused, and the
    // woofers just inside them obtain the row (row 5, Qt0 0.383; B6, Qt0 0.299).
    struct Case {
        float Qt;
        bool obtainable;
    };
    const Case cases[] = {
        {2 * 0.383f, false}, {0.999f * 2 * 0.383f, true}, {0.383f / 2, false}, {1.001f * 0.383f / 2, true}};
    for (const Case& c : cases) {
        const AlignmentRow row = TableFor(c.Qt)[4];
        EXPECT_EQ(row.Vb > 0 && row.Fb > 0, c.obtainable) << c.Qt;
        EXPECT_EQ(row.CN > 0, c.obtainable) << c.Qt;
    }
    const Case b6[] = {
        {2 * 0.299f, false}, {0.999f * 2 * 0.299f, true}, {0.299f / 2, false}, {1.001f * 0.299f / 2, true}};
    for (const Case& c : b6) EXPECT_EQ(AlignB6(c.Qt, 30, 0.1f).obtainable, c.obtainable) << c.Qt;
}

TEST_F(BassReflexDesign, MaximallyFlat) {
    Design(std::string("B") + VentKeys);
    // Vb = 20 * 0.383^3.3 * 0.1, Fb = 0.41 * 0.383^-0.96 * 30.
    EXPECT_NEAR(p->box.Vb, 0.0843f, 5e-5f);
    EXPECT_NEAR(p->box.Fb, 30.9f, 0.05f);
    EXPECT_EQ(p->box.Qb, 10.0f);
    EXPECT_EQ(p->box.B6On, 0);
}

TEST_F(BassReflexDesign, B6WithItsFilterThenItsRemoval) {
    Design(std::string("c") + VentKeys);
    BoxDesign& b = p->box;
    EXPECT_NEAR(b.CN, 0.6095f, 1e-4f);  // (0.299/0.383)^2
    EXPECT_NEAR(b.Faux, 23.9f, 0.05f);  // 1.02 * sqrt(CN) * 30
    EXPECT_NEAR(b.Fb, 23.4f, 0.05f);
    EXPECT_NEAR(b.Vb, 0.0631f, 5e-5f);  // 1.05 * 0.1 / (2.73 * CN)
    EXPECT_NEAR(b.Qb, 6.97f, 0.01f);  // 17.5 / 63.1^(2/9)
    EXPECT_EQ(b.B6On, 1);
    EXPECT_LT(p->table[0].B6Gain, 0.5f);  // the filter cuts 10 Hz
    Design("{ENTER}");  // the table shown again offers its removal
    EXPECT_EQ(TextAt(*p, 16, 58, 21), "E)..Esc. filtro el.B6");

    // E alone (same Vb, Fb, Qb): no vent screen, a new evaluation without the filter.
    const float faux = b.Faux;
    p->table[0].ZPlot = 99;
    Design("E");
    EXPECT_EQ(b.B6On, 0);
    EXPECT_EQ(b.Faux, faux);
    EXPECT_NE(p->table[0].ZPlot, 99);
    for (const ResponseRow& row : p->table) EXPECT_EQ(row.B6Gain, 1.0f);
}

TEST_F(BassReflexDesign, B6IsOfferedOnlyWhileOff) {
    p->box.B6On = 1;
    Design("C{ENTER}");
    EXPECT_EQ(p->state.boxTypeText, "");
    EXPECT_EQ(CueCount(*p, "L15O0F"), 2);
    p->box.B6On = 0;
    Design("E{ENTER}");
    EXPECT_EQ(CueCount(*p, "L15O0F"), 4);
}

TEST(BassReflexB6, RefusedBeyondTheComplianceLimit) {
    auto p = ProgramWithWoofer(0.65f, 30, 0.1f);
    p->box.BoxKind = BassReflex;
    p->box.B6On = 0;
    p->box.Faux = 12;
    p->con.queueKeys("C");
    EXPECT_THROW(ChooseBoxType(*p, DesignAnew, TypeDialog::Skip), KeysExhausted);
    EXPECT_NEAR(p->box.CN, 0.2116f, 1e-4f);
    EXPECT_TRUE(ScreenShows(*p, "Allineam. B6  non ottenibile"));
    EXPECT_TRUE(ScreenShows(*p, "premi un tasto  per proseguire"));
    EXPECT_EQ(p->box.Faux, 0);
    EXPECT_EQ(p->box.B6On, 0);

    // The key that dismisses the refusal is the next choice: A opens the free tuning.
    p->con.queueKeys("A");
    EXPECT_THROW(ChooseBoxType(*p, DesignAnew, TypeDialog::Skip), KeysExhausted);
    EXPECT_FALSE(ScreenShows(*p, "Allineam. B6"));
    EXPECT_TRUE(ScreenShows(*p, "ACCORDO LIBERO"));
}

TEST_F(BassReflexDesign, FreeTuningKeepsTheB6Filter) {
    p->box.B6On = 1;
    p->box.Faux = 25;
    Design(std::string("A0.05{ENTER}+30{ENTER}8{ENTER}x") + VentKeys);
    EXPECT_FLOAT_EQ(p->box.Vb, 0.05f);
    EXPECT_FLOAT_EQ(p->box.Fb, 30.0f);  // relative to the Fb of 0 that the box held
    EXPECT_FLOAT_EQ(p->box.Qb, 8.0f);
    EXPECT_EQ(p->box.B6On, 1);
    EXPECT_EQ(p->box.Faux, 25);
    EXPECT_EQ(p->state.boxTypeText, "BOX REFLEX");
}

TEST_F(BassReflexDesign, AbandonedFreeTuningRedrawsTheTable) {
    Design("A{ENTER}{ENTER}");
    EXPECT_EQ(p->state.boxTypeText, "");
    EXPECT_TRUE(ScreenShows(*p, "Non ottenibile"));
    EXPECT_FALSE(ScreenShows(*p, "ACCORDO LIBERO"));
}

TEST(ReflexAlignments, BoxLossQOfTheVolume) {
    EXPECT_NEAR(VentedBoxLossQ(0.0631f), 6.97f, 0.01f);
    EXPECT_NEAR(VentedBoxLossQ(0.001f), 17.5f, 1e-5f);  // one litre
}

}  // namespace
}  // namespace tvx
