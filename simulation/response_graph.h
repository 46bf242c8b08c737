#pragma once
// The response graphs: 1 acoustic response, 2 impedance and phase, 3 maximum electrical power
// and maximum SPL, 5 cone excursion and duct air velocity at a test power. ShowResponseGraph (simulation.h) runs them; the pieces below are
// split out so that the drawing rules and the cursor can be checked one by one.
#include <array>
#include <string>
#include <vector>

#include "core/program.h"
#include "platform/screen/console.h"
#include "simulation/box_limits.h"
#include "simulation/graph_frame.h"

namespace tvx {

// Title of a graph (used only in the printed header).
std::string GraphTitle(const Program& p, int graph);

// Frame, axis labels, markers, curves and data box of one graph, from the current table.
GraphWindow DrawResponseGraph(Program& p, int graph);

// Row 2 of graphs 1, 3 and 5: the chain and the room the curves include, when there are any.
void PrintChainNotice(Program& p);

// Text column computed for the Fl or Fh label of a symmetric load; it also places the data box.
float PassBandLabelColumn(float logF);

// ---- graph 5: cone excursion and duct air velocity ----
constexpr int LimitsGraph = 5;
// The test power is asked for this graph only, between these bounds (W, rated on Znom).
constexpr float MaxTestPower = 9999;
// Graph 5's curves at the test power over the grid: what it draws and what its cursor reads.
struct LimitCurves {
    float testPower = 0;  // W
    float xmaxMm = 0, velocityLimit = 0;  // the two marks
    float excursionScaleMm = 0;  // the excursion at the top of the window
    bool hasDuct = false;
    bool hasRadiator = false;  // the passive radiators' excursion in the duct's place
    float radiatorXmaxMm = 0;
    std::array<PointLimits, ResponseRows> rows{};
};
constexpr float VelocityScale = 40;  // m/s at the top of the window
LimitCurves LimitCurvesOf(const Program& p, float testPower);
// The smallest of 5, 10, 20, 50 and 100 mm that leaves Xmax at half the height or lower.
float ExcursionScaleMm(float xmaxMm);
float ExcursionToPlot(const LimitCurves& c, float mm);
float VelocityToPlot(float metresPerSecond);
// Asks for the test power in the panel: ENTER keeps the woofer's Pe; a value that is not
// above 0 or is above MaxTestPower is refused and asked again.
float AskTestPower(Program& p);
GraphWindow DrawLimitsGraph(Program& p, const LimitCurves& c);

// ---- data box ----
// The text lines of the data box, from the bottom row upwards; `extra` goes above the values.
std::vector<std::string> DataBoxLines(const Program& p, int graph,
                                      const std::vector<std::string>& extra = {});
struct DataBoxPlace {
    int baseRow;  // row of the first (bottom) line
    int column;
};
DataBoxPlace DataBoxPlacement(const Program& p, int graph, const std::vector<std::string>& extra = {});
void PrintDataBox(Program& p, int graph, const std::vector<std::string>& extra = {});

// ---- cursor ----
struct GraphCursor {
    int CursorIndex = 0;
    float CursorX = 0;  // 0: no cursor line drawn yet
    ImageBuffer CursorStrip;  // the pixels under the cursor line
    const LimitCurves* limits = nullptr;  // graph 5: the curves its readout reads
};
// Index after a step; leaving 1..139 jumps to the 10 Hz point (index 140 is never shown).
int NextCursorIndex(int index, int step);
// Erases the previous cursor line, draws the new one and shows its readout.
void StepCursor(Program& p, int graph, const GraphWindow& w, GraphCursor& c, int step);

// Sends the bold header line for a graph to the printer, then the screen hard copy.
void PrintGraph(Program& p, int graph);

}  // namespace tvx
