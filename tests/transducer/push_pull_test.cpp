// Push-pull pairs of the current woofer.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/transducer/woofer_fixture.h"
#include "transducer/transducer.h"

namespace tvx {
namespace {

using testing::CueCount;
using testing::TextAt;

// A single woofer with Vas 40 l, Re 6 ohm, Mms 20 g, computed as the main menu holds it.
Program SingleWoofer(float ragg = 0) {
    Program p;
    LoadWorkedExample(p);
    p.woofer.Vas = 0.04f, p.woofer.Mms = 0.02f, p.woofer.Ragg = ragg;
    TransducerSummary(p, SummaryMode::ComputeOnly, "");
    return p;
}

void Dialog(Program& p, const char* keys) {
    p.con.queueKeys(keys);
    PushPullDialog(p);
    EXPECT_TRUE(p.con.keys.empty());
}

TEST(PushPull, FaceToFaceSeriesScalesThePair) {
    Program p = SingleWoofer();
    const TransducerParams single = p.woofer;
    Dialog(p, "1");
    const TransducerParams& w = p.woofer;
    EXPECT_EQ(p.state.pushPullLabel, " (PUSH P. AFFR. SERIE)");
    EXPECT_FLOAT_EQ(w.Vas, 0.02f);
    EXPECT_FLOAT_EQ(w.Re, 12);
    EXPECT_FLOAT_EQ(w.Mms, 0.04f);
    EXPECT_FLOAT_EQ(w.Zmax, 80);
    EXPECT_FLOAT_EQ(w.Znom, 16);
    EXPECT_FLOAT_EQ(w.Pe, 200);
    EXPECT_EQ(w.Sd, single.Sd);
    EXPECT_EQ(w.Fs, single.Fs);
    EXPECT_EQ(w.Qm, single.Qm);
    EXPECT_EQ(w.Qe, single.Qe);  // recomputed from the bare value, no Ragg
    EXPECT_EQ(w.Xmax, single.Xmax);
    EXPECT_EQ(TextAt(p, 7, 44, 30), "****  OPZIONE  PUSH-PULL  ****");
    EXPECT_EQ(TextAt(p, 17, 43, 31), "5) Ripristino dati originari   ");
    EXPECT_EQ(TextAt(p, 20, 47, 22), "...INVIO per annullare");
}

TEST(PushPull, EachConfigurationScalesByItsRow) {
    struct Case {
        const char* key;
        const char* label;
        float mms, vas, zmax, znom, re, pe, sd;
    };
    const Case cases[] = {
        {"2", " (PUSH P. AFFR. PARALL.)", 2, 0.5f, 0.5f, 0.5f, 0.5f, 2, 1},
        {"3", " (PUSH P. SEPAR. SERIE)", 2, 2, 2, 2, 2, 2, 2},
        {"4", " (PUSH P. SEPAR. PARALL.)", 2, 2, 0.5f, 0.5f, 0.5f, 2, 2},
    };
    for (const Case& c : cases) {
        Program p = SingleWoofer();
        const TransducerParams s = p.woofer;
        Dialog(p, c.key);
        const TransducerParams& w = p.woofer;
        EXPECT_EQ(p.state.pushPullLabel, c.label);
        EXPECT_EQ(w.Mms, s.Mms * c.mms) << c.key;
        EXPECT_EQ(w.Vas, s.Vas * c.vas) << c.key;
        EXPECT_EQ(w.Zmax, s.Zmax * c.zmax) << c.key;
        EXPECT_EQ(w.Znom, s.Znom * c.znom) << c.key;
        EXPECT_EQ(w.Re, s.Re * c.re) << c.key;
        EXPECT_EQ(w.Pe, s.Pe * c.pe) << c.key;
        EXPECT_EQ(w.Sd, s.Sd * c.sd) << c.key;
    }
}

TEST(PushPull, UndoRestoresEveryValueExactlyWithTheResistance) {
    Program p = SingleWoofer(1.5f);
    const TransducerParams single = p.woofer;
    const DerivedParams singleDerived = p.derived;
    Dialog(p, "2");
    EXPECT_EQ(p.woofer.Ragg, 0);
    Dialog(p, "5");
    const TransducerParams& w = p.woofer;
    EXPECT_EQ(p.state.pushPullLabel, "");
    EXPECT_EQ(w.Mms, single.Mms);
    EXPECT_EQ(w.Vas, single.Vas);
    EXPECT_EQ(w.Zmax, single.Zmax);
    EXPECT_EQ(w.Znom, single.Znom);
    EXPECT_EQ(w.Re, single.Re);
    EXPECT_EQ(w.Pe, single.Pe);
    EXPECT_EQ(w.Sd, single.Sd);
    EXPECT_EQ(w.Ragg, 1.5f);
    EXPECT_EQ(w.Qe, single.Qe);
    EXPECT_EQ(w.Qt, single.Qt);
    EXPECT_EQ(p.derived.Spl, singleDerived.Spl);
    EXPECT_EQ(p.derived.PerMax0, singleDerived.PerMax0);
}

TEST(PushPull, RefusedRequestsChangeNothing) {
    struct Case {
        const char* first;
        const char* second;
        bool cue;
    };
    const Case cases[] = {
        {"3", "1", true},  // configurations do not combine
        {nullptr, "5", true},  // nothing to undo
        {nullptr, "x", true},  // no option
        {nullptr, "{ENTER}", false},
    };
    for (const Case& c : cases) {
        Program p = SingleWoofer();
        if (c.first) Dialog(p, c.first);
        const TransducerParams before = p.woofer;
        const std::string label = p.state.pushPullLabel;
        p.con.speaker.log.clear();
        Dialog(p, c.second);
        EXPECT_EQ(p.state.pushPullLabel, label) << c.second;
        EXPECT_EQ(p.woofer.Mms, before.Mms) << c.second;
        EXPECT_EQ(p.woofer.Qe, before.Qe) << c.second;
        EXPECT_EQ(CueCount(p, "L15O0F"), c.cue ? 1 : 0) << c.second;
    }
}

TEST(PushPull, StoredB6MarkerIsNoConfiguration) {
    Program p = SingleWoofer();
    p.state.pushPullLabel = "B6";
    p.con.speaker.log.clear();
    Dialog(p, "5");
    EXPECT_EQ(CueCount(p, "L15O0F"), 1);
    Dialog(p, "1");
    EXPECT_EQ(p.state.pushPullLabel, " (PUSH P. AFFR. SERIE)");
    EXPECT_FLOAT_EQ(p.woofer.Re, 12);
}

TEST(ApplyLoadedPushPull, ScalesByTheLabelAndKeepsTheResistance) {
    Program p;
    LoadWorkedExample(p);
    p.woofer.Ragg = 0.5f;
    p.state.pushPullLabel = " (PUSH P. SEPAR. PARALL.)";
    ApplyLoadedPushPull(p);
    EXPECT_FLOAT_EQ(p.woofer.Re, 3);
    EXPECT_FLOAT_EQ(p.woofer.Sd, 0.1f);
    EXPECT_EQ(p.woofer.Ragg, 0.5f);
    EXPECT_EQ(p.state.pushPullOriginals.Re, 6);
    EXPECT_EQ(p.state.pushPullOriginals.Ragg, 0.5f);

    for (const char* label : {"", "B6", " (PUSH P. UNKNOWN)"}) {
        Program q;
        LoadWorkedExample(q);
        q.state.pushPullLabel = label;
        ApplyLoadedPushPull(q);
        EXPECT_EQ(q.woofer.Re, 6) << label;
        EXPECT_EQ(q.woofer.Mms, 0.03f) << label;
    }
}

}  // namespace
}  // namespace tvx
