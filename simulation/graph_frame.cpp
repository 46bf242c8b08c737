// The common graph frame. Called by ShowResponseGraph before it adds its own labels, curves
// and data box.
#include "simulation/graph_frame.h"

#include <array>
#include <cstdint>

#include "platform/screen/colours.h"
#include "platform/screen/text.h"

namespace tvx {

namespace {

constexpr uint16_t GridDashes = 0xAAAA;  // every other pixel

// Vertical grid lines: the left border (10 Hz), 20..100 Hz, 150 Hz, 200 Hz, the right border.
constexpr std::array<float, 13> GridFrequencyLines = {1.0f,   1.301f, 1.477f, 1.602f, 1.699f, 1.778f, 1.845f,
                                                      1.903f, 1.954f, 2.0f,   2.176f, 2.301f, 2.4f};

void DrawGrid(Program& p, const GraphWindow& w) {
    p.con.setColour(colour::Grey);
    for (int y = -15; y <= 5; ++y) {
        const float fy = static_cast<float>(y);
        if (y == -15 || y == 5)
            p.con.line(w.x1, fy, w.x2, fy);
        else
            p.con.dashedLine(w.x1, fy, w.x2, fy, GridDashes);
    }
    for (std::size_t i = 0; i < GridFrequencyLines.size(); ++i) {
        const float x = GridFrequencyLines[i];
        if (i == 0 || i + 1 == GridFrequencyLines.size())
            p.con.line(x, w.y1, x, w.y2);
        else
            p.con.dashedLine(x, w.y1, x, w.y2, GridDashes);
    }
}

}  // namespace

std::string DayFirstDate(const std::string& monthFirst) {
    return Mid(monthFirst, 4, 3) + Mid(monthFirst, 1, 2) + Mid(monthFirst, 6, 5);
}

void PrintGraphFrameTexts(Program& p, int keepBox) {
    p.con.setColour(colour::White);
    int productColumn = 18;
    if (keepBox == KeepBox && !p.state.boxFileName.empty()) {
        p.con.printAt(1, 51, p.state.boxFileName + " : " + DayFirstDate(p.state.boxFileDate));
        productColumn = 8;
    }
    p.con.printAt(3, 1, "Valori discreti:");
    p.con.printAt(4, 1, "a,A = +1,+7 Step");
    p.con.printAt(5, 1, "i,I = -1,-7 Step");
    p.con.printAt(1, productColumn, " VINROX STUDIOS Soft : TORVALEX VER. " + p.state.version);

    // Row 30 is written without line ends so that the page never scrolls.
    p.con.printAt(30, 1, "10 Hz");
    p.con.printAt(30, 40, "50");
    p.con.printAt(30, 57, "100");
    p.con.printAt(30, 67, "150");
    p.con.printAt(30, 74, "200");
}

GraphWindow DrawGraphFrame(Program& p, int keepBox) {
    const GraphWindow w;
    p.con.selectPage();
    p.con.setWindow(w.x1, w.y1, w.x2, w.y2);
    DrawGrid(p, w);
    PrintGraphFrameTexts(p, keepBox);
    return w;
}

}  // namespace tvx
