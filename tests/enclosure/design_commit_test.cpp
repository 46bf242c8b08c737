// The commit step: vent trigger, no-change tests with their tolerances, snapshot, busy box.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "design_fixture.h"
#include "enclosure/commit_rules.h"
#include "enclosure/duct_length.h"
#include "enclosure/enclosure.h"
#include "platform/errors/numbered_error.h"
#include "tests/testing/helmholtz.h"

namespace tvx {
namespace {

using testing::ProgramWithWoofer;
using testing::ScreenShows;
using testing::TextAt;
using testing::VentKeys;

bool ShowsNoChange(const Program& p) {
    return ScreenShows(p, "Non è stata  effettuata alcuna");
}

TEST(MovedBeyond, StrictComparisonsRelativeToTheCurrentValue) {
    EXPECT_TRUE(MovedBeyond(1.02f, 1.0f, 0.01f));
    EXPECT_FALSE(MovedBeyond(1.005f, 1.0f, 0.01f));
    EXPECT_TRUE(WithinTolerance(1.004f, 1.0f, 0.005f));
    EXPECT_FALSE(WithinTolerance(1.006f, 1.0f, 0.005f));
    EXPECT_FALSE(MovedBeyond(2.0f, 2.0f, 0.0f));
    EXPECT_FALSE(WithinTolerance(2.0f, 2.0f, 0.0f));  // neither differs nor is the same
}

class ClosedBoxCommit : public ::testing::Test {
protected:
    std::unique_ptr<Program> p = ProgramWithWoofer(0.35f, 30, 0.06f);
    void Commit(float Vb) {
        p->box.BoxKind = ClosedBox;
        p->box.Vb = Vb;
        p->box.Qtc = 0.7f;
        CommitDesign(*p, 0);
    }
};

TEST_F(ClosedBoxCommit, HalfPerCentOfVolumeCountsAsNoChange) {
    Commit(0.02f);
    EXPECT_FALSE(ShowsNoChange(*p));
    EXPECT_EQ(p->box.LastVb, 0.02f);
    EXPECT_EQ(p->box.LastBoxTypeText, "BOX CHIUSO");

    p->con.queueKeys("x");
    Commit(0.02f * 1.004f);
    EXPECT_TRUE(ShowsNoChange(*p));
    EXPECT_TRUE(ScreenShows(*p, "modifica al box in esame !"));
    EXPECT_EQ(p->box.LastVb, 0.02f);
    EXPECT_EQ(p->con.speaker.log.back(), "O4L40CF");

    Commit(0.02f * 1.006f);
    EXPECT_FALSE(ShowsNoChange(*p));
    EXPECT_EQ(p->box.LastVb, 0.02f * 1.006f);
}

TEST_F(ClosedBoxCommit, BusyBoxWithThirteenProgressDots) {
    p->state.keepBox = 0;
    Commit(0.02f);
    EXPECT_TRUE(ScreenShows(*p, "*  IN FASE DI CALCOLO  *"));
    EXPECT_EQ(TextAt(*p, 6, 47, 24), "Running : ..............");  // 13 dots after the first
    EXPECT_EQ(p->con.page.cell(6, 47).colour, 12);
    EXPECT_EQ(p->con.colour(), 7);
    EXPECT_FALSE(ScreenShows(*p, "Caricato da archivio BOX"));
}

// No key is awaited while the box is computed: the busy box and then each new dot are shown
// as they are drawn, and none of them is held.
TEST_F(ClosedBoxCommit, BusyBoxAndEachDotAreShownAsTheyAreDrawn) {
    std::vector<std::string> shownRows;
    p->con.host.context = &shownRows;
    p->con.host.show = [](void* context, const Page& page, int holdMs) {
        EXPECT_EQ(holdMs, 0);
        static_cast<std::vector<std::string>*>(context)->push_back(page.rowText(6));
    };
    Commit(0.02f);
    ASSERT_EQ(shownRows.size(), 14u);
    EXPECT_EQ(shownRows[0].find("Running"), std::string::npos);  // the busy box before its line
    for (std::size_t dots = 1; dots < shownRows.size(); ++dots)
        EXPECT_NE(shownRows[dots].find("░Running : ." + std::string(dots, '.') + "░"), std::string::npos)
            << dots;
}

TEST_F(ClosedBoxCommit, OnlyAnotherWooferEvaluates) {
    Commit(0.02f);
    p->woofer.Qt = 0.36f;
    ChooseBoxType(*p, KeepBox, TypeDialog::Skip);
    EXPECT_FALSE(ShowsNoChange(*p));
    EXPECT_EQ(p->box.LastQt, 0.36f);

    p->con.queueKeys("x");
    ChooseBoxType(*p, KeepBox, TypeDialog::Skip);
    EXPECT_TRUE(ShowsNoChange(*p));

    p->woofer.Name = "W301";
    ChooseBoxType(*p, KeepBox, TypeDialog::Skip);
    EXPECT_FALSE(ShowsNoChange(*p));
    p->state.pushPullLabel = " (PUSH P. AFFR. SERIE)";
    ChooseBoxType(*p, KeepBox, TypeDialog::Skip);
    EXPECT_FALSE(ShowsNoChange(*p));
}

TEST(ReflexVentTrigger, FbByOnePerCentOrVbByFive) {
    struct Case {
        float fbFactor, vbFactor;
        bool vents;
        float ventArea = 0.004f;
    };
    const Case cases[] = {
        {1.02f, 1.0f, true}, {1.0f, 1.06f, true},   {1.005f, 1.04f, false}, {0.98f, 1.0f, true},
        {1.0f, 1.0f, false}, {1.0f, 1.0f, true, 0},  // no ducts: a keep-box run dropped them
    };
    for (const Case& c : cases) {
        auto p = ProgramWithWoofer(0.383f, 30, 0.1f);
        BoxDesign& b = p->box;
        b.BoxKind = BassReflex;
        b.VentArea = c.ventArea;
        b.LastFb = 30;
        b.LastVb = 0.08f;
        b.Fb = 30 * c.fbFactor;
        b.Vb = 0.08f * c.vbFactor;
        EXPECT_EQ(VentsNeedResizing(*p), c.vents) << c.fbFactor << " " << c.vbFactor;
    }
}

class ReflexCommit : public ::testing::Test {
protected:
    std::unique_ptr<Program> p = ProgramWithWoofer(0.383f, 30, 0.1f);
    void SetUp() override {
        BoxDesign& b = p->box;
        b.BoxKind = BassReflex;
        b.Vb = 0.08f;
        b.Fb = 30;
        b.Qb = 7;
        p->con.queueKeys(VentKeys);
        CommitDesign(*p, 0);
        ASSERT_GT(b.VentArea, 0);
    }
};

TEST_F(ReflexCommit, MovedTuningOpensTheVentScreenFirst) {
    p->box.Fb = 30 * 1.02f;
    p->con.queueKeys("{ENTER}");
    EXPECT_THROW(CommitDesign(*p, 0), KeysExhausted);
    EXPECT_TRUE(ScreenShows(*p, "Calcolo dei condotti con  DIAMETRO STANDARD"));
    EXPECT_EQ(p->box.VentArea, 0);
    EXPECT_EQ(p->box.LastFb, 0);
    EXPECT_EQ(p->box.LastVb, 0);
}

TEST_F(ReflexCommit, KeepBoxRunNeverOpensTheVentScreen) {
    const float area = p->box.VentArea;
    p->box.Fb = 30 * 1.1f;
    p->box.Vb = 0.1f;
    p->state.keepBox = 1;
    ChooseBoxType(*p, KeepBox, TypeDialog::Skip);  // no key queued: any dialog would throw KeysExhausted
    EXPECT_EQ(p->box.VentArea, area);
    EXPECT_FLOAT_EQ(p->box.VentLength, DuctLength(area * 10000.0f, 1, 0.1f, 33.0f) / 100.0f)
        << "the kept ducts tune the box as it is now";
    EXPECT_EQ(p->box.LastFb, 30 * 1.1f);
    EXPECT_TRUE(ScreenShows(*p, "Caricato da archivio BOX"));
}

TEST_F(ReflexCommit, ExactEqualityOfTheReflexFields) {
    p->con.queueKeys("x");
    CommitDesign(*p, 0);
    EXPECT_TRUE(ShowsNoChange(*p));

    p->box.Qb = std::nextafter(7.0f, 8.0f);  // a different last digit evaluates again
    CommitDesign(*p, 0);
    EXPECT_FALSE(ShowsNoChange(*p));

    p->box.B6On = 1;  // the filter switched alone
    p->box.Faux = 25;
    CommitDesign(*p, 0);
    EXPECT_FALSE(ShowsNoChange(*p));
    EXPECT_EQ(p->box.LastB6On, 1);
}

TEST_F(ReflexCommit, CopiesOfTheReflexBox) {
    EXPECT_EQ(p->state.boxTypeText, "BOX REFLEX");
    EXPECT_EQ(p->box.Vb1, 0.08f);
    EXPECT_EQ(p->box.Fc, 30.0f);
    EXPECT_EQ(p->box.Vab2, 0);
}

TEST(VentTrigger, AnotherTypeSinceTheLastEvaluationNeedsNewVents) {
    struct Case {
        BoxKindCode kind;
        const char* lastType;
        bool vents;
    };
    const Case cases[] = {
        {BassReflex, "C. SIMMETRICO", true},     {BassReflex, "BOX CHIUSO", true},
        {BassReflex, "BOX REFLEX", false},       {SymmetricLoad, "BOX REFLEX", true},
        {SymmetricLoad, "C. SIMMETRICO", false}, {ClosedBox, "BOX REFLEX", false},
    };
    for (const Case& c : cases) {
        auto p = ProgramWithWoofer(0.35f, 40, 0.05f);
        BoxDesign& b = p->box;
        b.BoxKind = c.kind;
        b.Vb = b.LastVb = b.Vb1 = b.LastVb1 = 0.0167f;  // volume and tuning as last evaluated
        b.Fb = b.LastFb = b.Fc = b.LastFc = 69.3f;
        b.VentArea = 0.004f;
        RecordBoxType(*p);
        b.LastBoxTypeText = c.lastType;
        EXPECT_EQ(VentsNeedResizing(*p), c.vents) << p->state.boxTypeText << " after " << c.lastType;
    }
}

// The tuning at which ducts of `areaCm2` in `volume` need `lengthCm`.
float TuningForLength(float areaCm2, float volume, float lengthCm) {
    return std::sqrt(30069.0f * areaCm2 / ((lengthCm + 0.823f * std::sqrt(areaCm2)) * volume * 1000.0f));
}

TEST(KeptVents, RetunedWithinLimitsElseForgotten) {
    struct Case {
        float lengthCm;
        bool kept;
    };
    const Case cases[] = {{99.9f, true}, {100.1f, false}, {2.6f, true}, {2.4f, false}};
    for (const Case& c : cases) {
        auto p = ProgramWithWoofer(0.35f, 40, 0.05f);
        BoxDesign& b = p->box;
        b.BoxKind = SymmetricLoad;
        b.Vb1 = 0.0167f;
        b.VentArea = 0.0030f;
        b.VentLength = 0.2f;
        b.Fc = TuningForLength(30.0f, b.Vb1, c.lengthCm);
        RetuneKeptVents(*p);
        if (c.kept) {
            EXPECT_NEAR(b.VentLength, c.lengthCm / 100.0f, 1e-4f);
            EXPECT_EQ(b.VentArea, 0.0030f);
        } else {
            EXPECT_EQ(b.VentLength, 0) << c.lengthCm;
            EXPECT_EQ(b.VentArea, 0) << c.lengthCm;
        }
    }
}

// A keep-box run fits each kept duct to the new tuning by the count the box holds.
TEST(KeptVents, RetunedForTheirNumberOfDucts) {
    for (int16_t ducts = 1; ducts <= 4; ++ducts) {
        SCOPED_TRACE(ducts);
        auto p = ProgramWithWoofer(0.383f, 30, 0.1f);
        BoxDesign& b = p->box;
        b.BoxKind = BassReflex;
        b.Vb = 0.0778f;
        b.Fb = 33;
        b.VentArea = ducts * 42.545e-4f;
        b.VentDucts = ducts;
        RetuneKeptVents(*p);
        ASSERT_GT(b.VentLength, 0);
        EXPECT_NEAR(testing::HelmholtzHz(ducts, b.VentArea * 1e4, b.VentLength * 100, b.Vb), 33, 0.01);
    }
}

TEST(SymmetricCommit, TolerancesOfChamberAndTuning) {
    auto p = ProgramWithWoofer(0.35f, 40, 0.05f);
    BoxDesign& b = p->box;
    b.BoxKind = SymmetricLoad;
    b.Vab2 = 0.025f;
    b.Vb1 = 0.0167f;
    b.AlfaT = 1;
    b.Qc = 0.606f;
    b.Fc = 69.3f;
    p->con.queueKeys(VentKeys);
    CommitDesign(*p, 0);
    EXPECT_EQ(b.LastVb1, 0.0167f);
    EXPECT_EQ(b.LastFc, 69.3f);

    struct Case {
        float vb1Factor, fcFactor;
        bool unchanged;
    };
    const Case cases[] = {
        {1.004f, 1.0f, true}, {1.0f, 1.0009f, true}, {1.0f, 1.0011f, false}, {1.006f, 1.0f, false}};
    for (const Case& c : cases) {
        b.Vb1 = 0.0167f * c.vb1Factor;
        b.Fc = 69.3f * c.fcFactor;
        EXPECT_EQ(DesignUnchanged(*p), c.unchanged) << c.vb1Factor << " " << c.fcFactor;
    }
}

}  // namespace
}  // namespace tvx
