// The "TABELLA RIASSUNTIVA": the one place that brings the derived quantities up to date,
// and, unless the caller wants a silent update, the full-screen table of the woofer.
#include "core/frame.h"
#include "platform/numbers/checked_math.h"
#include "platform/screen/colours.h"
#include "platform/screen/text.h"
#include "transducer/transducer.h"

namespace tvx {

namespace {
struct TableCell {
    int row, column;
    const char* mask;
    float value;
};

void DrawTable(Program& p, const std::string& label) {
    Console& con = p.con;
    const TransducerParams& w = p.woofer;
    const DerivedParams& d = p.derived;

    DrawPageFrame(p);
    con.line(5, 72, 635, 72, colour::Red);
    con.line(5, 103, 635, 103, colour::Red);
    con.setColour(colour::White);
    con.printAt(4, 28, "T O R V A L E X   vers. " + p.state.version);
    const float titleColumn =
        24.0f - static_cast<float>(TextLength(w.Name)) / 2.0f - static_cast<float>(TextLength(label)) / 2.0f;
    con.printAt(6, Console::ColumnOf(titleColumn), "TABELLA RIASSUNTIVA DEI DATI DI : " + w.Name + label);

    const TableCell cells[] = {
        {11, 6, "Fs     = ###.# Hz ", w.Fs},       {11, 30, "Qm     = ##.##", w.Qm},
        {11, 54, "Qe     = #.##", w.Qe},           {14, 6, "Qt     = #.##", w.Qt},
        {14, 30, "Mms    = #.#### Kg ", w.Mms},    {14, 54, "Vas    = #.#### m^3 ", w.Vas},
        {17, 6, "Znom   =##     Ohm ", w.Znom},    {17, 30, "Xmax   = #.#### m ", w.Xmax},
        {17, 54, "Zmax   = ###.#  Ohm ", w.Zmax},  {20, 6, "Re     =##.#   Ohm ", w.Re},
        {20, 30, "BxL    = ##.##  T/m ", d.BxL},   {20, 54, "Sd     = #.#### m^2 ", w.Sd},
        {23, 6, "No.ref = #.####", d.NoRef},       {23, 30, "Pe     = ###.#  W ", w.Pe},
        {23, 54, "Spl    = ###.#  dB/W/m", d.Spl},
    };
    for (const TableCell& cell : cells)
        con.printAt(cell.row, cell.column, UsingMask(cell.mask, {cell.value}));

    if (w.Ragg > 0) {
        con.box(35, 395, 380, 418, colour::Cyan);
        con.printAt(26, 6, UsingMask("ATTENZIONE -----------> Ragg   = ##.## Ohm", {w.Ragg}));
        con.printAt(26, 54, UsingMask("Spl0   = ###.#  dB/W/m", {d.Spl0}));
    }
}
}  // namespace

void TransducerSummary(Program& p, SummaryMode mode, const std::string& label) {
    ComputeDerived(p);
    if (mode == SummaryMode::ComputeOnly) return;
    DrawTable(p, label);
    WaitAnyKey(p);
}

}  // namespace tvx
