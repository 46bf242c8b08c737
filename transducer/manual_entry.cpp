// Typing a woofer in by hand: the tolerance dialog, the fields (manual_entry_fields.cpp) and
// the end menu (process, note, correct, store in the archive).
#include <optional>

#include "platform/errors/numbered_error.h"
#include "platform/screen/colours.h"
#include "platform/sound/cues.h"
#include "transducer/manual_entry_form.h"
#include "transducer/transducer.h"

namespace tvx {

namespace {
using namespace entry;

void AskNote(Entry& e) {
    Console& con = e.con;
    for (;;) {
        con.speaker.cue(cue::DialogOpens);
        e.clearRow(24), e.clearRow(QuestionRow);
        con.printAt(24, 9, "NOTE : ( es. data misure/immiss. in archivio ) [max 42 car.] :");
        con.locate(QuestionRow, 20);
        e.w.Notes = con.lineInputQuestion();
        if (TextLength(e.w.Notes) <= rules::MaxNotesLength) return;
        e.w.Notes.clear();
        con.setColour(colour::LightRed);
        con.printAt(24, 3, "--------->  IL COMM. INSERITO E' TROPPO LUNGO !  [max 42 car.]  <---------");
        con.setColour(colour::White);
        con.speaker.cue(cue::Refused);
        WaitAnyKey(e.p);
    }
}

// After storing: "S" = another woofer; otherwise the final choice E, Q or R.
std::optional<std::string> AskAfterStore(Entry& e) {
    Console& con = e.con;
    con.speaker.cue(cue::DialogOpens);
    for (int row : {22, 24, QuestionRow}) con.printAt(row, 2, Spaces(76));
    con.printAt(24, 19, "DEVI ARCHIVIARE ALTRI Woofers  ?     ( S/N )");
    for (;;) {
        const std::string key = UpperCase(con.waitKey());
        if (key == "S") return std::nullopt;
        if (key == "N") break;
        con.speaker.cue(cue::Refused);
    }
    con.speaker.cue(cue::DialogOpens);
    e.clearRow(24);
    con.printAt(24, 7, "Elab. Woofer corrente..[ E ]      Uscita..[ Q ]     Ritorno..[ R ]");
    for (;;) {
        const std::string key = UpperCase(con.waitKey());
        if (key == "E" || key == "Q" || key == "R") return key;
    }
}

// A file error abandons the store and brings the main menu back with the typed woofer in
// memory: its derived quantities are computed as processing it would, so it can be used
// there. A store that succeeds writes the values as typed.
int StoreTypedWoofer(Entry& e) {
    try {
        return e.store(e.p);
    } catch (const NumberedError&) {
        ComputeDerived(e.p);
        throw;
    }
}

enum class EndChoice { Process, Correct, NewWoofer, Done };

EndChoice EndMenu(Entry& e, std::string& result) {
    Console& con = e.con;
    for (;;) {
        con.speaker.cue(cue::DialogOpens);
        e.clearRow(22), e.clearRow(24);
        con.printAt(22, 25, "Immissione dei dati completata !");
        con.speaker.cue(cue::EntryComplete);
        con.printAt(QuestionRow, 4,
                    "E...Per ELABOR.   N...Per NOTE   C...Per CORREGGERE   M...Per MEMORIZZARE");
        const std::string key = UpperCase(con.waitKey());
        e.correction = key == "C";
        if (key == "E") {
            result = "";
            return EndChoice::Process;
        }
        if (key == "N") {
            AskNote(e);
        } else if (key == "C") {
            con.speaker.tone(1200, 3);
            return EndChoice::Correct;
        } else if (key == "M") {
            if (StoreTypedWoofer(e) == 1) continue;  // cancelled: back to this menu
            const std::optional<std::string> final = AskAfterStore(e);
            if (!final) return EndChoice::NewWoofer;
            result = *final;
            return EndChoice::Done;
        } else {
            con.speaker.cue(cue::Refused);
        }
    }
}
}  // namespace

std::string ManualEntry(Program& p, StoreRoutine store) {
    const float tolerance = AskTolerance(p);
    if (static_cast<int>(tolerance) == 99) return "R";

    Entry e{p, p.con, p.woofer, tolerance, store};
    try {
        for (;;) {
            e.correction = false;
            StartNewWoofer(e);
            EndChoice choice = EndChoice::Correct;
            while (choice == EndChoice::Correct) {
                AskAllFields(e);
                std::string result;
                choice = EndMenu(e, result);
                if (choice == EndChoice::Process || choice == EndChoice::Done) return result;
            }
        }
    } catch (const EntryAbandoned&) {
        p.con.speaker.cue(cue::EntryRefused);
        return "R";
    }
}

}  // namespace tvx
