#pragma once
// What it takes to build the designed box: the gross inner volume (the net volume plus the
// ducts' own volume and the allowances for the driver and the bracing), the inner and outer
// dimensions in the stated proportions for a panel thickness, and the cut list of panels.
// Lengths in mm, volumes in litres.
#include <string>
#include <vector>

#include "core/program.h"

namespace tvx {

// The room that is not air, each settable on the report's command line.
struct BuildAllowances {
    float panelMm = 18;  // the usual thickness of MDF and plywood for a woofer box
    // The driver's own volume inside the box; none given: estimated from its cone, 0.3·Sd^1.5
    // (about 3.4 l for a 12-inch, 0.5 l for a 6.5-inch woofer): a data sheet's figure is better.
    float driverLitres = -1;
    float bracingPercent = 5;  // of the net volume, for braces and damping material
    float ductWallMm = 3;  // a plastic duct's wall: the ducts take their outer diameter's room
};

// Inner height : width : depth, the golden proportions that keep the box's standing waves
// apart.
constexpr float HeightShare = 1.618f, WidthShare = 1.0f, DepthShare = 0.618f;

struct Chamber {
    std::string name;  // "box", or the symmetric load's "vented chamber" (above) and "closed chamber"
    float netLitres = 0, ductLitres = 0, driverLitres = 0, bracingLitres = 0, grossLitres = 0;
    float innerHeightMm = 0;
};

struct Panel {
    std::string name;
    int count = 0;
    float lengthMm = 0, widthMm = 0;
};

// The designed ducts, round, as they are bought: inner diameter, the outer one with the wall.
struct DuctSet {
    int count = 0;  // 0: no ducts (a closed box, or a vent not designed)
    float innerMm = 0, outerMm = 0, lengthMm = 0;
};

// Round holes beyond the woofer's: the passive radiators', of their diaphragm's diameter.
struct CutOut {
    std::string name;
    int count = 0;
    float diameterMm = 0;
};

struct BuildPlan {
    float panelMm = 0;
    DuctSet ducts;
    std::vector<Chamber> chambers;  // the symmetric load's two are stacked, parted by one panel
    float innerWidthMm = 0, innerDepthMm = 0, innerHeightMm = 0;
    float outerWidthMm = 0, outerDepthMm = 0, outerHeightMm = 0;
    std::vector<Panel> panels;
    std::vector<CutOut> cutOuts;
};

float DefaultDriverLitres(float SdSquareMetres);
// The plan of the designed box of `p` (closed box, bass reflex, symmetric load or passive radiators).
BuildPlan BuildPlanOf(const Program& p, const BuildAllowances& allowances);

}  // namespace tvx
