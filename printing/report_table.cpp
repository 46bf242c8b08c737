// Report 3: the system parameters at the 141 discrete frequencies, in condensed print.
#include "platform/checked_math.h"
#include "platform/text.h"
#include "printing/report.h"

namespace tvx {

namespace {

// The rows before which a new sheet begins: the headings share the first sheet with rows
// 0 to 46, the second holds 47 to 106, the third the rest and the closing frame.
bool StartsSheet(int row) { return row == 47 || row == 107; }

// The table keeps plot units; the sheet shows physical ones.
float FrequencyHz(const ResponseRow& r) { return Pow(10.0f, r.LogF); }
float ImpedanceOhm(const ResponseRow& r) { return Fin(2.5f * r.ZPlot + 37.5f); }
float PhaseDegrees(const ResponseRow& r) { return Fin(9.0f * r.PhasePlot + 45.0f); }
float MaxPowerW(const ResponseRow& r) { return Fin(10.0f * r.PerPlot + 150.0f); }
float MaxPressureDb(const ResponseRow& r) { return Fin(2.5f * r.SplPlot + 107.5f); }

void PrintSixColumns(Printer& lp, const ResponseTable& table) {
    lp.println(FrameTop(60));
    lp.println("║   f   ║  Liv.  ║   Z   ║  Fase  ║ Per.max(f) ║ SPL.max(f)  ║");
    lp.println("║   Hz  ║   dB   ║  Ohm  ║  gradi ║     W      ║     dB      ║");
    lp.println(FrameBottom(60));
    lp.println(FrameTop(60));
    for (int i = 0; i < ResponseRows; ++i) {
        if (StartsSheet(i)) lp.println("\f");
        const ResponseRow& r = table[i];
        lp.println(UsingMask("║ ###.# ║ ####.# ║ ###.# ║ ###.#  ║   ###.#    ║    ###.#    ║",
                             {FrequencyHz(r), r.Lev, ImpedanceOhm(r), PhaseDegrees(r),
                              MaxPowerW(r), MaxPressureDb(r)}));
    }
    lp.println(FrameBottom(60));
}

void PrintFourColumns(Printer& lp, const ResponseTable& table) {
    lp.println(FrameTop(33));
    lp.println("║   f   ║  Liv.  ║   Z   ║  Fase  ║");
    lp.println("║   Hz  ║   dB   ║  Ohm  ║  gradi ║");
    lp.println(FrameBottom(33));
    lp.println(FrameTop(33));
    for (int i = 0; i < ResponseRows; ++i) {
        if (StartsSheet(i)) lp.println("\f");
        const ResponseRow& r = table[i];
        lp.println(UsingMask("║ ###.# ║ ####.# ║ ###.# ║ ###.#  ║",
                             {FrequencyHz(r), r.Lev, ImpedanceOhm(r), PhaseDegrees(r)}));
    }
    lp.println(FrameBottom(33));
}

}  // namespace

void PrintTableReport(Program& p) {
    Printer& lp = p.con.printer;
    PrintBoxIdentity(p);
    lp.print("TABELLA VALORI DISCRETI DEI PARAMETRI DI SISTEMA :");
    lp.println("\x1bH");   // double strike ends on the title's own line
    lp.print("\x1b\x0f");  // condensed, with the first frame line on the same printed line
    if (MaxPowerComputed(p.table)) PrintSixColumns(lp, p.table);
    else PrintFourColumns(lp, p.table);
    lp.println("\x12");    // condensed off
}

}  // namespace tvx
