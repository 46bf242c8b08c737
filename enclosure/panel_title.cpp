#include "enclosure/design_procedures.h"
#include "platform/text.h"
#include "shell/frame.h"

namespace tvx {

void PrintPanelTitle(Program& p, int row, std::string_view title) {
    const int c = p.state.panelColumn;
    p.con.printAt(row, CentredColumn(c, 36, static_cast<int>(TextLength(title))), title);
}

}  // namespace tvx
