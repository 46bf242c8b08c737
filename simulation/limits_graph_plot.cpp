// Graph 5 over the common frame: cone excursion (colour 13) and duct air velocity (colour 14)
// at the test power, Xmax and the velocity limit as dashed lines in their curves' colours,
// axis figures on both sides and the data box with the test power and the two limits. A
// passive-radiator box shows its radiators' excursion against their Xmax in the duct's place,
// on the cone's scale.
#include <string>
#include <vector>

#include "platform/screen/colours.h"
#include "platform/screen/text.h"
#include "simulation/response_graph.h"

namespace tvx {

namespace {

constexpr int ExcursionColour = colour::LightMagenta, VelocityColour = colour::Yellow;
constexpr int RadiatorColour = colour::Yellow;  // the second curve, as on graphs 2 and 3

// The rows of graph 3's axis figures and the share of the scale each stands for.
struct Tick {
    int row;
    float share;
};
constexpr Tick Ticks[] = {{1, 1.0f}, {9, 0.7f}, {15, 0.5f}, {21, 0.3f}, {27, 0.1f}};

// A figure without the blanks of a printed number: "14", "3.5".
std::string Figure(float x) {
    return Trim(NumberText(x));
}

void PrintAxisFigures(Program& p, const LimitCurves& c) {
    for (const Tick& t : Ticks) {
        p.con.setColour(ExcursionColour);
        const std::string mm = Figure(c.excursionScaleMm * t.share);
        p.con.printAt(t.row, 1, t.row == 1 ? mm + " mm" : mm);
        if (!c.hasDuct) continue;
        p.con.setColour(VelocityColour);
        const std::string speed = Figure(VelocityScale * t.share);
        const std::string text = t.row == 1 ? speed + " m/s" : speed;
        p.con.printAt(t.row, GridColumns + 1 - static_cast<int>(TextLength(text)), text);
    }
}

void DrawCurves(Program& p, const LimitCurves& c) {
    for (int i = 1; i < ResponseRows; ++i) {
        const float x0 = p.table[i - 1].LogF, x1 = p.table[i].LogF;
        p.con.line(x1, ExcursionToPlot(c, c.rows[i].excursionMm), x0,
                   ExcursionToPlot(c, c.rows[i - 1].excursionMm), ExcursionColour);
        if (c.hasDuct)
            p.con.line(x1, VelocityToPlot(c.rows[i].ductVelocity), x0,
                       VelocityToPlot(c.rows[i - 1].ductVelocity), VelocityColour);
        if (c.hasRadiator)
            p.con.line(x1, ExcursionToPlot(c, c.rows[i].radiatorExcursionMm), x0,
                       ExcursionToPlot(c, c.rows[i - 1].radiatorExcursionMm), RadiatorColour);
    }
}

// Where each curve crosses its mark, the box reaches its limit.
void DrawLimitMarks(Program& p, const LimitCurves& c, const GraphWindow& w) {
    constexpr uint16_t Dashes = 0xF0F0;
    const float xmax = ExcursionToPlot(c, c.xmaxMm);
    p.con.dashedLine(w.x1, xmax, w.x2, xmax, Dashes, ExcursionColour);
    if (c.hasRadiator) {
        const float radiator = ExcursionToPlot(c, c.radiatorXmaxMm);
        p.con.dashedLine(w.x1, radiator, w.x2, radiator, Dashes, RadiatorColour);
    }
    if (!c.hasDuct) return;
    const float limit = VelocityToPlot(c.velocityLimit);
    p.con.dashedLine(w.x1, limit, w.x2, limit, Dashes, VelocityColour);
}

std::vector<std::string> LimitLines(const LimitCurves& c) {
    std::vector<std::string> lines{UsingMask("Ptest   = ####.# W", {c.testPower}),
                                   UsingMask("Xmax    = ##.##  mm", {c.xmaxMm})};
    if (c.hasDuct) lines.push_back(UsingMask("Vmax    = ##.##  m/s", {c.velocityLimit}));
    if (c.hasRadiator) lines.push_back(UsingMask("Xmax PR = ##.##  mm", {c.radiatorXmaxMm}));
    return lines;
}

}  // namespace

GraphWindow DrawLimitsGraph(Program& p, const LimitCurves& c) {
    const GraphWindow w = DrawGraphFrame(p, p.state.keepBox);
    DrawLimitMarks(p, c, w);
    DrawCurves(p, c);
    PrintGraphFrameTexts(p, p.state.keepBox);
    PrintAxisFigures(p, c);
    PrintChainNotice(p);
    PrintDataBox(p, LimitsGraph, LimitLines(c));
    return w;
}

}  // namespace tvx
