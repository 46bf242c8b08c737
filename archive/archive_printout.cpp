// Printed forms of the woofer archive.
#include "archive/archive_printout.h"

#include "platform/screen/text.h"

namespace tvx {

namespace {
constexpr int RecordsPerPage = 5;
constexpr int PageNumberColumn = 69;

std::string Rule() {
    return Repeat("═", 79);
}

// "MM-DD-YYYY" as day-month-year.
std::string DayMonthYear(const std::string& monthDayYear) {
    return Mid(monthDayYear, 4, 2) + "-" + Left(monthDayYear, 2) + "-" + Right(monthDayYear, 4);
}

void PageFooter(Printer& printer, int page) {
    for (int i = 0; i < 4; ++i) printer.println();
    printer.tab(PageNumberColumn);
    printer.println("PAGINA" + IntegerText(page));
}

void PrintDeletedBlock(Printer& printer, long recordNo) {
    printer.println(Rule());
    printer.println("IL RECORD" + IntegerText(recordNo) + "E' STATO CANCELLATO !!!");
    printer.print(std::string(7, '\n'));
    printer.println(Rule());
}
}  // namespace

void PrintRecordBlock(Printer& printer, const TransducerParams& w, long recordNo) {
    printer.println(Rule());
    printer.println("STAMPA DATI SINTETICI RELATIVI AL TRASDUTTORE : " + w.Name);
    printer.println("PRODUTTORE : " + w.Maker);
    printer.println(UsingMask("Z nom. =##    Ohm     Fs = ###.# Hz", {w.Znom, w.Fs}));
    printer.println(UsingMask("   Vas =.###  m^3     Qt =#.###    ", {w.Vas, w.Qt}));
    printer.println(UsingMask("  Xmax =.#### m       Pe = ###   W ", {w.Xmax, w.Pe}));
    printer.println(UsingMask("RECORD =###", {static_cast<float>(recordNo)}));
    printer.println("DATI VERIFICATI : " + w.Verified);
    printer.println("ANNOTAZIONI [event.] :" + w.Notes);
    printer.println(Rule());
}

// The first page holds records 1-4, every later page five records.
void PrintCatalogue(Program& p, WooferArchive& archive) {
    Printer& printer = p.con.printer;
    const std::string date = DayMonthYear(p.con.date());

    printer.println("\x1bG");  // double strike on
    printer.println(Rule());
    printer.println();
    printer.println("Vinrox TORVALEX ----->  catalogo dedicato trasduttori :");
    printer.println("(generato dalla versione  " + p.state.version + "  il giorno  " + date + ")");
    printer.println();
    printer.println(Rule());
    printer.print(std::string(7, '\n'));
    printer.print("\x1bH");  // double strike off

    int page = 1;
    for (long n = 1; n <= archive.recordCount(); ++n) {
        if (n % RecordsPerPage == 0) {
            PageFooter(printer, page);
            printer.print("\f");
            ++page;
        }
        const std::string image = archive.readImage(n);
        if (IsDeletedRecord(image))
            PrintDeletedBlock(printer, n);
        else
            PrintRecordBlock(printer, DecodeWooferRecord(image), n);
    }
    PageFooter(printer, page);
}

}  // namespace tvx
