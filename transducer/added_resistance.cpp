// Main-menu key 4: the resistance added in series with the woofer, typed as an absolute value
// or as a change ("+x", "-x") of the present one. The caller applies the value it returns.
#include "core/frame.h"
#include "platform/numbers/checked_math.h"
#include "platform/screen/text.h"
#include "platform/sound/cues.h"
#include "transducer/transducer.h"

namespace tvx {

namespace {
float ReadResistance(std::string_view typed, float present) {
    if (!typed.empty() && typed.front() == '+') return Fin(present + Val(typed.substr(1)));
    if (!typed.empty() && typed.front() == '-') return Fin(present - Val(typed.substr(1)));
    return Val(typed);
}
}  // namespace

float AskAddedResistance(Program& p) {
    Console& con = p.con;
    const int pc = p.state.panelColumn;
    DrawPanel(p);
    con.speaker.tone(800, 4);
    con.printAt(9, pc + 5, "Quello attuale è :" + NumberText(p.woofer.Ragg) + "Ohm");
    con.printAt(12, pc + 5, "Desideri variare il valore");
    con.printAt(14, pc + 5, "della Resist agg. (s/n)  ?");

    for (;;) {
        const std::string key = UpperCase(con.waitKey());
        if (key == "N") return p.woofer.Ragg;
        if (key != "S") {
            con.speaker.cue(cue::Refused);
            continue;
        }
        con.speaker.tone(800, 4);
        p.woofer.Qe = p.derived.Qe0;  // the recomputation expects the bare value
        con.printAt(14, pc + 30, "S");
        con.locate(18, pc + 8);
        const std::string typed = con.lineInput("Ragg. (in Ohm) = ", PanelLastInnerColumn(p));
        const float value = ReadResistance(typed, p.woofer.Ragg);
        if (value >= 0) return value;
        con.printAt(14, pc + 30, "?");
        con.printAt(18, pc + 1, Spaces(34));
        con.speaker.cue(cue::Refused);
    }
}

}  // namespace tvx
