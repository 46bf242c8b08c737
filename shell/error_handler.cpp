// The error handler: one message per class of numbered error, in light red inside the panel.
#include "shell/error_handler.h"

#include <string>

#include "core/frame.h"
#include "platform/errors/numbered_error.h"
#include "platform/screen/text.h"
#include "platform/sound/cues.h"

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
    PrintPanelLines(p, {{7, 8, ErrorHeading(number)},
                        {6, 11, "controlla prediposizioni"},
                        {6, 13, "..... sistemazione carta"},
                        {6, 15, "..... installazione cavi"},
                        {5, 17, " si riparte dal Main Menu !"},
                        {3, 20, AnyKeyPrompt}});
    // A hard copy interrupted by the printer leaves its raw channel open; close it so that the
    // next hard copy can open it again.
    if (p.state.hardcopyBusy == 1) p.con.printer.closeRaw();
}

void ShowMissingArchive(Program& p, int number) {
    PrintPanelLines(p, {{4, 8, ErrorHeading(number)},
                        {3, 12, "archivio  non esistente o  non"},
                        {3, 14, "contenente   quanto  richiesto"},
                        {5, 16, "si riparte dal Main Menu !"},
                        {3, 19, AnyKeyPrompt}});
    // A stored box's load says what it did not find: the box file, or the woofer it names.
    const ProgramState::LoadSought& sought = p.state.loadSought;
    if (!sought.boxFile.empty()) {
        PrintPanelLines(p, {{3, 10, "box cercato : " + Left(sought.boxFile, 16)}});
    } else if (!sought.woofer.empty()) {
        PrintPanelLines(p, {{1, 10, "woofer cercato : " + Left(sought.woofer, 16)}});
        if (!sought.maker.empty()) PrintPanelLines(p, {{1, 17, "del costruttore : " + Left(sought.maker, 16)}});
    }
}

void ShowDiskOrPathError(Program& p, int number) {
    PrintPanelLines(p, {{4, 8, ErrorHeading(number)},
                        {9, 11, "disco non pronto ?"},
                        {7, 13, "percorso non valido ?"},
                        {8, 15, "nome file illegale ?"},
                        {5, 18, "si riparte dal Main Menu !"},
                        {3, 20, AnyKeyPrompt}});
}

void ShowGenericError(Program& p, int number) {
    PrintPanelLines(p, {{6, 8, ErrorHeading(number)},
                        {3, 10, "dati inseriti poco credibili ?"},
                        {7, 13, "cm  in luogo di  m   ?"},
                        {7, 15, "g   in luogo di  Kg  ?"},
                        {2, 18, "TORVALEX viene reinizializzato !"},
                        {3, 20, AnyKeyPrompt}});
}

}  // namespace

std::string ErrorHeading(int number) {
    switch (ClassOfError(number)) {
    case ErrorClass::Printer: return WithNumber("ERRORE STAMPANTE  N.", number);
    case ErrorClass::MissingArchive:
    case ErrorClass::DiskOrPath: return WithNumber("ERRORE ACCESSO ARCHIVIO N.", number);
    case ErrorClass::Generic: break;
    }
    return "ERRORE INTERNO  GENERICO";
}

ErrorClass ClassOfError(int number) {
    switch (number) {
    case 24:
    case 25:
    case 27:
    case 68: return ErrorClass::Printer;
    case 53: return ErrorClass::MissingArchive;
    case 64:
    case 70:
    case 71:
    case 72:
    case 75:
    case 76: return ErrorClass::DiskOrPath;
    default: return ErrorClass::Generic;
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
    p.con.speaker.cue(cue::ErrorMessage);
    const ErrorClass kind = ClassOfError(number);
    switch (kind) {
    case ErrorClass::Printer: ShowPrinterError(p, number); break;
    case ErrorClass::MissingArchive: ShowMissingArchive(p, number); break;
    case ErrorClass::DiskOrPath: ShowDiskOrPathError(p, number); break;
    case ErrorClass::Generic: ShowGenericError(p, number); break;
    }
    WaitAnyKey(p);
    p.state.loadSought = {};
    return kind == ErrorClass::Generic ? Resume::Reinitialisation : Resume::MainMenu;
}

}  // namespace tvx
