// The graphs command: draws the chosen graph, then moves the cursor and prints on request until
// the user presses any other key. Called by the graphs sub-menu of the main menu.
#include "core/frame.h"
#include "platform/screen/console.h"
#include "platform/screen/colours.h"
#include "platform/screen/text.h"
#include "platform/sound/cues.h"
#include "printing/printing.h"
#include "simulation/response_graph.h"
#include "simulation/simulation.h"

namespace tvx {

namespace {

int GraphNumber(const std::string& key) {
    if (key == "1") return 1;
    if (key == "2") return 2;
    if (key == "3") return 3;
    if (key == "5") return LimitsGraph;
    return 0;
}

// The power columns are left at zero by every new response sweep.
bool PowerColumnsDue(const Program& p) {
    return p.table[0].PerPlot == 0 || p.table[0].SplPlot == 0;
}

// The arrows step as "a" and "i" do; Ctrl with an arrow and the page keys as "A" and "I".
int CursorStep(const std::string& key) {
    if (key == "a" || key == ExtendedKey(scan::Right)) return 1;
    if (key == "A" || key == ExtendedKey(scan::CtrlRight) || key == ExtendedKey(scan::PageDown)) return 7;
    if (key == "i" || key == ExtendedKey(scan::Left)) return -1;
    if (key == "I" || key == ExtendedKey(scan::CtrlLeft) || key == ExtendedKey(scan::PageUp)) return -7;
    return 0;
}

}  // namespace

void PrintGraph(Program& p, int graph) {
    Printer& printer = p.con.printer;
    printer.print(Chr(27) + "E");
    printer.println(p.woofer.Maker + " " + p.woofer.Name + p.state.pushPullLabel + " : " + GraphTitle(p, graph));
    printer.print(Chr(27) + "F");
    printer.println();
    ScreenHardcopy(p);
    printer.endJob();  // every copy is a document of its own, however many the user asks for
}

void ShowResponseGraph(Program& p, const std::string& key) {
    const int graph = GraphNumber(key);
    if (graph == 0) return;
    if (graph == 3 && PowerColumnsDue(p)) {
        ShowBusyBox(p);
        p.con.setColour(colour::LightRed);
        p.con.printAt(6, p.state.panelColumn + 6, "Running : .");
        PowerSweep(p);
    }
    GraphCursor cursor;
    LimitCurves limits;
    if (graph == LimitsGraph) {
        limits = LimitCurvesOf(p, AskTestPower(p));
        cursor.limits = &limits;
    }
    const GraphWindow w = graph == LimitsGraph ? DrawLimitsGraph(p, limits) : DrawResponseGraph(p, graph);
    p.con.speaker.tone(1000, 2);

    for (;;) {
        const std::string pressed = p.con.waitKey();
        p.con.speaker.cue(cue::DialogOpens);
        if (const int step = CursorStep(pressed); step != 0) {
            StepCursor(p, graph, w, cursor, step);
        } else if (pressed == "P" || pressed == "p") {
            PrintGraph(p, graph);
            p.con.speaker.cue(cue::DialogOpens);
        } else {
            p.con.setColour(colour::White);
            return;
        }
    }
}

}  // namespace tvx
