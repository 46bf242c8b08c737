// Report 3: the system parameters at the 141 discrete frequencies, in condensed print.
#include <vector>

#include "platform/numbers/checked_math.h"
#include "platform/screen/text.h"
#include "printing/report.h"

namespace tvx {

namespace {

// The rows before which a new sheet begins: the headings share the first sheet with rows
// 0 to 46, the second holds 47 to 106, the third the rest and the closing frame.
bool StartsSheet(int row) {
    return row == 47 || row == 107;
}

// The table keeps plot units; the sheet shows physical ones.
float FrequencyHz(const ResponseRow& r) {
    return Pow(10.0f, r.LogF);
}

// The two layouts of the table: with the maximum-power columns once the power sweep has run,
// without them before.
struct TableLayout {
    int width;
    const char* titles;
    const char* units;
    const char* rowMask;
    bool maxPower;
};

const TableLayout SixColumns = {60, "║   f   ║  Liv.  ║   Z   ║  Fase  ║ Per.max(f) ║ SPL.max(f)  ║",
                                "║   Hz  ║   dB   ║  Ohm  ║  gradi ║     W      ║     dB      ║",
                                "║ ###.# ║ ####.# ║ ###.# ║ ###.#  ║   ###.#    ║    ###.#    ║", true};
const TableLayout FourColumns = {33, "║   f   ║  Liv.  ║   Z   ║  Fase  ║",
                                 "║   Hz  ║   dB   ║  Ohm  ║  gradi ║", "║ ###.# ║ ####.# ║ ###.# ║ ###.#  ║",
                                 false};

void PrintTable(Printer& lp, const ResponseTable& table, const TableLayout& layout) {
    lp.println(FrameTop(layout.width));
    lp.println(layout.titles);
    lp.println(layout.units);
    lp.println(FrameBottom(layout.width));
    lp.println(FrameTop(layout.width));
    for (int i = 0; i < ResponseRows; ++i) {
        if (StartsSheet(i)) lp.println(FormFeedCode);
        const ResponseRow& r = table[i];
        std::vector<float> values = {FrequencyHz(r), r.Lev, Fin(ImpedanceOhm(r)), Fin(PhaseDegrees(r))};
        if (layout.maxPower) {
            values.push_back(Fin(MaxPowerW(r)));
            values.push_back(Fin(MaxPressureDb(r)));
        }
        lp.println(UsingMask(layout.rowMask, values));
    }
    lp.println(FrameBottom(layout.width));
}

}  // namespace

void PrintTableReport(Program& p) {
    Printer& lp = p.con.printer;
    PrintBoxIdentity(p);
    lp.print("TABELLA VALORI DISCRETI DEI PARAMETRI DI SISTEMA :");
    lp.println(DoubleStrikeOff);  // double strike ends on the title's own line
    lp.print(CondensedOn);  // condensed, with the first frame line on the same printed line
    PrintTable(lp, p.table, MaxPowerComputed(p.table) ? SixColumns : FourColumns);
    lp.println(CondensedOff);
}

}  // namespace tvx
