// The test power of graph 5, asked in the right-hand panel over the graphs sub-menu.
#include "core/frame.h"
#include "platform/screen/text.h"
#include "platform/sound/cues.h"
#include "simulation/response_graph.h"

namespace tvx {

float AskTestPower(Program& p) {
    const int c = p.state.panelColumn;
    DrawPanel(p);
    p.con.speaker.cue(cue::DialogOpens);
    PrintPanelLines(p, {{6, 9, "** Potenza di prova **"},
                        {3, 12, "Potenza elettrica su Znom a cui"},
                        {3, 13, "si tracciano escursione del"},
                        {3, 14, "cono e velocita' dell'aria"}});
    p.con.printAt(16, c + 3, UsingMask("ENTER = Pe del woofer =####.# W", {p.woofer.Pe}));
    constexpr int AnswerRow = 19;
    for (;;) {
        p.con.locate(AnswerRow, c + 3);
        const std::string typed = p.con.lineInput("Potenza (W) ? ", PanelLastInnerColumn(p));
        if (Trim(typed).empty()) return p.woofer.Pe;
        const float watts = Val(typed);
        if (watts > 0 && watts <= MaxTestPower) return watts;
        p.con.speaker.cue(cue::Refused);
        p.con.printAt(AnswerRow, c + 1, Spaces(PanelWidth - 2));
    }
}

}  // namespace tvx
