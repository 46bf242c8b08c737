// The error handler: one message per class of numbered error, in light red inside the panel.
#include "shell/error_handler.h"

#include <string>

#include "platform/numbered_error.h"
#include "platform/text.h"
#include "shell/frame.h"

namespace tvx {

namespace {

constexpr int LightRed = 12;
constexpr const char* AnyKeyPrompt = "PREMI UN  TASTO PER PROSEGUIRE";

// A heading followed by the error number with a blank on each side.
std::string WithNumber(const char* heading, int number) {
    std::string text = heading;
    text += IntegerText(number);
    return text;
}

void ShowPrinterError(Program& p, int number) {
    Console& c = p.con;
    const int col = p.state.panelColumn;
    c.printAt(8, col + 7, WithNumber("ERRORE STAMPANTE  N.", number));
    c.printAt(11, col + 6, "controlla prediposizioni");
    c.printAt(13, col + 6, "..... sistemazione carta");
    c.printAt(15, col + 6, "..... installazione cavi");
    c.printAt(17, col + 5, " si riparte dal Main Menu !");
    c.printAt(20, col + 3, AnyKeyPrompt);
    // A hard copy interrupted by the printer leaves its raw channel open; close it so that the
    // next hard copy can open it again.
    if (p.state.hardcopyBusy == 1) p.con.printer.closeRaw();
}

void ShowMissingArchive(Program& p, int number) {
    Console& c = p.con;
    const int col = p.state.panelColumn;
    c.printAt(8, col + 4, WithNumber("ERRORE ACCESSO ARCHIVIO N.", number));
    c.printAt(12, col + 3, "archivio  non esistente o  non");
    c.printAt(14, col + 3, "contenente   quanto  richiesto");
    c.printAt(16, col + 5, "si riparte dal Main Menu !");
    c.printAt(19, col + 3, AnyKeyPrompt);
}

void ShowDiskOrPathError(Program& p, int number) {
    Console& c = p.con;
    const int col = p.state.panelColumn;
    c.printAt(8, col + 4, WithNumber("ERRORE ACCESSO ARCHIVIO N.", number));
    c.printAt(11, col + 9, "disco non pronto ?");
    c.printAt(13, col + 7, "percorso non valido ?");
    c.printAt(15, col + 8, "nome file illegale ?");
    c.printAt(18, col + 5, "si riparte dal Main Menu !");
    c.printAt(20, col + 3, AnyKeyPrompt);
}

void ShowGenericError(Program& p) {
    Console& c = p.con;
    const int col = p.state.panelColumn;
    c.printAt(8, col + 6, "ERRORE INTERNO  GENERICO");
    c.printAt(10, col + 3, "dati inseriti poco credibili ?");
    c.printAt(13, col + 7, "cm  in luogo di  m   ?");
    c.printAt(15, col + 7, "g   in luogo di  Kg  ?");
    c.printAt(18, col + 2, "TORVALEX viene reinizializzato !");
    c.printAt(20, col + 3, AnyKeyPrompt);
}

}  // namespace

ErrorClass ClassOfError(int number) {
    switch (number) {
        case 24: case 25: case 27: case 68:
            return ErrorClass::Printer;
        case 53:
            return ErrorClass::MissingArchive;
        case 64: case 70: case 71: case 72: case 75: case 76:
            return ErrorClass::DiskOrPath;
        default:
            return ErrorClass::Generic;
    }
}

Resume HandleError(Program& p, int number) {
    // Whatever the abandoned command printed is one document. If that document cannot be
    // finished either, the printer's failure is the one the user must hear of.
    try {
        p.con.printer.endJob();
    } catch (const NumberedError& printerFailure) {
        number = printerFailure.number;
    }
    DrawTitlePage(p);
    DrawPanel(p);
    p.con.setColour(LightRed);
    p.con.speaker.cue("L02 O0 F");
    const ErrorClass kind = ClassOfError(number);
    switch (kind) {
        case ErrorClass::Printer: ShowPrinterError(p, number); break;
        case ErrorClass::MissingArchive: ShowMissingArchive(p, number); break;
        case ErrorClass::DiskOrPath: ShowDiskOrPathError(p, number); break;
        case ErrorClass::Generic: ShowGenericError(p); break;
    }
    WaitAnyKey(p);
    return kind == ErrorClass::Generic ? Resume::Reinitialisation : Resume::MainMenu;
}

}  // namespace tvx
