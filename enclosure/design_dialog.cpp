// What the three design dialogs share: the menu loop, the panel title and the notice.
#include "core/frame.h"
#include "enclosure/design_procedures.h"
#include "platform/screen/colours.h"
#include "platform/screen/text.h"
#include "platform/sound/cues.h"

namespace tvx {

bool RunDesignMenu(Program& p, void (*drawMenu)(Program&), DesignOutcome (*readChoice)(Program&)) {
    for (;;) {
        drawMenu(p);
        const DesignOutcome outcome = readChoice(p);
        if (outcome != DesignOutcome::Restart) return outcome == DesignOutcome::Commit;
    }
}

void PrintPanelTitle(Program& p, int row, std::string_view title) {
    const int c = p.state.panelColumn;
    p.con.printAt(row, CentredColumn(c, PanelWidth, static_cast<int>(TextLength(title))), title);
}

void ShowDesignNotice(Program& p, int titleRow, std::string_view title,
                      std::initializer_list<PanelLine> lines) {
    p.con.speaker.cue(cue::Refused);
    DrawPanel(p);
    p.con.setColour(colour::Cyan);
    PrintPanelTitle(p, titleRow, title);
    p.con.setColour(colour::LightRed);
    PrintPanelLines(p, lines);
    PrintPanelLines(p, {{2, 18, "[   UN  TASTO PER PROSEGUIRE   ]"}});
    p.con.setColour(colour::White);
    WaitAnyKey(p);
    p.con.speaker.cue(cue::BoxDialogOpens);
}

}  // namespace tvx
