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
    BuildPlan plan;
    const bool symmetric = p.state.boxTypeText == box_type_text::Symmetric;
    const bool vented = symmetric || p.state.boxTypeText == box_type_text::Reflex;
    if (vented && b.VentArea > 0) {
        DuctSet& d = plan.ducts;
        d.count = b.VentDucts > 0 ? b.VentDucts : 1;
        d.innerMm = Fin(Sqrt(Div(4 * b.VentArea, d.count * p.state.pi)) * 1000.0f);
        d.outerMm = d.innerMm + 2 * a.ductWallMm;
        d.lengthMm = Fin(b.VentLength * 1000.0f);
    }
    // The ducts take the room of their outer diameter, wall and all, over their length.
    const DuctSet& d = plan.ducts;
    const float ducts = Fin(d.count * p.state.pi / 4 * d.outerMm * d.outerMm * d.lengthMm / 1e9f);
    plan.panelMm = a.panelMm;
    if (symmetric) {
        // The driver's motor sits in the closed chamber, its cone faces the vented one.
        plan.chambers = {ChamberOf("vented chamber", b.Vb1, ducts, 0, a.bracingPercent),
                         ChamberOf("closed chamber", b.Vab2, 0, driver, a.bracingPercent)};
    } else {
        plan.chambers = {ChamberOf("box", b.Vb, ducts, driver, a.bracingPercent)};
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

    // The symmetric load's woofer sits on the divider; its front holds only the ducts.
    plan.panels = {
        {"side", 2, plan.outerHeightMm, plan.outerDepthMm},
        {"top and bottom", 2, plan.innerWidthMm, plan.outerDepthMm},
        {symmetric ? "front (the ducts, in the vented chamber's part) and back" : "front (baffle) and back",
         2, plan.innerHeightMm, plan.innerWidthMm}};
    if (dividers > 0)
        plan.panels.push_back(
            {"divider (carries the woofer)", dividers, plan.innerWidthMm, plan.innerDepthMm});
    if (p.state.boxTypeText == box_type_text::Radiator) {
        // The diameter of a circle of the radiator's area Sd.
        const float diameterMm = Fin(2.0f * Sqrt(Div(b.Radiator.Sd, p.state.pi)) * 1000.0f);
        plan.cutOuts.push_back({"passive radiator", b.Radiator.Count, diameterMm});
    }
    return plan;
}

}  // namespace tvx
