// PrintReport and the parts every data sheet shares.
#include "printing/report.h"

#include "platform/screen/text.h"
#include "printing/printing.h"
#include "printing/signal_chain_text.h"

namespace tvx {

namespace {
// The notice that names the product, printed in double width before the version.
const char* const ProductNotice = "(C) Vinrox TORVALEX  vers. ";
}  // namespace

std::string FrameTop(int n) {
    return "╔" + Repeat("═", n) + "╗";
}
std::string FrameBottom(int n) {
    return "╚" + Repeat("═", n) + "╝";
}

bool MaxPowerComputed(const ResponseTable& table) {
    return table[0].SplPlot != 0;
}

void PrintReportHeading(Program& p, const std::string& key) {
    Printer& lp = p.con.printer;
    lp.println(DoubleStrikeOn);
    lp.print(DoubleWidthLine);
    lp.println(ProductNotice + p.state.version);  // the line end also ends the double width
    lp.println();
    // The console gives month-day-year; the sheet shows day-month-year.
    const std::string today = p.con.date();
    lp.println("STAMPA DATI DEL : " + Mid(today, 4, 3) + Mid(today, 1, 2) + Mid(today, 6, 5) +
               "     TABELLA " + key);
    lp.println();
}

void PrintBoxIdentity(Program& p) {
    Printer& lp = p.con.printer;
    lp.println(p.state.boxTypeText + " utilizzante : " + p.woofer.Maker + " " + p.woofer.Name +
               p.state.pushPullLabel);
    // The name alone decides here, where the graph header also asks for keepBox: keys 1-4 and P
    // clear the name whenever the box stops matching its file, so both agree in practice.
    if (!p.state.boxFileName.empty())
        lp.println("( INSERITO IN ARCHIVIO CON DENOMINAZIONE : " + p.state.boxFileName + " )");
    // The values of the sheet include what stands before the woofer and the room.
    if (!IsNeutral(p.box.Chain)) {
        lp.println(ChainSummary(p.box.Chain));
        lp.println(RoomSummary(p.box.Chain.room));
    }
    lp.println();
}

void PrintReport(Program& p, const std::string& key) {
    PrintReportHeading(p, key);
    if (key == "1")
        PrintWooferReport(p);
    else if (key == "2")
        PrintBoxReport(p);
    else if (key == "3")
        PrintTableReport(p);
}

}  // namespace tvx
