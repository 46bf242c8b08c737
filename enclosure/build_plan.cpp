// The build plan: gross volumes chamber by chamber, then one width and depth for the whole
// box from the golden proportions, each chamber's height from its volume, and the panels.
// Sides run the full height, top and bottom fit between them, front and back between those.
#include "enclosure/build_plan.h"

#include <cmath>

#include "platform/numbers/checked_math.h"

namespace tvx {

namespace {

constexpr float LitresPerCubicMetre = 1000.0f, CubicMmPerLitre = 1e6f;

Chamber ChamberOf(const char* name, float netCubicMetres, float ductCubicMetres, float driverLitres,
                  float bracingPercent) {
    Chamber c;
    c.name = name;
    c.netLitres = Fin(netCubicMetres * LitresPerCubicMetre);
    c.ductLitres = Fin(ductCubicMetres * LitresPerCubicMetre);
    c.driverLitres = driverLitres;
    c.bracingLitres = Fin(c.netLitres * bracingPercent / 100.0f);
    c.grossLitres = Fin(c.netLitres + c.ductLitres + c.driverLitres + c.bracingLitres);
    return c;
}

}  // namespace

float DefaultDriverLitres(float SdSquareMetres) {
    return Fin(0.3f * Pow(SdSquareMetres, 1.5f) * LitresPerCubicMetre);
}

BuildPlan BuildPlanOf(const Program& p, const BuildAllowances& a) {
    const BoxDesign& b = p.box;
    const float driver = a.driverLitres >= 0 ? a.driverLitres : DefaultDriverLitres(p.woofer.Sd);
    // The ducts take the room of their outer diameter, wall and all, over their length.
    const int count = b.VentDucts > 0 ? b.VentDucts : 1;
    const float pi = p.state.pi;
    const float outerDiameter = Sqrt(Div(4 * b.VentArea, count * pi)) + 2 * a.ductWallMm / 1000.0f;
    const float ducts = b.VentArea > 0 ? Fin(count * pi / 4 * outerDiameter * outerDiameter * b.VentLength) : 0;
    BuildPlan plan;
    plan.panelMm = a.panelMm;
    if (p.state.boxTypeText == box_type_text::Symmetric) {
        // The driver's motor sits in the closed chamber, its cone faces the vented one.
        plan.chambers = {ChamberOf("vented chamber", b.Vb1, ducts, 0, a.bracingPercent),
                         ChamberOf("closed chamber", b.Vab2, 0, driver, a.bracingPercent)};
    } else {
        const bool vented = p.state.boxTypeText == box_type_text::Reflex;
        plan.chambers = {ChamberOf("box", b.Vb, vented ? ducts : 0, driver, a.bracingPercent)};
    }
    float gross = 0;
    for (const Chamber& c : plan.chambers) gross = Fin(gross + c.grossLitres);
    const float t = a.panelMm;
    // width^3 · height share · depth share = the gross volume
    const float unit = Cbrt(Div(Fin(gross * CubicMmPerLitre), HeightShare * WidthShare * DepthShare));
    plan.innerWidthMm = Fin(unit * WidthShare);
    plan.innerDepthMm = Fin(unit * DepthShare);
    const float floorArea = Fin(plan.innerWidthMm * plan.innerDepthMm);
    for (Chamber& c : plan.chambers) c.innerHeightMm = Div(Fin(c.grossLitres * CubicMmPerLitre), floorArea);
    const int dividers = static_cast<int>(plan.chambers.size()) - 1;
    plan.innerHeightMm = Fin(dividers * t);
    for (const Chamber& c : plan.chambers) plan.innerHeightMm = Fin(plan.innerHeightMm + c.innerHeightMm);
    plan.outerWidthMm = Fin(plan.innerWidthMm + 2 * t);
    plan.outerDepthMm = Fin(plan.innerDepthMm + 2 * t);
    plan.outerHeightMm = Fin(plan.innerHeightMm + 2 * t);

    plan.panels = {{"side", 2, plan.outerHeightMm, plan.outerDepthMm},
                   {"top and bottom", 2, plan.innerWidthMm, plan.outerDepthMm},
                   {"front (baffle) and back", 2, plan.innerHeightMm, plan.innerWidthMm}};
    if (dividers > 0)
        plan.panels.push_back(
            {"divider (carries the woofer)", dividers, plan.innerWidthMm, plan.innerDepthMm});
    return plan;
}

}  // namespace tvx
