#pragma once
// The frame every response graph starts from: the cleared page, the logarithmic frequency grid
// over the graph window, the header, the cursor key help and the frequency labels.
#include "core/program.h"

namespace tvx {

// The graph window in world units: x = log10 f from 1 (10 Hz) to 2.4, y from -15 up to +5.
struct GraphWindow {
    float x1 = 1, y1 = -15, x2 = 2.4f, y2 = 5;
};

// Draws the frame and sets the graph window; the header shows the box file name and its date
// when keepBox is 1. Leaves colour 7 and the text position after the last frequency label.
GraphWindow DrawGraphFrame(Program& p, int keepBox);
// The header, key help and frequency labels of the frame alone, in colour 7: a graph prints
// them again over its curves so that no curve crosses them.
void PrintGraphFrameTexts(Program& p, int keepBox);

// "MM-DD-YYYY" as written in a box file, shown day first: "DD-MM-YYYY".
std::string DayFirstDate(const std::string& monthFirst);

}  // namespace tvx
