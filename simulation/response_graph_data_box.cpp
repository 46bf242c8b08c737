// The data box of a response graph: the box and woofer values printed upwards from a base row,
// placed where the curves of the graph leave room.
#include <algorithm>

#include "platform/numbers/checked_math.h"
#include "platform/screen/colours.h"
#include "platform/screen/text.h"
#include "simulation/response_graph.h"

namespace tvx {

namespace {

bool IsSymmetricLoad(const Program& p) {
    return p.state.boxTypeText == box_type_text::Symmetric;
}

// The value lines of the box, bottom first.
std::vector<std::string> ValueLines(const Program& p, int graph) {
    const BoxDesign& b = p.box;
    const std::string ragg = UsingMask("Ragg    =##.##   Ohm", {p.woofer.Ragg});
    const std::string spl0 = UsingMask("Spl0    = ###.#  dB/W/m", {p.derived.Spl});
    const std::string& type = p.state.boxTypeText;
    if (type == box_type_text::Reflex || type == box_type_text::Radiator) {
        std::vector<std::string> lines{ragg};
        if (graph == 1) lines.push_back(spl0);
        lines.push_back(UsingMask("Vb      = #.#### m^3", {b.Vb}));
        lines.push_back(UsingMask("Qb      = ##.#", {b.Qb}));
        lines.push_back(UsingMask("Fb      = ##.#   Hz", {b.Fb}));
        if (type == box_type_text::Radiator) {  // the reflex's, with the radiators' lines
            lines.push_back(UsingMask("fN PR   = ##.#   Hz", {b.RadiatorFn}));
            lines.push_back(UsingMask("M.ag.PR = ####.# g", {Fin(b.RadiatorAddedMass * 1000.0f)}));
            lines.push_back(UsingMask("N. PR   = #", {float(b.Radiator.Count)}));
        } else if (graph == 1 && b.B6On == 1) {
            lines.push_back("Q    B6 = 1.930");
            lines.push_back(UsingMask("Faux B6 = ###.#  Hz", {b.Faux}));
        }
        return lines;
    }
    if (type == box_type_text::Closed) {
        std::vector<std::string> lines{ragg};
        if (graph == 1) lines.push_back(spl0);
        lines.push_back(UsingMask("Vb      = #.#### m^3", {b.Vb}));
        lines.push_back(UsingMask("Qtc     = #.##", {b.Qtc}));
        lines.push_back(UsingMask("Fc      = ###.#  Hz", {b.Fc}));
        return lines;
    }
    if (type == box_type_text::Symmetric) {
        std::vector<std::string> lines{ragg};
        if (graph == 1) {
            lines.push_back(spl0);
            lines.push_back(UsingMask("q       = #.###", {b.q}));
        } else {
            lines.push_back(UsingMask("Q       = #.###", {b.q}));
        }
        lines.push_back(UsingMask("AlfaT   = #.###", {b.AlfaT}));
        lines.push_back(UsingMask("Vb1     = #.#### m^3", {b.Vb1}));
        lines.push_back(UsingMask("Vab2    = #.#### m^3", {b.Vab2}));
        lines.push_back(UsingMask("Fc=Fb   = ###.#  Hz", {b.Fc}));
        return lines;
    }
    return {};
}

}  // namespace

float PassBandLabelColumn(float logF) {
    return logF * 80 / 1.4f - 54;
}

std::vector<std::string> DataBoxLines(const Program& p, int graph, const std::vector<std::string>& extra) {
    std::vector<std::string> lines = ValueLines(p, graph);
    lines.insert(lines.end(), extra.begin(), extra.end());
    if (!p.state.pushPullLabel.empty()) lines.push_back(TrimLeft(p.state.pushPullLabel));
    lines.push_back(p.woofer.Name + " " + p.state.boxTypeText);
    lines.push_back(p.woofer.Maker);
    return lines;
}

namespace {

// Where the curves leave room: returns the column, and moves the base row up when needed.
int RuledColumn(const Program& p, int graph, int& baseRow) {
    const BoxDesign& b = p.box;
    if (!IsSymmetricLoad(p)) {
        // The box goes to the left when the curves there are low, i.e. when F3 is high.
        const float f3 = Pow(10, b.LogF3);
        return (graph == 1 ? f3 > 90 : f3 > 50) ? 5 : 54;
    }
    if (graph != 1) return Sqrt(Pow(10, b.LogFl) * Pow(10, b.LogFh)) > 50 ? 5 : 54;
    // A pass band that ends deep down leaves the bottom of the grid to the curve.
    if (b.LevFl < -6 || b.LevFh < -6) baseRow -= 17;
    const float cl = PassBandLabelColumn(b.LogFl);
    const float ch = PassBandLabelColumn(b.LogFh);
    if (ch < 50) return Console::ColumnOf(ch);
    if (cl > 20 && cl < 50) return Console::ColumnOf(cl);
    return 20;
}

}  // namespace

DataBoxPlace DataBoxPlacement(const Program& p, int graph, const std::vector<std::string>& extra) {
    const bool alone = p.state.pushPullLabel.empty();
    int baseRow = alone ? 28 : 29;
    if (graph == 1 && p.state.boxTypeText == box_type_text::Reflex)
        baseRow = alone && p.box.B6On == 0 ? 28 : 29;
    const std::vector<std::string> lines = DataBoxLines(p, graph, extra);
    // Graph 5's curves fall towards high frequencies: its box goes to the top right, below
    // the header and level with the cursor readout.
    if (graph == LimitsGraph) baseRow = 2 + static_cast<int>(lines.size());
    int column = graph == LimitsGraph ? 54 : RuledColumn(p, graph, baseRow);
    // A long woofer name would wrap onto the next row: the whole box moves left instead.
    std::size_t longest = 0;
    for (const std::string& line : lines) longest = std::max(longest, TextLength(line));
    column = std::min(column, GridColumns + 1 - static_cast<int>(longest));
    return {baseRow, column};
}

void PrintDataBox(Program& p, int graph, const std::vector<std::string>& extra) {
    const DataBoxPlace place = DataBoxPlacement(p, graph, extra);
    const std::vector<std::string> lines = DataBoxLines(p, graph, extra);
    p.con.setColour(colour::White);
    for (std::size_t k = 0; k < lines.size(); ++k)
        p.con.printAt(place.baseRow - static_cast<int>(k), place.column, lines[k]);
}

}  // namespace tvx
