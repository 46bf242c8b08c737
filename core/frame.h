#pragma once
// The page frame, the title page with the logo, the right-hand panel, the busy box and the
// dialog conventions that every screen of the program uses.
#include <initializer_list>
#include <string_view>

#include "core/program.h"

namespace tvx {

// Text columns inside the page frame, and the width of the right-hand panel (edges included).
constexpr int FirstInnerColumn = 2, LastInnerColumn = 79;
constexpr int PanelWidth = 36;

void DrawPageFrame(Program& p);  // new page: red frame, notice lines, tone 1000 Hz 2 ticks
void DrawTitlePage(Program& p);  // page frame plus the logo
void DrawPanel(Program& p);  // the right-hand panel (columns 41..76, rows 6..22)
// The last text column inside the panel's border: where the typing of its dialogs ends.
int PanelLastInnerColumn(const Program& p);
void ShowBusyBox(Program& p);  // title page, panel, "FUNZIONI RICHIESTE IN FASE DI CALCOLO"

// Start column of a text centred in `width` columns from `base`: base + (width - length)/2,
// nearest integer with ties to even (error 5 outside 1..80).
int CentredColumn(int base, int width, int length);

void WaitAnyKey(Program& p);  // poll until a key arrives; the key is discarded
bool AskYesNo(Program& p);  // S/N question: "S" true, "N" false, other keys "L15O0F"
// A line of a panel dialog: its column as an offset from panelColumn, its row and its text.
struct PanelLine {
    int columnOffset;
    int row;
    std::string_view text;
};
void PrintPanelLines(Program& p, std::initializer_list<PanelLine> lines);  // current colour
// Refusal box: cue "L15O0F", panel, the lines (closing prompt included) in colour 12, back to
// colour 7, wait for a key. The caller redraws its menu afterwards.
void RefusalBox(Program& p, std::initializer_list<PanelLine> lines);

}  // namespace tvx
