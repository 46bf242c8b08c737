// ResponseSweep and PowerSweep over the fixed grid, against a double-precision evaluation of
// the same formulas and against the physics of the three boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "double_reference.h"
#include "platform/screen/text.h"
#include "simulation/f3_search.h"
#include "simulation/model_inputs.h"
#include "simulation/response_grid.h"
#include "simulation/response_model.h"
#include "simulation/simulation.h"
#include "tests/testing/designed_boxes.h"
#include "tests/testing/plotted_values.h"

namespace tvx {
namespace {

using namespace tvx::testing;

void SweepBoth(Program& p) {
    ResponseSweep(p);
    PowerSweep(p);
}

TEST(ResponseGrid, HundredFortyOnePointsInSinglePrecision) {
    std::vector<float> xs;
    for (float x = GridStart; x <= GridEnd; x += GridStep) xs.push_back(x);
    ASSERT_EQ(xs.size(), 141u);
    EXPECT_EQ(xs[0], 1.0f);
    EXPECT_EQ(xs[10], 1.0999999f);
    EXPECT_EQ(xs[140], 2.3999987f);
    for (int i = 0; i < 141; ++i) EXPECT_EQ(GridRow(xs[i]), i);
    int dots = 0;
    for (float x : xs) dots += IsProgressPoint(x);
    EXPECT_EQ(dots, 13);
}

TEST(ResponseSweep, FillsEveryRowOfTheGrid) {
    auto p = ReflexProgram();
    for (ResponseRow& row : p->table) row = {-1, -1, -1, -1, -1, -1, -1, -1};
    SweepBoth(*p);
    EXPECT_EQ(p->table[0].LogF, 1.0f);
    EXPECT_NEAR(std::pow(10.0f, p->table[100].LogF), 100.0f, 0.01f);
    EXPECT_NEAR(std::pow(10.0f, p->table[140].LogF), 251.2f, 0.1f);
    for (int i = 1; i < ResponseRows; ++i) EXPECT_GT(p->table[i].LogF, p->table[i - 1].LogF);
    for (const ResponseRow& row : p->table) EXPECT_GT(row.Gain, 0);
}

TEST(ResponseSweep, ThirteenDotsAfterRunning) {
    auto p = ClosedProgram();
    for (void (*sweep)(Program&) : {ResponseSweep, PowerSweep}) {
        p->con.clearPage();
        p->con.setColour(12);
        p->con.printAt(6, 47, "Running : .");
        sweep(*p);
        EXPECT_EQ(Mid(p->con.page.rowText(6), 47, 25), "Running : .............. ");
        EXPECT_EQ(p->con.page.cell(6, 70).colour, 12);
        EXPECT_EQ(p->con.colour(), 7);
    }
}

TEST(ResponseSweep, NoBoxTypeDoesNothing) {
    auto p = ReflexProgram();
    p->state.boxTypeText = "";
    SweepBoth(*p);
    EXPECT_EQ(p->table[0].LogF, 0);
    EXPECT_EQ(p->table[0].PerPlot, 0);
}

// Every column of every row agrees with the double-precision formulas to single-precision
// rounding.
void ExpectAgreesWithDoublePrecision(Program& p) {
    SweepBoth(p);
    const ModelInputs in = ModelInputsOf(p);
    for (int i = 0; i < ResponseRows; ++i) {
        const ResponseRow& row = p.table[i];
        const ReferencePoint ref = ReferenceAt(in, std::pow(10.0, double(row.LogF)));
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_NEAR(row.Lev, ref.Lev, 1e-3);
        EXPECT_NEAR(row.Gain, ref.Gain, 2e-5 * ref.Gain);
        EXPECT_NEAR(Impedance(row), ref.Z, 2e-5 * ref.Z + 2e-4);
        EXPECT_NEAR(Phase(row), ref.Phase, 2e-3);
        EXPECT_NEAR(row.B6Gain, ref.B6Gain, 2e-5 * ref.B6Gain);
        EXPECT_NEAR(MaxPower(row), ref.Pmax, 2e-5 * ref.Pmax + 2e-4);
        EXPECT_NEAR(MaxSpl(row), ref.SplMax, 1e-3);
    }
}

TEST(ResponseSweep, AgreesWithDoublePrecision) {
    auto reflex = ReflexProgram();
    ExpectAgreesWithDoublePrecision(*reflex);
    auto b6 = ReflexProgram();
    b6->box.B6On = 1;
    b6->box.Faux = 23.9f;
    ExpectAgreesWithDoublePrecision(*b6);
    auto closed = ClosedProgram();
    ExpectAgreesWithDoublePrecision(*closed);
    auto symmetric = SymmetricProgram();
    ExpectAgreesWithDoublePrecision(*symmetric);
}

TEST(ResponseModel, ClosedBoxOfQtc0707IsDown3dBAtFc) {
    auto p = ClosedProgram();
    p->box.Qtc = 0.707f;
    p->box.Fc = 0.707f * 30 / p->woofer.Qt;
    p->box.Vb = p->woofer.Vas / ((0.707f / p->woofer.Qt) * (0.707f / p->woofer.Qt) - 1);
    const ResponseModel m = PrepareResponse(ModelInputsOf(*p));
    EXPECT_NEAR(EvaluateResponse(m, p->box.Fc).Lev, -3.01f, 0.005f);
    EXPECT_NEAR(EvaluateResponse(m, p->box.Fc).Gain, 0.707f, 1e-6f);
    EXPECT_NEAR(EvaluateResponse(m, 2000).Lev, 0.0f, 0.01f);
    ResponseSweep(*p);
    EXPECT_NEAR(p->box.LogF3, std::log10(p->box.Fc), 0.006f);
}

TEST(ResponseModel, B4ReflexIsDown3dBAtFb) {
    auto p = ReflexProgram();
    p->woofer.Qt = 0.383f;
    p->box.Vb = 0.1f / 1.414f;
    p->box.Qb = 1e4f;  // nearly lossless box
    const ResponseModel m = PrepareResponse(ModelInputsOf(*p));
    EXPECT_NEAR(EvaluateResponse(m, 30).Lev, -3.01f, 0.02f);
    EXPECT_NEAR(EvaluateResponse(m, 3000).Lev, 0.0f, 0.01f);
    ResponseSweep(*p);
    EXPECT_NEAR(p->box.LogF3, std::log10(30.0f), 0.006f);

    p->box.Qb = 6.65f;  // the losses of a real box cost level at the tuning
    EXPECT_LT(EvaluateResponse(PrepareResponse(ModelInputsOf(*p)), 30).Lev, -3.1f);
}

TEST(ResponseModel, ReflexImpedanceHasTwoPeaksAroundFb) {
    auto p = ReflexProgram();
    ResponseSweep(*p);
    std::vector<int> peaks;
    for (int i = 1; i + 1 < ResponseRows; ++i)
        if (p->table[i].ZPlot > p->table[i - 1].ZPlot && p->table[i].ZPlot > p->table[i + 1].ZPlot)
            peaks.push_back(i);
    ASSERT_EQ(peaks.size(), 2u);
    const float logFb = std::log10(p->box.Fb);
    EXPECT_LT(p->table[peaks[0]].LogF, logFb);
    EXPECT_GT(p->table[peaks[1]].LogF, logFb);
    int minimum = peaks[0];
    for (int i = peaks[0]; i <= peaks[1]; ++i)
        if (p->table[i].ZPlot < p->table[minimum].ZPlot) minimum = i;
    EXPECT_NEAR(p->table[minimum].LogF, logFb, 0.03f);  // within 7 % of Fb
    EXPECT_GT(Impedance(p->table[minimum]), p->woofer.Re);
}

TEST(PowerSweep, NeverAbovePe) {
    auto reflex = ReflexProgram();
    auto closed = ClosedProgram();
    auto symmetric = SymmetricProgram();
    for (Program* p : {reflex.get(), closed.get(), symmetric.get()}) {
        p->woofer.Pe = 5;
        SweepBoth(*p);
        int limited = 0;
        for (const ResponseRow& row : p->table) {
            EXPECT_LE(MaxPower(row), 5.0f + 1e-4f) << p->state.boxTypeText;
            limited += std::abs(MaxPower(row) - 5.0f) < 1e-4f;
        }
        EXPECT_GT(limited, 0) << p->state.boxTypeText;
    }
}

TEST(PowerSweep, LowFrequencyLimitOfTheExcursion) {
    auto closed = ClosedProgram(0.05f);  // k = 1/(1 + 0.1/0.05) = 1/3
    const PowerModel mc = PreparePower(ModelInputsOf(*closed));
    EXPECT_NEAR(EvaluatePower(mc, 0.01f, 1).Pmax / closed->derived.PerMax0, 9.0f, 1e-3f);

    auto reflex = ReflexProgram();
    ResponseSweep(*reflex);
    const PowerModel m = PreparePower(ModelInputsOf(*reflex));
    EXPECT_NEAR(EvaluatePower(m, 0.01f, 1).Pmax / reflex->derived.PerMax0, 1.0f, 1e-3f);
}

TEST(PowerSweep, ValuesAtF3) {
    auto p = ClosedProgram();
    SweepBoth(*p);
    const ResponseRow& atF3 = p->table[GridRow(p->box.LogF3)];
    EXPECT_NEAR(p->box.PmaxF3, MaxPower(atF3), 1e-3f);
    EXPECT_NEAR(p->box.SplMaxF3, MaxSpl(atF3), 1e-3f);
}

TEST(PowerSweep, SymmetricLoadUsesThePointBelowFl) {
    auto p = SymmetricProgram();
    SweepBoth(*p);
    int row = 0;
    while (p->table[row + 1].LogF <= p->box.LogFl) ++row;
    EXPECT_NEAR(p->box.PmaxF3, MaxPower(p->table[row]), 1e-3f);
    EXPECT_NEAR(p->box.SplMaxF3, MaxSpl(p->table[row]), 1e-3f);
}

TEST(ResponseSweep, F3StaysUnsetWhenNoPointComesNear) {
    auto p = ClosedProgram();
    p->woofer.Fs = 2;
    p->box.Fc = 3;
    p->box.Qtc = 2;  // every grid level is above 0 dB
    p->box.LogF3 = 1.5f;
    p->box.PmaxF3 = 42;  // of the design evaluated before
    p->box.SplMaxF3 = 101;
    SweepBoth(*p);
    EXPECT_EQ(p->box.LogF3, 0);
    EXPECT_EQ(p->box.PmaxF3, 0) << "no values at an F3 of another design";
    EXPECT_EQ(p->box.SplMaxF3, 0);
}

TEST(ResponseSweep, FirstPointNearestMinus3dBWins) {
    auto p = ReflexProgram();
    ResponseSweep(*p);
    const int f3 = GridRow(p->box.LogF3);
    for (int i = 0; i < ResponseRows; ++i) {
        const float distance = std::abs(p->table[i].Lev + 3), best = std::abs(p->table[f3].Lev + 3);
        if (i < f3)
            EXPECT_GT(distance, best) << i;
        else
            EXPECT_GE(distance, best) << i;
    }
}

TEST(F3Search, FirstOfTwoEquallyNearPointsWins) {
    // Levels in dB at x = 1.00, 1.01, ...; the index of the point taken as F3, -1 for none.
    struct Case {
        std::vector<float> levels;
        int f3;
    };
    const Case cases[] = {
        {{-1, -2.5f, -3.5f, -5}, 1},  // -2.5 and -3.5 equally near: the first stays
        {{-1, -3.5f, -2.5f, -5}, 1},
        {{-1, -2.5f, -3.25f, -3.5f}, 2},  // a nearer later point replaces it
        {{0, -6, 1, -7}, -1},  // 3 dB away from -3 dB is never near
        {{1, -0.01f}, 1},  // just inside 3 dB is
        {{-7, -5.99f}, 1},
    };
    for (const Case& c : cases) {
        F3Search search;
        int taken = -1;
        for (std::size_t i = 0; i < c.levels.size(); ++i)
            if (search.nearer(c.levels[i])) taken = static_cast<int>(i);
        EXPECT_EQ(taken, c.f3) << ::testing::PrintToString(c.levels);
    }
}

TEST(ResponseSweep, B6FilterIsInTheLevelOnly) {
    auto plain = ReflexProgram();
    auto b6 = ReflexProgram();
    b6->box.B6On = 1;
    b6->box.Faux = 23.9f;
    SweepBoth(*plain);
    SweepBoth(*b6);
    for (int i = 0; i < ResponseRows; ++i) {
        const ResponseRow& a = plain->table[i];
        const ResponseRow& b = b6->table[i];
        EXPECT_EQ(a.Gain, b.Gain);
        EXPECT_EQ(a.SplPlot, b.SplPlot);
        EXPECT_EQ(a.B6Gain, 1.0f);
        EXPECT_NEAR(b.Lev, 20 * std::log10(b.Gain * b.B6Gain), 1e-4f);
    }
    EXPECT_LT(b6->table[0].B6Gain, 0.5f);
    EXPECT_NEAR(b6->table[140].B6Gain, 1.0f, 0.01f);
    // F3 comes from the filtered level.
    EXPECT_NE(b6->box.LogF3, plain->box.LogF3);
    EXPECT_NEAR(b6->table[GridRow(b6->box.LogF3)].Lev, -3.0f, 0.5f);
}

TEST(ResponseSweep, ClosedAndSymmetricHaveNoFilterColumn) {
    auto closed = ClosedProgram();
    auto symmetric = SymmetricProgram();
    symmetric->box.Qb = 3;
    symmetric->box.LogF3 = 1.7f;
    ResponseSweep(*closed);
    ResponseSweep(*symmetric);
    for (int i = 0; i < ResponseRows; ++i) {
        EXPECT_EQ(closed->table[i].B6Gain, 0);
        EXPECT_EQ(symmetric->table[i].B6Gain, 0);
    }
    EXPECT_EQ(symmetric->box.Qb, 10.0f);
    EXPECT_EQ(symmetric->box.LogF3, 1.7f);  // no F3 search for the band-pass
}

// With AlfaT 1 (the designed load) and 1.5, so that a lost AlfaT factor shows.
TEST(ResponseModel, SymmetricGainAtTheBandEdgesAndAtTheTuning) {
    for (float alfaT : {1.0f, 1.5f}) {
        SCOPED_TRACE(alfaT);
        auto p = SymmetricProgram();
        p->box.Qb = 10;
        p->box.AlfaT = alfaT;
        const BoxDesign& b = p->box;
        const ResponseModel m = PrepareResponse(ModelInputsOf(*p));
        // u = 1 where |f/Fb - Fb/f| = sqrt(AlfaT): the gain is q/AlfaT.
        const float fh = b.Fc * (std::sqrt(b.AlfaT) + std::sqrt(b.AlfaT + 4)) / 2;
        EXPECT_NEAR(EvaluateResponse(m, fh).Gain, std::sqrt(b.AlfaT) * b.Qc / b.AlfaT, 1e-5f);
        // At the tuning itself the formula is 0/0: its limit 1/AlfaT.
        EXPECT_EQ(EvaluateResponse(m, b.Fc).Gain, 1 / b.AlfaT);
    }
}

TEST(ResponseSweep, SymmetricTuningOnAGridPoint) {
    auto p = SymmetricProgram();
    float x = GridStart;
    for (int i = 0; i < 50; ++i) x += GridStep;
    p->box.Fc = GridFrequency(x);
    p->box.AlfaT = 1.5f;
    EXPECT_NO_THROW(ResponseSweep(*p));
    EXPECT_EQ(p->table[50].Gain, 1 / 1.5f);
    EXPECT_NEAR(p->table[50].Lev, 20 * std::log10(1 / 1.5f), 1e-4f);
}

}  // namespace
}  // namespace tvx
