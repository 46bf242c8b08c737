// The symmetric load for a woofer of Qt 0.35, Fs 40 Hz, Vas 0.05 m^3. With Vab2 = 0.025 the
// closed chamber stiffens the woofer by k = 3: Qc = 0.35 sqrt 3 = 0.606, Fc = 40 sqrt 3 =
// 69.3 Hz; AlfaT = 1 then needs Vb1 = 0.05/3 = 0.0167.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "design_fixture.h"
#include "enclosure/enclosure.h"
#include "enclosure/symmetric_load_relations.h"
#include "platform/errors/numbered_error.h"
#include "platform/screen/text.h"

namespace tvx {
namespace {

using testing::ProgramWithWoofer;
using testing::ScreenShows;
using testing::VentKeys;

class SymmetricLoadDesign : public testing::DesignDialog {
protected:
    SymmetricLoadDesign() : DesignDialog(0.35f, 40, 0.05f, SymmetricLoad) {}
};

// While the panel waits after the two values, those not typed of the chambers and the tuning
// stand below them (the box of the header).
TEST_F(SymmetricLoadDesign, DerivedChambersShownWhileWaiting) {
    struct Case {
        const char* keys;
        std::vector<std::string> rows;  // rows 18 to 20 from the panel's column + 2
    };
    const Case cases[] = {
        {"10.025{ENTER}1{ENTER}", {"Vol. cassa reflex (m^3) = .0167", "Freq.  di accordo (Hz)  =  69.3", ""}},
        {"4.016667{ENTER}69.282{ENTER}", {"Vol. cassa chiusa (m^3) = .0250", "", ""}},
        {"51{ENTER}0.606218{ENTER}",
         {"Vol. cassa chiusa (m^3) = .0250", "Vol. cassa reflex (m^3) = .0167", "Freq.  di accordo (Hz)  =  69.3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        p = ProgramWithWoofer(0.35f, 40, 0.05f);
        p->box.BoxKind = SymmetricLoad;
        p->con.queueKeys(c.keys);
        EXPECT_THROW(ChooseBoxType(*p, DesignAnew, TypeDialog::Skip), KeysExhausted);  // waiting for a key
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Trim(testing::TextAt(*p, 18 + i, p->state.panelColumn + 2, 33)), c.rows[i]) << 18 + i;
    }
}

TEST_F(SymmetricLoadDesign, FiveWaysToTheSameBox) {
    struct Case {
        const char* keys;
    };
    const Case cases[] = {
        {"10.025{ENTER}1{ENTER}x"},
        // A volume prompt's field holds 7 characters inside the panel.
        {"20.025{ENTER}.016667{ENTER}x"},
        {"3.016667{ENTER}1{ENTER}x"},
        {"4.016667{ENTER}69.282{ENTER}x"},
        {"51{ENTER}0.606218{ENTER}x"},
    };
    for (const Case& c : cases) {
        p = ProgramWithWoofer(0.35f, 40, 0.05f);
        p->box.BoxKind = SymmetricLoad;
        Design(std::string(c.keys) + VentKeys);
        const BoxDesign& b = p->box;
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(p->state.boxTypeText, "C. SIMMETRICO");
        EXPECT_NEAR(b.Vab2, 0.025f, 1e-5f);
        EXPECT_NEAR(b.Vb1, 0.0167f, 5e-5f);
        EXPECT_NEAR(b.AlfaT, 1.0f, 1e-4f);
        EXPECT_NEAR(b.Qc, 0.606f, 5e-4f);
        EXPECT_NEAR(b.Fc, 69.3f, 0.05f);
        // Pass band at evaluation.
        EXPECT_NEAR(b.q, 0.606f, 5e-4f);
        EXPECT_NEAR(std::pow(10.0f, b.LogFl), 42.8f, 0.05f);
        EXPECT_NEAR(std::pow(10.0f, b.LogFh), 112.1f, 0.05f);
        EXPECT_NEAR(b.LevFl, -4.35f, 0.005f);
        EXPECT_NEAR(b.LevFh, -4.35f, 0.005f);
        EXPECT_EQ(b.Qb, 10.0f);
        EXPECT_GT(b.VentArea, 0);
    }
}

TEST_F(SymmetricLoadDesign, DataBelowTheWooferResonanceAreRefused) {
    const char* cases[] = {
        "30.06{ENTER}1{ENTER}x",  // AlfaT * Vb1 > Vas: negative closed chamber
        "40.0167{ENTER}35{ENTER}",  // tuning below Fs
        "40.0167{ENTER}40{ENTER}",  // tuning equal to Fs
        "51{ENTER}0.30{ENTER}x",  // Fc = 34.3 Hz
    };
    for (const char* keys : cases) {
        p = ProgramWithWoofer(0.35f, 40, 0.05f);
        p->box.BoxKind = SymmetricLoad;
        p->con.queueKeys(keys);
        SCOPED_TRACE(keys);
        EXPECT_THROW(ChooseBoxType(*p, DesignAnew, TypeDialog::Skip), KeysExhausted);
        EXPECT_TRUE(ScreenShows(*p, "illegale di Fc < Fs !!"));
        EXPECT_TRUE(ScreenShows(*p, "[   UN  TASTO PER PROSEGUIRE   ]"));
        EXPECT_EQ(p->state.boxTypeText, "");

        // A key leads back to the choice of the way; ENTER there cancels.
        p = ProgramWithWoofer(0.35f, 40, 0.05f);
        p->box.BoxKind = SymmetricLoad;
        Design(std::string(keys) + "x{ENTER}");
        EXPECT_TRUE(ScreenShows(*p, "5)....Alfat e q"));
        EXPECT_EQ(p->state.boxTypeText, "");
    }
}

TEST(SymmetricKeptTuning, NotAboveFsIsRefusedLikeATypedOne) {
    // Way 4 with an empty tuning keeps Fc: a reflex Fb of 23.4 Hz or a tuning equal to Fs
    // would give a negative or infinite closed chamber.
    for (const float kept : {23.4f, 40.0f}) {
        auto p = ProgramWithWoofer(0.35f, 40, 0.05f);
        p->box.BoxKind = SymmetricLoad;
        p->box.Fc = kept;
        p->con.queueKeys("40.0167{ENTER}{ENTER}");
        EXPECT_THROW(ChooseBoxType(*p, DesignAnew, TypeDialog::Skip), KeysExhausted) << kept;
        EXPECT_TRUE(ScreenShows(*p, "illegale di Fc < Fs !!")) << kept;
        EXPECT_EQ(p->box.Vab2, 0);
    }
}

TEST_F(SymmetricLoadDesign, RefusedWayKeepsTheTypedValues) {
    p->con.queueKeys("51{ENTER}0.30{ENTER}x");
    EXPECT_THROW(ChooseBoxType(*p, DesignAnew, TypeDialog::Skip), KeysExhausted);
    EXPECT_FLOAT_EQ(p->box.q, 0.30f);
    EXPECT_NEAR(p->box.Fc, 34.3f, 0.05f);
}

TEST_F(SymmetricLoadDesign, KeepBoxRetunesToTheNewWoofer) {
    Design(std::string("10.025{ENTER}1{ENTER}x") + VentKeys);
    const float area = p->box.VentArea;
    p->woofer.Fs = 30;
    p->woofer.Qt = 0.4f;
    ChooseBoxType(*p, KeepBox, TypeDialog::Skip);
    const BoxDesign& b = p->box;
    EXPECT_FLOAT_EQ(b.Vab2, 0.025f);
    EXPECT_NEAR(b.Fc, 30 * std::sqrt(3.0f), 1e-4f);
    EXPECT_NEAR(b.Qc, 0.4f * std::sqrt(3.0f), 1e-6f);
    EXPECT_NEAR(b.AlfaT, 1.0f, 1e-4f);
    EXPECT_EQ(b.VentArea, area);
}

TEST_F(SymmetricLoadDesign, CancelAndOtherKeys) {
    Design("9{ENTER}");
    EXPECT_EQ(p->state.boxTypeText, "");
    EXPECT_EQ(testing::CueCount(*p, "L15O0F"), 2);
}

TEST(SymmetricPassBand, LevelsAtBothLimitsFollowQcAndAlfaT) {
    BoxDesign b;
    b.AlfaT = 2.0f;
    b.Qc = 0.9f;
    b.Fc = 50.0f;
    ComputePassBand(b, 2.302585f);
    const float expected = 20 * std::log10(0.9f / std::sqrt(2.0f));
    EXPECT_NEAR(b.LevFl, expected, 1e-4f);
    EXPECT_NEAR(b.LevFh, expected, 1e-4f);
    EXPECT_NEAR(std::pow(10.0f, b.LogFl + b.LogFh), 2500.0f, 0.01f);  // Fl * Fh = Fc^2
    EXPECT_NEAR(b.q, std::sqrt(2.0f) * 0.9f, 1e-6f);
}

}  // namespace
}  // namespace tvx
