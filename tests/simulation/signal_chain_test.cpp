// The chain before the woofer and the room, judged by textbook closed forms written here in
// rad/s (not the program's normalised sections): each block's value and its group delay
// (-d(arg)/d(omega) by a central difference), a closed box equalised by a Linkwitz transform,
// a neutral chain, the radiation space, and the ranges and the boost ceiling.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "platform/numbers/number_text.h"
#include "printing/printing.h"
#include "simulation/box_limits.h"
#include "simulation/model_inputs.h"
#include "simulation/signal_chain.h"
#include "tests/testing/chain_blocks.h"
#include "tests/testing/printed_bytes.h"
#include "tests/testing/screen.h"
#include "tests/simulation/exported_columns.h"
#include "tests/testing/designed_boxes.h"

namespace tvx {
namespace {

using namespace tvx::testing;
using Complex = std::complex<double>;
using Response = std::function<Complex(double)>;

Complex S(double f) {
    return Complex(0, 2 * M_PI * f);
}

// Butterworth high-passes of order 1 to 4 as their textbook polynomials in s/wc.
Complex Butterworth(int order, double f, double fc) {
    const Complex s = S(f) / (2 * M_PI * fc);
    switch (order) {
    case 1: return s / (s + 1.0);
    case 2: return s * s / (s * s + std::sqrt(2.0) * s + 1.0);
    case 3: return std::pow(s, 3) / (std::pow(s, 3) + 2.0 * s * s + 2.0 * s + 1.0);
    default:
        return std::pow(s, 4) /
               (std::pow(s, 4) + 2.6131259 * std::pow(s, 3) + 3.4142136 * s * s + 2.6131259 * s + 1.0);
    }
}

Complex SecondOrder(double f, double fc, double q) {
    const Complex s = S(f);
    const double w = 2 * M_PI * fc;
    return s * s / (s * s + s * w / q + w * w);
}

Complex Linkwitz(double f, double f0, double q0, double fp, double qp) {
    const Complex s = S(f);
    const double w0 = 2 * M_PI * f0, wp = 2 * M_PI * fp;
    return (s * s + s * w0 / q0 + w0 * w0) / (s * s + s * wp / qp + wp * wp);
}

// The peaking band of the audio EQ cookbook: A = 10^(dB/40), gain A^2 at f0.
Complex Peaking(double f, double f0, double q, double dB) {
    const Complex s = S(f);
    const double w = 2 * M_PI * f0, a = std::pow(10.0, dB / 40);
    return (s * s + s * w * a / q + w * w) / (s * s + s * w / (a * q) + w * w);
}

struct BlockCase {
    const char* name;
    ChainBlock block;
    Response closedForm;
};

class ChainBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(ChainBlocks, MatchClosedForm) {
    const BlockCase& c = GetParam();
    for (double f : {3.0, 10.0, 17.0, 25.0, 40.0, 63.0, 100.0, 251.0}) {
        const ChainValue got = BlockResponse(c.block, f);
        const Complex want = c.closedForm(f);
        EXPECT_LT(std::abs(got.value - want), 1e-6 * std::abs(want)) << f << " Hz";
        const double delay = GroupDelayMs(c.closedForm, f) / 1000;
        EXPECT_NEAR(got.groupDelay, delay, 1e-5 * std::abs(delay) + 1e-12) << f << " Hz";
    }
}

// Linkwitz-Riley of order 2n is written here as Butterworth of order n squared.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ChainBlocks,
    ::testing::Values(
        BlockCase{"Butterworth1", HighPass(HighPassFamily::Butterworth, 1, 20),
                  [](double f) { return Butterworth(1, f, 20); }},
        BlockCase{"Butterworth2", HighPass(HighPassFamily::Butterworth, 2, 20),
                  [](double f) { return Butterworth(2, f, 20); }},
        BlockCase{"Butterworth3", HighPass(HighPassFamily::Butterworth, 3, 25),
                  [](double f) { return Butterworth(3, f, 25); }},
        BlockCase{"Butterworth4", HighPass(HighPassFamily::Butterworth, 4, 18),
                  [](double f) { return Butterworth(4, f, 18); }},
        BlockCase{"LinkwitzRiley2", HighPass(HighPassFamily::LinkwitzRiley, 2, 30),
                  [](double f) { return std::pow(Butterworth(1, f, 30), 2); }},
        BlockCase{"LinkwitzRiley4", HighPass(HighPassFamily::LinkwitzRiley, 4, 30),
                  [](double f) { return std::pow(Butterworth(2, f, 30), 2); }},
        BlockCase{"OwnQ", HighPass(HighPassFamily::OwnQ, 2, 22, 1.3f),
                  [](double f) { return SecondOrder(f, 22, 1.3); }},
        BlockCase{"Linkwitz", LinkwitzBlock(45, 0.9f, 22, 0.55f),
                  [](double f) { return Linkwitz(f, 45, 0.9, 22, 0.55); }},
        BlockCase{"EqualiserCut", Equaliser(40, 2.5f, -6), [](double f) { return Peaking(f, 40, 2.5, -6); }},
        BlockCase{"EqualiserBoost", Equaliser(70, 0.7f, 9), [](double f) { return Peaking(f, 70, 0.7, 9); }},
        BlockCase{"Gain", Gain(-4.5f), [](double) { return Complex(std::pow(10.0, -4.5 / 20), 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChainBlocks, EqualiserGivesItsGainAtItsCentre) {
    EXPECT_NEAR(20 * std::log10(std::abs(BlockResponse(Equaliser(50, 3, -7.5f), 50).value)), -7.5, 1e-9);
}

void SetChain(Program& p, std::initializer_list<ChainBlock> blocks) {
    SignalChain& c = p.box.Chain;
    c.count = 0;
    for (const ChainBlock& b : blocks) c.blocks[c.count++] = b;
}

// A closed box equalised by a Linkwitz transform from (Fc, Qtc) is a second-order high-pass at
// (Fp, Qp): level, phase and group delay of the export.
TEST(SignalChain, LinkwitzTransformOfClosedBoxIsHighPassAtFpQp) {
    for (const auto& [fp, qp] : {std::pair{20.0f, 0.707f}, std::pair{16.0f, 0.5f}}) {
        auto p = ClosedProgram();
        SetChain(*p, {LinkwitzBlock(p->box.Fc, p->box.Qtc, fp, qp)});
        for (const ExportedPoint& e : ExportedPoints(*p)) {
            const Complex want = SecondOrder(e.frequency, fp, qp);
            EXPECT_NEAR(e.level, 20 * std::log10(std::abs(want)), 2e-4) << e.frequency << " Hz";
            EXPECT_NEAR(PhaseDifference(e.phase, DegreesOf(want)), 0, 2e-3) << e.frequency << " Hz";
            const double delay = GroupDelayMs([&](double f) { return SecondOrder(f, fp, qp); }, e.frequency);
            EXPECT_NEAR(e.delayMs, delay, 1e-4 * delay) << e.frequency << " Hz";
        }
    }
}

std::string EveryOutput(Program& p) {
    ResponseSweep(p);
    PowerSweep(p);
    // The files' numbers; their comments say what stands before the woofer.
    ExportSheet sheet = ExportSheetOf(p, {}, {});
    sheet.comments.clear();
    std::string text = FrdText(sheet) + ZmaText(sheet) + CsvText(sheet);
    for (const ResponseRow& r : p.table)
        for (float v : {r.LogF, r.Lev, r.ZPlot, r.PhasePlot, r.Gain, r.PerPlot, r.SplPlot, r.B6Gain})
            text += ShortestNumber(v) + " ";
    for (float v : {p.box.LogF3, p.box.PmaxF3, p.box.SplMaxF3}) text += ShortestNumber(v) + " ";
    return text;
}

TEST(SignalChain, ZeroDecibelGainInHalfSpaceChangesNothing) {
    for (const auto& make : {std::function<std::unique_ptr<Program>()>(ReflexProgram),
                             std::function<std::unique_ptr<Program>()>([] { return ClosedProgram(); }),
                             std::function<std::unique_ptr<Program>()>(SymmetricProgram)}) {
        auto bare = make(), withGain = make();
        bare->box.VentArea = withGain->box.VentArea = 0.005f;
        SetChain(*withGain, {Gain(0)});
        EXPECT_EQ(EveryOutput(*withGain), EveryOutput(*bare)) << bare->state.boxTypeText;
    }
}

// Each halving of the space doubles the pressure at low frequency: pi/2 is 12.04 dB above
// half space, full space 6.02 dB below; the cone and the power it takes do not change.
TEST(SignalChain, RadiationSpaceMovesThePressureOnly) {
    auto half = ReflexProgram();
    ResponseSweep(*half);
    PowerSweep(*half);
    for (const auto& [space, dB] : {std::pair{RadiationSpace::EighthSpace, 12.0412},
                                    std::pair{RadiationSpace::QuarterSpace, 6.0206},
                                    std::pair{RadiationSpace::FullSpace, -6.0206}}) {
        auto p = ReflexProgram();
        p->box.Chain.room.space = space;
        ResponseSweep(*p);
        PowerSweep(*p);
        for (int i : {0, 20, 70, 140}) {
            EXPECT_NEAR(p->table[i].Lev - half->table[i].Lev, dB, 1e-3) << i;
            EXPECT_NEAR(MaxPressureDb(p->table[i]) - MaxPressureDb(half->table[i]), dB, 1e-3) << i;
            EXPECT_EQ(p->table[i].PerPlot, half->table[i].PerPlot) << i;
            EXPECT_EQ(p->table[i].ZPlot, half->table[i].ZPlot) << i;
        }
        EXPECT_EQ(p->box.LogF3, half->box.LogF3);
    }
}

// The room's shelf is a Linkwitz pair on the pressure: the level rises by its closed form.
TEST(SignalChain, RoomShelfRaisesTheLevelByItsClosedForm) {
    auto bare = ClosedProgram(), room = ClosedProgram();
    room->box.Chain.room.profile = RoomProfileKind::Shelf;
    room->box.Chain.room.shelf = LinkwitzBlock(40, 0.7f, 20, 0.7f);
    ResponseSweep(*bare);
    ResponseSweep(*room);
    for (int i : {0, 30, 60, 100, 140}) {
        const double f = std::pow(10.0, bare->table[i].LogF);
        EXPECT_NEAR(room->table[i].Lev - bare->table[i].Lev, 20 * std::log10(std::abs(Linkwitz(f, 40, 0.7, 20, 0.7))),
                    1e-3)
            << f << " Hz";
    }
}

TEST(SignalChain, RoomCurveIsInterpolatedOnLogFrequency) {
    auto bare = ClosedProgram(), room = ClosedProgram();
    room->box.Chain.room.profile = RoomProfileKind::Curve;
    room->box.Chain.room.curve = {{20, 10}, {80, 0}, {160, -2}};
    ResponseSweep(*bare);
    ResponseSweep(*room);
    // 10 Hz is below the curve (its first level held), 40 Hz about half way from 20 to 80 on log f.
    EXPECT_NEAR(room->table[0].Lev - bare->table[0].Lev, 10, 1e-4);
    const double f = std::pow(10.0, room->table[60].LogF);
    EXPECT_NEAR(room->table[60].Lev - bare->table[60].Lev, 10 - 10 * std::log(f / 20) / std::log(4.0), 1e-3);
    EXPECT_NEAR(room->table[140].Lev - bare->table[140].Lev, -2, 1e-4);
}

// The test power is taken at the chain's input: a boost of d lowers each power limit by d^2.
// Graph 3's power is the woofer's own, and so is the pressure it gives.
TEST(SignalChain, PowerLimitsFallWithTheChainsGainSquared) {
    auto bare = ClosedProgram(), boosted = ClosedProgram();
    SetChain(*boosted, {Gain(6)});
    for (Program* p : {bare.get(), boosted.get()}) {
        ResponseSweep(*p);
        PowerSweep(*p);
    }
    const LimitsModel alone = PrepareLimits(ModelInputsOf(*bare), 40, DefaultDuctVelocityLimit);
    const LimitsModel through = PrepareLimits(ModelInputsOf(*boosted), 40, DefaultDuctVelocityLimit);
    const double d2 = std::pow(10.0, 6.0 / 10);
    for (int i : {0, 50, 140}) {
        EXPECT_EQ(MaxPowerW(boosted->table[i]), MaxPowerW(bare->table[i]));
        EXPECT_EQ(MaxPressureDb(boosted->table[i]), MaxPressureDb(bare->table[i]));
        EXPECT_NEAR(boosted->table[i].Lev - bare->table[i].Lev, 6, 1e-4);
        const float f = std::pow(10.0f, bare->table[i].LogF);
        const PointLimits a = EvaluateLimits(alone, f), b = EvaluateLimits(through, f);
        EXPECT_NEAR(b.maxPowerXmax, a.maxPowerXmax / d2, 1e-5 * a.maxPowerXmax) << f << " Hz";
        EXPECT_NEAR(b.maxPowerPe, a.maxPowerPe / d2, 1e-5 * a.maxPowerPe) << f << " Hz";
        EXPECT_NEAR(b.excursionMm, a.excursionMm * std::sqrt(d2), 1e-5 * a.excursionMm) << f << " Hz";
    }
}

// A chain that cuts a frequency off does not make its power limits infinite.
TEST(SignalChain, CutOffFrequencyAllowsAtMostTheCeiling) {
    auto p = ClosedProgram();
    const ChainBlock steep = HighPass(HighPassFamily::LinkwitzRiley, 4, 1000);
    SetChain(*p, {steep, steep, steep, steep});
    ResponseSweep(*p);
    PowerSweep(*p);
    EXPECT_TRUE(std::isfinite(p->table[0].Lev));
    const PointLimits l = EvaluateLimits(PrepareLimits(ModelInputsOf(*p), 40, DefaultDuctVelocityLimit), 10);
    EXPECT_EQ(l.maxPowerXmax, static_cast<float>(PowerCeiling));
    EXPECT_EQ(l.maxPowerPe, static_cast<float>(PowerCeiling));
}

// Graphs 1, 3 and 5 and the data sheets say what their values include; graph 2 does not
// depend on the chain and stays as it is.
TEST(SignalChain, GraphsAndSheetsSayTheChainAndTheRoom) {
    auto p = ReflexProgram();
    p->box.VentArea = 0.005f;
    SetChain(*p, {HighPass(HighPassFamily::Butterworth, 4, 18.5f), Gain(3)});
    p->box.Chain.room.space = RadiationSpace::QuarterSpace;
    ResponseSweep(*p);
    const std::string notice = "Catena: PA BUT4 18.5Hz, G +3dB  Ambiente: PI";
    for (const auto& [graph, keys] : {std::pair{"1", "x"}, std::pair{"3", "x"}, std::pair{"5", "{ENTER}x"}}) {
        p->con.queueKeys(keys);
        ShowResponseGraph(*p, graph);
        EXPECT_EQ(TextAt(*p, 2, 1, notice.size()), notice) << "graph " << graph;
    }
    p->con.queueKeys("x");
    ShowResponseGraph(*p, "2");
    EXPECT_EQ(Trim(TextAt(*p, 2, 1, 80)), "");
    const auto printed = RecordPrinted(p->con.printer);
    PrintReport(*p, "3");
    EXPECT_NE(printed->find("Catena: PA BUT4 18.5Hz, G +3dB"), std::string::npos) << *printed;
    EXPECT_NE(printed->find("Ambiente: PI"), std::string::npos) << *printed;
}

struct RangeCase {
    const char* name;
    ChainBlock atLimit, pastLimit;
};

class ChainRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ChainRanges, AtLimitTakenPastRefused) {
    EXPECT_TRUE(ValidBlock(GetParam().atLimit));
    EXPECT_FALSE(ValidBlock(GetParam().pastLimit));
}

INSTANTIATE_TEST_SUITE_P(
    Limits, ChainRanges,
    ::testing::Values(
        RangeCase{"LowestFrequency", HighPass(HighPassFamily::Butterworth, 2, 1),
                  HighPass(HighPassFamily::Butterworth, 2, 0.99f)},
        RangeCase{"HighestFrequency", Equaliser(1000, 1, 3), Equaliser(1000.1f, 1, 3)},
        RangeCase{"ButterworthOrder", HighPass(HighPassFamily::Butterworth, 4, 20),
                  HighPass(HighPassFamily::Butterworth, 5, 20)},
        RangeCase{"OrderZero", HighPass(HighPassFamily::Butterworth, 1, 20),
                  HighPass(HighPassFamily::Butterworth, 0, 20)},
        RangeCase{"RileyOrder", HighPass(HighPassFamily::LinkwitzRiley, 4, 20),
                  HighPass(HighPassFamily::LinkwitzRiley, 3, 20)},
        RangeCase{"LowestQ", HighPass(HighPassFamily::OwnQ, 2, 20, 0.1f), HighPass(HighPassFamily::OwnQ, 2, 20, 0.099f)},
        RangeCase{"HighestQ", LinkwitzBlock(40, 10, 20, 0.5f), LinkwitzBlock(40, 10.01f, 20, 0.5f)},
        RangeCase{"EqualiserBoost", Equaliser(50, 2, 24), Equaliser(50, 2, 24.01f)},
        RangeCase{"EqualiserCut", Equaliser(50, 2, -24), Equaliser(50, 2, -24.01f)},
        RangeCase{"Gain", Gain(-40), Gain(40.01f)},
        RangeCase{"NotANumber", Gain(40), Gain(NAN)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SignalChain, BoostPastTheCeilingIsFound) {
    SignalChain c;
    c.count = 2;
    c.blocks[0] = Gain(20);  // a gain is no Linkwitz boost
    c.blocks[1] = LinkwitzBlock(39.8f, 0.5f, 20, 0.5f);  // (F0/Fp)^2 = 11.95 dB, no peak above 0 Hz
    EXPECT_EQ(BoostPastCeilingDb(c), 0);
    c.blocks[1] = LinkwitzBlock(40, 0.5f, 20, 0.5f);  // 12.04 dB
    EXPECT_NEAR(BoostPastCeilingDb(c), 12.0412, 1e-3);
    c.blocks[1] = LinkwitzBlock(20, 0.5f, 20, 2);  // no boost at 0 Hz, a peak of Qp/Q0 at Fp
    EXPECT_NEAR(LinkwitzBoostDb(c.blocks[1]), 20 * std::log10(4.0), 0.05);
}

}  // namespace
}  // namespace tvx
