// The strictness of the manual entry's cross-checks, chosen at the start of every entry.
#include "core/frame.h"
#include "platform/sound/cues.h"
#include "transducer/transducer.h"

namespace tvx {

float AskTolerance(Program& p) {
    struct Option {
        const char* key;
        const char* text;
        float tolerance;
    };
    static constexpr Option options[] = {
        {"1", "1)......  5 %", 0.05f},
        {"2", "2)...... 10 %", 0.1f},
        {"3", "3)...... 20 %", 0.2f},
        {"4", "4)...... nessun controllo", 0.0f},
    };
    constexpr float Cancelled = 99.0f;

    Console& con = p.con;
    const int pc = p.state.panelColumn;
    DrawPanel(p);
    con.printAt(8, pc + 3, "SETTA LA PRECISIONE DEL CONTR.");
    con.printAt(9, pc + 3, "INCROCIATO DI CONGRUENZA DATI:");
    int row = 11;
    for (const Option& option : options) {
        con.printAt(row, pc + 6, option.text);
        row += 2;
    }
    con.printAt(20, pc + 6, "..... INVIO per annullare");
    con.speaker.cue(cue::ChoiceDialogOpens);

    for (;;) {
        const std::string key = con.waitKey();
        if (key == "\r") return Cancelled;
        for (const Option& option : options)
            if (key == option.key) return option.tolerance;
        con.speaker.cue(cue::Refused);
    }
}

}  // namespace tvx
