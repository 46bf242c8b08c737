#pragma once
// The three response graphs: 1 acoustic response, 2 impedance and phase, 3 maximum electrical
// power and maximum SPL. ShowResponseGraph (simulation.h) runs them; the pieces below are
// split out so that the drawing rules and the cursor can be checked one by one.
#include <string>
#include <vector>

#include "core/program.h"
#include "platform/console.h"
#include "simulation/graph_frame.h"

namespace tvx {

// Title of a graph (used only in the printed header).
std::string GraphTitle(int graph);

// Frame, axis labels, markers, curves and data box of one graph, from the current table.
GraphWindow DrawResponseGraph(Program& p, int graph);

// Text column computed for the Fl or Fh label of a symmetric load; it also places the data box.
float PassBandLabelColumn(float logF);

// ---- data box ----
// The text lines of the data box, from the bottom row upwards.
std::vector<std::string> DataBoxLines(const Program& p, int graph);
struct DataBoxPlace {
    int baseRow;  // row of the first (bottom) line
    int column;
};
DataBoxPlace DataBoxPlacement(const Program& p, int graph);
void PrintDataBox(Program& p, int graph);

// ---- cursor ----
struct GraphCursor {
    int CursorIndex = 0;
    float CursorX = 0;  // 0: no cursor line drawn yet
    ImageBuffer CursorStrip;  // the pixels under the cursor line
};
// Index after a step; leaving 1..139 jumps to the 10 Hz point (index 140 is never shown).
int NextCursorIndex(int index, int step);
// Erases the previous cursor line, draws the new one and shows its readout.
void StepCursor(Program& p, int graph, const GraphWindow& w, GraphCursor& c, int step);

// Sends the bold header line for a graph to the printer, then the screen hard copy.
void PrintGraph(Program& p, int graph);

}  // namespace tvx
