// The vent screen for a reflex box of 0.0778 m^3 tuned to 30 Hz.
#include <gtest/gtest.h>

#include <cmath>

#include "design_fixture.h"
#include "enclosure/duct_length.h"
#include "enclosure/enclosure.h"
#include "platform/errors/numbered_error.h"
#include "simulation/box_limits.h"
#include "simulation/model_inputs.h"
#include "tests/testing/helmholtz.h"

namespace tvx {
namespace {

using testing::CueCount;
using testing::ProgramWithWoofer;
using testing::ScreenShows;
using testing::TextAt;

constexpr float Pi = 3.141593f;

TEST(DuctLength, TuningFormulaWithEndCorrection) {
    // One 7.36 cm duct: A = 42.545 cm^2; 30069 A / (900 * 77.8) - 0.823 sqrt(A) = 12.90 cm.
    const float area = DuctArea(1, 7.36f, Pi);
    EXPECT_NEAR(area, 42.545f, 1e-3f);
    EXPECT_NEAR(DuctLength(area, 1, 0.0778f, 30), 12.90f, 0.01f);
    EXPECT_FLOAT_EQ(DuctArea(2, 7.36f, Pi), 2 * area);
    // Each duct has its own end correction: 2 and 4 ducts of 7.36 cm need 31.17 and 67.71 cm.
    EXPECT_NEAR(DuctLength(2 * area, 2, 0.0778f, 30), 31.17f, 0.01f);
    EXPECT_NEAR(DuctLength(4 * area, 4, 0.0778f, 30), 67.71f, 0.01f);
}

TEST(DuctLength, ListedAndTypedLimits) {
    struct Case {
        float length;
        DuctVerdict listed, typed;
    };
    const Case cases[] = {
        {2.4f, DuctVerdict::TooShort, DuctVerdict::TooShort},
        {2.5f, DuctVerdict::Usable, DuctVerdict::Usable},
        {99.0f, DuctVerdict::Usable, DuctVerdict::Usable},
        {99.5f, DuctVerdict::TooLong, DuctVerdict::Usable},
        {100.0f, DuctVerdict::TooLong, DuctVerdict::Usable},
        {100.5f, DuctVerdict::TooLong, DuctVerdict::TooLong},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ListedDuctVerdict(c.length), c.listed) << c.length;
        EXPECT_EQ(TypedDuctVerdict(c.length), c.typed) << c.length;
    }
}

// Diameter (cm) whose single duct has `length` cm in the test box (lengths grow with the
// diameter over this range).
float DiameterForLength(float length) {
    float lo = 10, hi = 25;
    for (int i = 0; i < 60; ++i) {
        const float mid = (lo + hi) / 2;
        (DuctLength(DuctArea(1, mid, Pi), 1, 0.0778f, 30) < length ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

class VentScreen : public ::testing::Test {
protected:
    std::unique_ptr<Program> p = ProgramWithWoofer(0.383f, 30, 0.1f);
    void SetUp() override {
        p->state.boxTypeText = "BOX REFLEX";
        p->box.Qb = 7;
    }
    void Run(const std::string& keys) {
        p->con.queueKeys(keys);
        VentCalc(*p, 0.0778f, 30);
    }
};

TEST_F(VentScreen, StandardListAndTypedDiameter) {
    Run("{ENTER}7.36{ENTER}S");
    EXPECT_EQ(TextAt(*p, 5, 28, 27), "T O R V A L E X   vers. M/6");
    EXPECT_EQ(TextAt(*p, 10, 56, 5), " : 1 ");
    EXPECT_EQ(TextAt(*p, 12, 3, 76),
              "VALORI in memoria : Volume= 77.80lt Fb= 30.0Hz Area=  0.00cm^2 Lung.= 0.00cm");
    EXPECT_EQ(TextAt(*p, 18, 3, 74),
              " 5) Diam. std: 7.36 cm -->Area tot: 42.54 cm^2  Lunghezza tubo(i):12.90 cm");
    EXPECT_EQ(TextAt(*p, 14, 3, 59), " 1) Diam. std: 2.64 cm -->Insufficiente : non  applicabile ");
    EXPECT_EQ(TextAt(*p, 23, 3, 53), "10) Diam. std:19.36 cm -->Eccessivo : non applicabile");
    EXPECT_EQ(p->con.page.cell(23, 30).colour, 12);
    EXPECT_EQ(TextAt(*p, 25, 3, 70),
              "Diametro inserito :  7.36 cm   Lunghezza tubo(i) risultante : 12.90 cm");
    EXPECT_NEAR(p->box.VentArea, 42.545e-4f, 1e-7f);
    EXPECT_NEAR(p->box.VentLength, 0.1290f, 1e-4f);
}

// The listed and the typed lengths of 1 to 4 ducts tune the box to 30 Hz, as the resonance of
// the ducts in parallel gives it; the box keeps the count with the total area.
TEST(VentDucts, ListedAndTypedLengthsTuneTheBoxForEveryCount) {
    for (int ducts = 1; ducts <= 4; ++ducts) {
        SCOPED_TRACE(ducts);
        auto p = ProgramWithWoofer(0.383f, 30, 0.1f);
        p->state.boxTypeText = "BOX REFLEX";
        p->con.queueKeys(std::to_string(ducts) + "{ENTER}6{ENTER}S");
        VentCalc(*p, 0.0778f, 30);
        const std::string listed = TextAt(*p, 18, 3, 74);  // row 5: 7.36 cm
        ASSERT_EQ(listed.substr(0, 26), " 5) Diam. std: 7.36 cm -->") << listed;
        const float listedArea = std::stof(listed.substr(35, 6));
        const float listedLength = std::stof(listed.substr(listed.rfind(':') + 1));
        EXPECT_NEAR(testing::HelmholtzHz(ducts, listedArea, listedLength, 0.0778), 30, 0.03);
        const std::string typed = TextAt(*p, 25, 3, 70);
        const float typedLength = std::stof(typed.substr(typed.rfind(':') + 1));
        EXPECT_NEAR(testing::HelmholtzHz(ducts, p->box.VentArea * 1e4, typedLength, 0.0778), 30, 0.03);
        EXPECT_NEAR(p->box.VentLength * 100, typedLength, 0.005f);
        EXPECT_EQ(p->box.VentDucts, ducts);
    }
}

TEST(VentDuctCount, NoneOrZeroIsOneNegativeAskedAgain) {
    struct Case {
        const char* answer;
        long refusals;
    };
    const Case cases[] = {{"{ENTER}", 0}, {"0{ENTER}", 0}, {"-2{ENTER}{ENTER}", 1}};
    for (const Case& c : cases) {
        auto p = ProgramWithWoofer(0.383f, 30, 0.1f);
        p->state.boxTypeText = "BOX REFLEX";
        p->box.Qb = 7;
        p->con.queueKeys(std::string(c.answer) + "7.36{ENTER}S");
        VentCalc(*p, 0.0778f, 30);
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(CueCount(*p, "L15O0F"), c.refusals);
        EXPECT_EQ(TextAt(*p, 10, 56, 5), " : 1 ");
        EXPECT_NEAR(p->box.VentArea, 42.545e-4f, 1e-7f);
    }
}

// The echoes are written where the answers were typed: a longer typed text is blanked first,
// up to the frame's inner edge.
TEST(VentEchoes, TypedTextLongerThanTheEchoLeavesNothingBehind) {
    struct Case {
        const char* ducts;
        const char* countShown;
        const char* diameter;
        const char* diameterShown;
    };
    const Case cases[] = {
        {"12", " :12 ", "2.5", "Diametro inserito :  2.50 cm"},
        {"10", " :10 ", "2.500000000000", "Diametro inserito :  2.50 cm"},
        {"   3", " : 3 ", "   4", "Diametro inserito :  4.00 cm"},
        {"0000000000000000002", " : 2 ", "00000000005.00", "Diametro inserito :  5.00 cm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ducts);
        auto p = ProgramWithWoofer(0.383f, 30, 0.1f);
        p->state.boxTypeText = "BOX REFLEX";
        p->box.Qb = 7;
        p->con.queueKeys(std::string(c.ducts) + "{ENTER}" + c.diameter + "{ENTER}S");
        VentCalc(*p, 0.0778f, 30);
        EXPECT_EQ(TextAt(*p, 10, 56, 24), c.countShown + std::string(19, ' '));
        EXPECT_EQ(TextAt(*p, 25, 3, 28), c.diameterShown);
        EXPECT_EQ(TextAt(*p, 25, 73, 7), std::string(7, ' '));
    }
}

TEST_F(VentScreen, Duct99To100CmListedTooLongTypedAccepted) {
    // The tuning that makes the 15.36 cm standard duct 99.5 cm long in this box.
    const float area = DuctArea(1, 15.36f, Pi);
    const float tuning = std::sqrt(30069 * area / ((99.5f + 0.823f * std::sqrt(area)) * 77.8f));
    p->con.queueKeys("{ENTER}15.36{ENTER}S");
    VentCalc(*p, 0.0778f, tuning);
    EXPECT_EQ(TextAt(*p, 22, 3, 53), " 9) Diam. std:15.36 cm -->Eccessivo : non applicabile");
    EXPECT_TRUE(ScreenShows(*p, "Diametro inserito : 15.36 cm   Lunghezza tubo(i) risultante : 99.50 cm"));
    EXPECT_NEAR(p->box.VentLength, 0.995f, 1e-4f);
}

TEST_F(VentScreen, TypedDiameterUpToOneMetreOfDuct) {
    const float accepted = DiameterForLength(99.5f);
    const float refused = DiameterForLength(100.5f);
    Run("{ENTER}" + std::to_string(refused) + "{ENTER}x" + std::to_string(accepted) + "{ENTER}S");
    EXPECT_NEAR(p->box.VentLength, 0.995f, 1e-3f);
    EXPECT_EQ(CueCount(*p, "L15O0F"), 1);  // the refused diameter
}

TEST_F(VentScreen, RefusalMessagesOfTypedDiameters) {
    struct Case {
        float diameter;
        const char* message;
    };
    const Case cases[] = {
        {DiameterForLength(100.5f), "è ECCESSIVO :   ...premi un tasto"},
        {1.0f, "il diametro condotto(i)  < =  a  1.00 cm è INSUFFICIENTE : ...premi un tasto"},
    };
    for (const Case& c : cases) {
        p->con.queueKeys("{ENTER}" + std::to_string(c.diameter) + "{ENTER}");
        EXPECT_THROW(VentCalc(*p, 0.0778f, 30), KeysExhausted);
        EXPECT_TRUE(ScreenShows(*p, c.message)) << c.diameter;
    }
}

TEST_F(VentScreen, NoVentCannotBeConfirmed) {
    p->con.queueKeys("{ENTER}{ENTER}");
    EXPECT_THROW(VentCalc(*p, 0.0778f, 30), KeysExhausted);
    EXPECT_TRUE(ScreenShows(*p, "E' STATO CONFERMATO IL CONTENUTO DELLA MEMORIA (nessuna variazione)"));
    EXPECT_TRUE(ScreenShows(*p, "Hai finito ?   (S/N)"));

    p->con.queueKeys("{ENTER}{ENTER}S");
    EXPECT_THROW(VentCalc(*p, 0.0778f, 30), KeysExhausted);
    EXPECT_TRUE(ScreenShows(*p, "UN BOX REFLEX NON VA GRANCHE' SENZA TUBO(I) !!!"));
    EXPECT_TRUE(ScreenShows(*p, "premi un tasto e ricomincia da capo  (numero condotti)"));

    // After the key the screen starts again from the number of ducts.
    Run("{ENTER}{ENTER}Sx{ENTER}7.36{ENTER}S");
    EXPECT_GT(p->box.VentArea, 0);
}

TEST_F(VentScreen, EmptyDiameterKeepsTheVentInMemory) {
    p->box.VentArea = 0.005f;
    p->box.VentLength = 0.2f;
    Run("{ENTER}0{ENTER}xN{ENTER}{ENTER}S");  // x is not an answer, N starts again
    EXPECT_EQ(TextAt(*p, 12, 3, 76),
              "VALORI in memoria : Volume= 77.80lt Fb= 30.0Hz Area= 50.00cm^2 Lung.=20.00cm");
    EXPECT_NEAR(p->box.VentArea, 0.005f, 1e-8f);
    EXPECT_NEAR(p->box.VentLength, 0.2f, 1e-7f);
    EXPECT_EQ(CueCount(*p, "L15O0F"), 1);
}

TEST_F(VentScreen, SymmetricLoadSizesTheVentedChamber) {
    p->state.boxTypeText = "C. SIMMETRICO";
    p->box.Vb1 = 0.0167f;
    p->box.Fc = 69.3f;
    p->box.Vab2 = 0.05f;
    Run("{ENTER}7.36{ENTER}S");
    EXPECT_EQ(TextAt(*p, 12, 3, 46), "VALORI in memoria : Volume= 16.70lt Fb= 69.3Hz");
    EXPECT_NEAR(p->box.VentLength, DuctLength(DuctArea(1, 7.36f, Pi), 1, 0.0167f, 69.3f) / 100, 1e-6f);
}

// Column 79 marks the listed diameters whose air passes the velocity limit at Pe: the
// smaller ducts, whose air moves fastest; the text of every row stays as it was.
TEST_F(VentScreen, MarksDiametersPassingTheVelocityLimitAtPe) {
    Run("{ENTER}7.36{ENTER}S");
    ModelInputs in = ModelInputsOf(*p);
    in.Vb = 0.0778f, in.Fb = 30;
    int marked = 0;
    for (int i = 3; i <= 9; ++i) {
        const float area = DuctArea(1, StandardDuctDiametersMm[i - 1] / 10.0f, Pi) / 10000;
        const bool fast = PeakDuctVelocity(in, area, p->woofer.Pe) > DefaultDuctVelocityLimit;
        EXPECT_EQ(TextAt(*p, 13 + i, 79, 1), fast ? "!" : " ") << "row " << i;
        if (fast) {
            EXPECT_EQ(p->con.page.cell(13 + i, 79).colour, 12) << "row " << i;
        }
        marked += fast;
    }
    EXPECT_GT(marked, 0);
    EXPECT_LT(marked, 7);
    EXPECT_EQ(TextAt(*p, 18, 3, 76),
              " 5) Diam. std: 7.36 cm -->Area tot: 42.54 cm^2  Lunghezza tubo(i):12.90 cm  ");
}

// A design the model cannot yet move air with (no box loss Qb) gets its list without marks.
TEST(VentMarks, AnIncompleteDesignIsListedWithoutMarks) {
    auto p = ProgramWithWoofer(0.383f, 30, 0.1f);
    p->state.boxTypeText = "BOX REFLEX";
    p->con.queueKeys("{ENTER}7.36{ENTER}S");
    VentCalc(*p, 0.0778f, 30);
    for (int row = 14; row <= 23; ++row) EXPECT_EQ(TextAt(*p, row, 79, 1), " ") << "row " << row;
    EXPECT_GT(p->box.VentArea, 0);
}

// The limit is the program's setting: a looser one marks no diameter.
TEST_F(VentScreen, MarksFollowTheVelocityLimitSetting) {
    p->state.ductVelocityLimit = 1000;
    Run("{ENTER}7.36{ENTER}S");
    for (int row = 14; row <= 23; ++row) EXPECT_EQ(TextAt(*p, row, 79, 1), " ") << "row " << row;
}

}  // namespace
}  // namespace tvx
