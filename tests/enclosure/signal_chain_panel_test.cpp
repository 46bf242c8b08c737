// Main-menu key F's panel: blocks added, changed and removed with the program's prompts, bad
// values and a fifth block refused with the cue, a room file that is none refused with its
// line, every change evaluated at once and what the chain does to the drive said in the panel.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "enclosure/enclosure.h"
#include "platform/errors/numbered_error.h"
#include "platform/files/files.h"
#include "simulation/simulation.h"
#include "tests/testing/chain_blocks.h"
#include "tests/testing/designed_boxes.h"
#include "tests/testing/screen.h"

namespace tvx {
namespace {

using testing::CueCount;
using testing::Gain;
using testing::ScreenShows;

constexpr const char* Refused = "L15O0F";

std::unique_ptr<Program> EvaluatedReflex() {
    auto p = testing::ReflexProgram();
    p->woofer.Name = "W21";
    p->box.BoxKind = BassReflex;
    p->box.VentArea = 0.0042545f;
    p->state.boxFileName = "W21.BOX";
    ResponseSweep(*p);
    return p;
}

void Panel(Program& p, const std::string& keys) {
    p.con.queueKeys(keys);
    SignalChainPanel(p);
}

TEST(ChainPanel, AddedHighPassIsEvaluatedAtOnce) {
    auto p = EvaluatedReflex();
    const float before = p->table[0].Lev;
    Panel(*p, "A1B4{ENTER}25{ENTER}{ENTER}");
    const SignalChain& c = p->box.Chain;
    ASSERT_EQ(c.count, 1);
    EXPECT_EQ(c.blocks[0].kind, ChainBlockKind::HighPass);
    EXPECT_EQ(c.blocks[0].family, HighPassFamily::Butterworth);
    EXPECT_EQ(c.blocks[0].order, 4);
    EXPECT_EQ(c.blocks[0].f, 25);
    // A fourth-order high-pass an octave and more above 10 Hz takes about 24 dB off there.
    EXPECT_LT(p->table[0].Lev, before - 20);
    EXPECT_EQ(p->box.LastChain, c);
    EXPECT_EQ(p->state.boxFileName, "") << "the box no longer matches its file";
}

TEST(ChainPanel, ValuesAreTakenAtTheirLimitsAndRefusedPastThem) {
    auto p = EvaluatedReflex();
    // A gain of 40.5 dB is refused and asked again; 40 dB is taken.
    Panel(*p, "A440.5{ENTER}40{ENTER}{ENTER}");
    ASSERT_EQ(p->box.Chain.count, 1);
    EXPECT_EQ(p->box.Chain.blocks[0].dB, 40);
    EXPECT_EQ(CueCount(*p, Refused), 1);
    // A Butterworth of order 5, an EQ band at 1000.5 Hz: refused, then the question left.
    Panel(*p, "A1B5{ENTER}{ENTER}A31000.5{ENTER}{ENTER}{ENTER}");
    EXPECT_EQ(p->box.Chain.count, 1);
    EXPECT_EQ(CueCount(*p, Refused), 3);
}

TEST(ChainPanel, FifthBlockAndChangesOfAnEmptyChainAreRefused) {
    auto p = EvaluatedReflex();
    Panel(*p, "MR{ENTER}");
    EXPECT_EQ(CueCount(*p, Refused), 2);
    for (int i = 0; i < MaxChainBlocks; ++i) p->box.Chain.blocks[i] = Gain(static_cast<float>(i));
    p->box.Chain.count = MaxChainBlocks;
    const SignalChain four = p->box.Chain;
    Panel(*p, "A{ENTER}");
    EXPECT_EQ(CueCount(*p, Refused), 3);
    EXPECT_EQ(p->box.Chain, four);
}

TEST(ChainPanel, BlocksAreChangedAndRemovedInPlace) {
    auto p = EvaluatedReflex();
    SignalChain& c = p->box.Chain;
    c.count = 3;
    c.blocks[0] = Gain(1), c.blocks[1] = Gain(2), c.blocks[2] = Gain(3);
    Panel(*p, "R2M14-6{ENTER}{ENTER}");
    ASSERT_EQ(c.count, 2);
    EXPECT_EQ(c.blocks[0].dB, -6);
    EXPECT_EQ(c.blocks[1].dB, 3);
    EXPECT_EQ(c.blocks[2], ChainBlock{}) << "nothing of the removed block is left behind";
}

TEST(ChainPanel, SpaceAndShelfChangeTheRoom) {
    auto p = EvaluatedReflex();
    Panel(*p, "S4T140{ENTER}0.7{ENTER}20{ENTER}0.7{ENTER}{ENTER}");
    const RoomSetting& room = p->box.Chain.room;
    EXPECT_EQ(room.space, RadiationSpace::EighthSpace);
    EXPECT_EQ(room.profile, RoomProfileKind::Shelf);
    EXPECT_EQ(room.shelf.F0, 40);
    EXPECT_EQ(room.shelf.Qp, 0.7f);
}

TEST(ChainPanel, RoomFileThatIsNoCurveIsRefusedWithItsLine) {
    auto p = EvaluatedReflex();
    p->con.files.makeDirs("\\HFX\\SPEAKERS");
    WriteTextFile(p->con.files, "\\HFX\\SPEAKERS\\ROOM.TXT", "# room\n20 6\n40 x\n");
    p->con.queueKeys("T2room.txt{ENTER}");
    EXPECT_THROW(SignalChainPanel(*p), KeysExhausted);
    EXPECT_TRUE(ScreenShows(*p, "Riga 3 non valida"));
    EXPECT_EQ(p->box.Chain.room.profile, RoomProfileKind::None);

    WriteTextFile(p->con.files, "\\HFX\\SPEAKERS\\ROOM.TXT", "# room\n20, 6\n\n40, 3\n80 0\n");
    Panel(*p, "T2room.txt{ENTER}{ENTER}");
    EXPECT_EQ(p->box.Chain.room.profile, RoomProfileKind::Curve);
    EXPECT_EQ(p->box.Chain.room.curve.size(), 3u);
    EXPECT_EQ(p->box.Chain.room.curveName, "ROOM.TXT");
}

TEST(ChainPanel, BoostPastTheCeilingAndXmaxPassedAreSaid) {
    auto p = EvaluatedReflex();
    // A Linkwitz transform from 30 Hz to 10 Hz: (30/10)^2 is 19 dB at 0 Hz.
    p->con.queueKeys("A230{ENTER}0.7{ENTER}10{ENTER}0.7{ENTER}");
    EXPECT_THROW(SignalChainPanel(*p), KeysExhausted);
    EXPECT_TRUE(ScreenShows(*p, "! Spinta LT 19.1 dB > 12 dB"));
    EXPECT_TRUE(ScreenShows(*p, "! Xmax superato a Pe:"));
}

}  // namespace
}  // namespace tvx
