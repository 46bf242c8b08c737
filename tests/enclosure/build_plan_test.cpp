// The build plan: gross volume = net + ducts + driver + bracing, inner dimensions in the
// golden proportions holding exactly that volume, outer ones a panel thicker on each side, and
// panels that close the box.
#include <gtest/gtest.h>

#include "enclosure/build_plan.h"
#include "platform/errors/numbered_error.h"
#include "tests/testing/designed_boxes.h"
#include "tests/testing/error_of.h"

namespace tvx {
namespace {

using namespace tvx::testing;

TEST(BuildPlan, ReflexGrossVolumeAndDimensions) {
    auto p = ReflexProgram();  // 77.8 l
    p->box.VentArea = 0.0042545f, p->box.VentLength = 0.129f;  // one duct of 7.36 cm, 0.549 l of air
    // Without a wall the duct takes its air's room; a 3 mm wall makes it 7.96 cm across.
    EXPECT_NEAR(BuildPlanOf(*p, {18, 2, 5, 0}).chambers.at(0).ductLitres, 0.5488f, 1e-3f);
    const BuildPlan plan = BuildPlanOf(*p, {18, 2, 5, 3});
    ASSERT_EQ(plan.chambers.size(), 1u);
    const Chamber& c = plan.chambers[0];
    EXPECT_NEAR(c.netLitres, 77.8f, 1e-3f);
    EXPECT_NEAR(c.ductLitres, M_PI / 4 * 0.796 * 0.796 * 1.29, 1e-3f);
    EXPECT_FLOAT_EQ(c.driverLitres, 2);
    EXPECT_NEAR(c.bracingLitres, 3.89f, 1e-3f);
    EXPECT_NEAR(c.grossLitres, 77.8f + c.ductLitres + 2 + 3.89f, 2e-3f);
    EXPECT_NEAR(plan.innerWidthMm * plan.innerHeightMm * plan.innerDepthMm / 1e6f, c.grossLitres,
                1e-3f * c.grossLitres);
    EXPECT_NEAR(plan.innerHeightMm / plan.innerWidthMm, HeightShare, 1e-4f);
    EXPECT_NEAR(plan.innerDepthMm / plan.innerWidthMm, DepthShare, 1e-4f);
    EXPECT_FLOAT_EQ(plan.outerWidthMm, plan.innerWidthMm + 36);
    EXPECT_FLOAT_EQ(plan.outerHeightMm, plan.innerHeightMm + 36);
}

// The radiator box has no ducts, whatever a reflex left in memory, and a hole for each radiator
// of its diaphragm's diameter: 2·sqrt(0.05 m^2 / pi) = 252.3 mm.
TEST(BuildPlan, RadiatorBoxHasTheRadiatorsCutOuts) {
    auto p = RadiatorProgram(2);
    const BuildPlan plan = BuildPlanOf(*p, {18, 2, 5, 3});
    ASSERT_EQ(plan.chambers.size(), 1u);
    EXPECT_EQ(plan.chambers[0].ductLitres, 0);
    ASSERT_EQ(plan.cutOuts.size(), 1u);
    EXPECT_EQ(plan.cutOuts[0].count, 2);
    EXPECT_NEAR(plan.cutOuts[0].diameterMm, 252.3f, 0.05f);
    EXPECT_TRUE(BuildPlanOf(*ReflexProgram(), {}).cutOuts.empty());
}

// The panels, cut to their sizes, enclose the inner volume: sides full height, top and bottom
// between the sides, front and back between those.
TEST(BuildPlan, PanelsCloseTheBoxOfEachType) {
    for (auto make : {+[] { return ReflexProgram(); }, +[] { return ClosedProgram(); }, +[] { return RadiatorProgram(); },
                      +[] { return SymmetricProgram(); }}) {
        auto p = make();
        const BuildPlan plan = BuildPlanOf(*p, {});
        float wood = 0;
        for (const Panel& panel : plan.panels)
            wood += panel.count * panel.lengthMm * panel.widthMm * plan.panelMm;
        const float inner = plan.innerWidthMm * plan.innerDepthMm * plan.innerHeightMm;
        const float outer = plan.outerWidthMm * plan.outerDepthMm * plan.outerHeightMm;
        // The divider lies inside the inner height, so it counts in both.
        const float divider =
            plan.chambers.size() == 2 ? plan.innerWidthMm * plan.innerDepthMm * plan.panelMm : 0;
        EXPECT_NEAR(wood, outer - inner + divider, 1e-4f * outer) << p->state.boxTypeText;
    }
}

// Allowances beyond reach (a thickness or a driver's volume no box has) stop the plan with the
// overflow error instead of carrying infinities into the cut list.
TEST(BuildPlan, ValuesBeyondReachRaiseTheOverflowError) {
    const BuildAllowances cases[] = {{3e38f, 2, 5}, {18, 3e38f, 5}, {18, 2, 3e38f}};
    for (const BuildAllowances& a : cases) {
        auto p = ReflexProgram();
        EXPECT_EQ(ErrorOf([&] { BuildPlanOf(*p, a); }), err::Overflow) << a.panelMm << " " << a.driverLitres;
    }
}

// The symmetric load's two chambers stand one over the other, each holding its own volume.
TEST(BuildPlan, SymmetricLoadStacksItsChambers) {
    auto p = SymmetricProgram();
    const BuildPlan plan = BuildPlanOf(*p, {18, 1, 0});
    ASSERT_EQ(plan.chambers.size(), 2u);
    EXPECT_NEAR(plan.chambers[0].netLitres, p->box.Vb1 * 1000, 1e-3f);
    EXPECT_NEAR(plan.chambers[1].grossLitres, p->box.Vab2 * 1000 + 1, 1e-3f);
    EXPECT_FLOAT_EQ(plan.chambers[0].driverLitres, 0) << "the motor sits in the closed chamber";
    EXPECT_NEAR(plan.innerHeightMm, plan.chambers[0].innerHeightMm + plan.chambers[1].innerHeightMm + 18,
                1e-2f);
    EXPECT_EQ(plan.panels.back().count, 1);
}

// Without a figure the driver takes 0.3·Sd^1.5: 3.35 l for the 500 cm^2 of a 12-inch cone.
TEST(BuildPlan, DriverVolumeDefaultsFromTheCone) {
    EXPECT_NEAR(DefaultDriverLitres(0.05f), 3.354f, 1e-3f);
    auto p = ClosedProgram();
    EXPECT_NEAR(BuildPlanOf(*p, {}).chambers[0].driverLitres, DefaultDriverLitres(p->woofer.Sd), 1e-6f);
    EXPECT_EQ(BuildPlanOf(*p, {18, 0, 5}).chambers[0].driverLitres, 0);
}

}  // namespace
}  // namespace tvx
