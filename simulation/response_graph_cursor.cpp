// The moving cursor of a response graph: a vertical line at a grid point with the values of
// that point as text in the top-left corner. The pixels under the line are saved before it is
// drawn and put back when it moves on, so the picture itself never changes.
#include "platform/numbers/checked_math.h"
#include "platform/screen/colours.h"
#include "platform/screen/text.h"
#include "simulation/response_graph.h"

namespace tvx {

namespace {

struct StripCorner {
    int x, y;
};

// Top-left pixel of the strip saved under a cursor line at x.
StripCorner StripAt(const Program& p, const GraphWindow& w, float x) {
    return {p.con.pixelX(x), p.con.pixelY(w.y2 - 0.1f)};
}

void ShowReadout(Program& p, int graph, const GraphCursor& c) {
    const ResponseRow& row = p.table[c.CursorIndex];
    for (int r = 3; r <= 5; ++r) p.con.printAt(r, 1, Spaces(16));
    const float f = Pow(10, row.LogF);
    p.con.setColour(colour::White);
    if (graph == LimitsGraph) {
        const PointLimits& at = c.limits->rows[c.CursorIndex];
        p.con.printAt(3, 1, UsingMask("Freq. =###.# Hz", {f}));
        p.con.setColour(colour::LightMagenta);
        p.con.printAt(4, 1, UsingMask("Xc(f) =##.## mm", {at.excursionMm}));
        p.con.setColour(colour::Yellow);
        if (c.limits->hasDuct) p.con.printAt(5, 1, UsingMask("Va(f) =###.# m/s", {at.ductVelocity}));
        if (c.limits->hasRadiator) p.con.printAt(5, 1, UsingMask("Xr(f) =##.## mm", {at.radiatorExcursionMm}));
    } else if (graph == 1) {
        p.con.printAt(3, 1, UsingMask("F   =###.# Hz", {f}));
        p.con.setColour(colour::LightMagenta);
        p.con.printAt(4, 1, UsingMask("Lev =###.# dB", {row.Lev}));
    } else if (graph == 2) {
        p.con.printAt(3, 1, UsingMask("F   =###.# Hz", {f}));
        p.con.setColour(colour::LightMagenta);
        p.con.printAt(4, 1, UsingMask("Z   =###.# Ohm", {ImpedanceOhm(row)}));
        p.con.setColour(colour::Yellow);
        p.con.printAt(5, 1, UsingMask("Fase=###.# Gradi", {PhaseDegrees(row)}));
    } else {
        p.con.printAt(3, 1, UsingMask("Freq. =###.# Hz", {f}));
        p.con.setColour(colour::LightMagenta);
        p.con.printAt(4, 1, UsingMask("Per(f)=###.# W", {MaxPowerW(row)}));
        p.con.setColour(colour::Yellow);
        p.con.printAt(5, 1, UsingMask("SPL(f)=###.# dB", {MaxPressureDb(row)}));
    }
}

}  // namespace

int NextCursorIndex(int index, int step) {
    const int next = index + step;
    return next < 1 || next > 139 ? 0 : next;
}

void StepCursor(Program& p, int graph, const GraphWindow& w, GraphCursor& c, int step) {
    if (c.CursorX > 0) {
        const StripCorner at = StripAt(p, w, c.CursorX);
        p.con.putImage(at.x, at.y, c.CursorStrip);
    }
    c.CursorIndex = NextCursorIndex(c.CursorIndex, step);
    c.CursorX = p.table[c.CursorIndex].LogF;

    const StripCorner at = StripAt(p, w, c.CursorX);
    c.CursorStrip = p.con.getImage(at.x, at.y, p.con.pixelX(c.CursorX + 0.0022f), p.con.pixelY(w.y1 + 0.1f));
    p.con.line(c.CursorX, w.y2 - 0.5f, c.CursorX, w.y1 + 0.5f, colour::Green);
    ShowReadout(p, graph, c);
}

}  // namespace tvx
