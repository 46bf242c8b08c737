// Drawing one response graph over the common frame: axis labels, the F3 or Fl/Fh markers, the
// curves of the response table and the data box.
#include <algorithm>
#include <array>

#include "platform/numbers/checked_math.h"
#include "platform/screen/colours.h"
#include "platform/screen/text.h"
#include "printing/signal_chain_text.h"
#include "simulation/response_graph.h"

namespace tvx {

namespace {

constexpr int FirstCurve = colour::LightMagenta, SecondCurve = colour::Yellow;

struct AxisLabel {
    int row, column, colour;
    const char* text;
};

// Graph 1: level in dB; graph 2: impedance (left) and phase (right); graph 3: power (right)
// and SPL (left). Each label has the colour of the curve it reads.
const std::vector<AxisLabel>& AxisLabels(int graph) {
    static const std::array<std::vector<AxisLabel>, 3> labels = {{
        {{1, 1, FirstCurve, "+5dB"},
         {8, 1, FirstCurve, "0"},
         {15, 1, FirstCurve, "-5"},
         {23, 1, FirstCurve, "-10"},
         {8, 80, FirstCurve, "0"}},
        {{1, 1, FirstCurve, "50 Ohm"},
         {9, 1, FirstCurve, "35"},
         {15, 1, FirstCurve, "25"},
         {21, 1, FirstCurve, "15"},
         {27, 1, FirstCurve, "5"},
         {8, 78, SecondCurve, "+45"},
         {15, 80, SecondCurve, "0"},
         {23, 78, SecondCurve, "-45"}},
        {{1, 77, FirstCurve, "200W"},
         {9, 78, FirstCurve, "140"},
         {15, 78, FirstCurve, "100"},
         {21, 79, FirstCurve, "60"},
         {27, 79, FirstCurve, "20"},
         {1, 1, SecondCurve, "120 dB"},
         {9, 1, SecondCurve, "105"},
         {15, 1, SecondCurve, "95"},
         {21, 1, SecondCurve, "85"},
         {27, 1, SecondCurve, "75"}},
    }};
    return labels[graph - 1];
}

struct Curve {
    float ResponseRow::*column;
    int colour;
};

std::vector<Curve> Curves(int graph) {
    switch (graph) {
    case 1: return {{&ResponseRow::Lev, FirstCurve}};
    case 2: return {{&ResponseRow::ZPlot, FirstCurve}, {&ResponseRow::PhasePlot, SecondCurve}};
    default: return {{&ResponseRow::PerPlot, FirstCurve}, {&ResponseRow::SplPlot, SecondCurve}};
    }
}

// "F3= 45 Hz": the frequency as a plain whole number between its sign blank and a trailing blank.
std::string FrequencyLabel(const char* name, float logF) {
    return std::string(name) + NumberText(Floor(Pow(10, logF))) + "Hz";
}

// A marker label near the right border would wrap onto the next row: it is moved left instead,
// so that it ends in the last column.
void PrintMarkerLabel(Program& p, int row, float column, const std::string& label) {
    const int last = GridColumns + 1 - static_cast<int>(TextLength(label));
    p.con.printAt(row, std::min(Console::ColumnOf(column), last), label);
}

void DrawF3Marker(Program& p) {
    const float logF3 = p.box.LogF3;
    p.con.line(logF3, -2.7f, logF3, -3.3f);
    const float c = logF3 * 80 / 1.4f - 57;
    if (c >= 1 && c <= 75) PrintMarkerLabel(p, 14, c, FrequencyLabel("F3=", logF3));
}

void DrawPassBandMarker(Program& p, const char* name, float logF, float level) {
    p.con.line(logF, level - 0.5f, logF, level + 0.5f);
    const float c = PassBandLabelColumn(logF);
    const float r = 11.4f - level;
    if (r > 1 && r < 29 && c > 1 && c < 75) PrintMarkerLabel(p, CInt(r), c, FrequencyLabel(name, logF));
}

void DrawMarkers(Program& p) {
    p.con.setColour(colour::White);
    if (p.state.boxTypeText == box_type_text::Symmetric) {
        DrawPassBandMarker(p, "Fl=", p.box.LogFl, p.box.LevFl);
        DrawPassBandMarker(p, "Fh=", p.box.LogFh, p.box.LevFh);
    } else {
        DrawF3Marker(p);
    }
}

void DrawCurves(Program& p, int graph) {
    const std::vector<Curve> curves = Curves(graph);
    for (int i = 1; i < ResponseRows; ++i) {
        const ResponseRow& now = p.table[i];
        const ResponseRow& before = p.table[i - 1];
        for (const Curve& c : curves)
            p.con.line(now.LogF, now.*c.column, before.LogF, before.*c.column, c.colour);
    }
}

}  // namespace

std::string GraphTitle(const Program& p, int graph) {
    switch (graph) {
    case 1: return "RISPOSTA ACUSTICA";
    case 2: return "IMPED. & FASE ELETTRICA";
    case LimitsGraph:
        return p.state.boxTypeText == box_type_text::Radiator ? "ESCURS. CONO & RAD. PASS." : "ESCURS. CONO & VEL. ARIA";
    default: return "MAX POT. EL. & MAX SPL";
    }
}

void PrintChainNotice(Program& p) {
    if (IsNeutral(p.box.Chain)) return;
    p.con.setColour(colour::White);
    // Short of the last column, so that the text cursor never wraps to row 3.
    p.con.printAt(2, 1, ChainNotice(p.box.Chain, GridColumns - 1));
}

GraphWindow DrawResponseGraph(Program& p, int graph) {
    const GraphWindow w = DrawGraphFrame(p, p.state.keepBox);
    // Curves first, texts after: a printed cell covers what lies under it, so a curve never
    // crosses the frame's texts, a label or an axis figure.
    DrawCurves(p, graph);
    PrintGraphFrameTexts(p, p.state.keepBox);
    for (const AxisLabel& label : AxisLabels(graph)) {
        p.con.setColour(label.colour);
        p.con.printAt(label.row, label.column, label.text);
    }
    if (graph == 1) DrawMarkers(p);
    if (graph != 2) PrintChainNotice(p);
    PrintDataBox(p, graph);
    return w;
}

}  // namespace tvx
