// Report 1: the data sheet of the bare woofer, framed, one masked value per line.
#include "platform/numbers/checked_math.h"
#include "platform/screen/text.h"
#include "printing/report.h"

namespace tvx {

namespace {
const int NoteLength = 42;
}

void PrintWooferReport(Program& p) {
    Printer& lp = p.con.printer;
    const TransducerParams& w = p.woofer;
    const DerivedParams& d = p.derived;

    lp.println("TABELLA DATI DEL TRASDUTTORE     : " + w.Maker + " " + w.Name + p.state.pushPullLabel);
    if (w.ArchiveRecordNo != 0)
        lp.println("IN ARCHIVIO AL NUMERO DI RECORD  : " + IntegerText(w.ArchiveRecordNo));
    lp.println(DoubleStrikeOff);
    lp.println(FrameTop(69));

    // The values marked "*" are those of the bare woofer: Qe0 and the total Q made from it,
    // whatever resistance is added in series.
    const float bareQt = Div(w.Qm * d.Qe0, w.Qm + d.Qe0);
    struct Line {
        const char* mask;
        float value;
    };
    const Line lines[] = {
        {"║ Frequenza di risonanza in aria libera ( Fs     )    = ##.#   Hz     ║ ", w.Fs},
        {"║ Fattore di merito meccanico           ( Qm     )    = ##.##         ║ ", w.Qm},
        {"║ Fattore di merito elettrico           ( Qe     )*   = #.##          ║ ", d.Qe0},
        {"║ Fattore di merito totale              ( Qt     )*   = #.##          ║ ", bareQt},
        {"║ Massa meccanica in movimento          ( Mms    )    = #.#### Kg     ║ ", w.Mms},
        {"║ Volume ac. equiv. alla cedevolezza    ( Vas    )    = #.#### m^3    ║ ", w.Vas},
        {"║ Impedenza elettrica nominale          ( Znom   )    = ##     Ohm    ║ ", w.Znom},
        {"║ Max spostamento del diaframma         ( Xmax   )    = #.#### m      ║ ", w.Xmax},
        {"║ Impedenza alla risonanza              ( Zmax   )*   = ###.#  Ohm    ║ ", w.Zmax},
        {"║ Resistenza elettrica della bobina m.  ( Re     )*   = ##.#   Ohm    ║ ", w.Re},
        {"║ Fattore di forza                      ( BxL    )    = ##.##  T/m    ║ ", d.BxL},
        {"║ Superficie del diaframma mobile       ( Sd     )    = #.#### m^2    ║ ", w.Sd},
        {"║ Efficienza elettroac. di riferimento  ( No.ref )*   = #.####        ║ ", d.NoRef0},
        {"║ Max pot  elettrica applic. alla bob.  ( Pe     )    = ###.#  W      ║ ", w.Pe},
        {"║ Press. acustica alla potenza di 1W    ( Spl    )*   = ###.#  dB/W/m ║ ", d.Spl0},
    };
    for (const Line& line : lines) lp.println(UsingMask(line.mask, {line.value}));
    lp.println("║" + Spaces(69) + "║ ");
    lp.println("║ (*) ATTENZIONE  : dati al netto di ogni resist. aggiunta ( Ragg )   ║ ");
    lp.println(FrameBottom(69));

    // An empty note field comes back from the archive as 42 blanks.
    if (!w.Notes.empty() && w.Notes != Spaces(NoteLength)) {
        lp.println();
        lp.println("  NOTE : " + w.Notes);
    }
    for (int i = 0; i < 6; ++i) lp.println();
}

}  // namespace tvx
