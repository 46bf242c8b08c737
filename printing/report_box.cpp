// Report 2: the alignment data of the current box, one framed sheet per box type.
#include <vector>

#include "platform/numbers/checked_math.h"
#include "platform/screen/text.h"
#include "printing/report.h"

namespace tvx {

namespace {

std::string Masked(std::string_view mask, float value) {
    return UsingMask(mask, {value});
}

void PrintFramed(Printer& lp, int width, const std::vector<std::string>& lines) {
    lp.println(FrameTop(width));
    for (const std::string& line : lines) lp.println(line);
    lp.println(FrameBottom(width));
}

float Litres(float m3) {
    return Fin(1000.0f * m3);
}
float SquareCm(float m2) {
    return Fin(10000.0f * m2);
}
float Cm(float m) {
    return Fin(100.0f * m);
}
float Hz(float logF) {
    return Pow(10.0f, logF);
}

// The values at F3 exist only where the sweep found an F3 (LogF3 is 0 when it found none).
bool ValuesAtF3(const BoxDesign& b, bool maxPower) {
    return maxPower && b.LogF3 != 0;
}

// A line of a sheet `width` wide: its text, then blanks to the frame's right side.
std::string Row(std::string_view text, int width) {
    return PadRight(text, static_cast<std::size_t>(width) + 1) + "║";
}

// F3 and, when the power sweep found them, the largest power and pressure there.
void AddF3(std::vector<std::string>& lines, const BoxDesign& b, bool maxPower, int width) {
    lines.push_back(Masked(Row("║ Frequenza  a  -3dB    (F3) = ###.#  Hz", width), Hz(b.LogF3)));
    if (!ValuesAtF3(b, maxPower)) return;
    lines.push_back(Masked(Row("║ Potenza elett. max ad  F3  = ###.#  W", width), b.PmaxF3));
    lines.push_back(Masked(Row("║ Max press. acustica ad F3  = ###.#  dB", width), b.SplMaxF3));
}

// The sheet framed, its last line the added resistance its values are for.
void PrintWithRagg(Printer& lp, const Program& p, int width, std::vector<std::string> lines) {
    lines.push_back(Masked(Row("║ Dati ottenuti con Res. agg.= #.#    Ohm", width), p.woofer.Ragg));
    PrintFramed(lp, width, lines);
}

void PrintReflex(Printer& lp, const Program& p, bool maxPower) {
    const BoxDesign& b = p.box;
    std::vector<std::string> lines = {
        Masked("║ Volume  interno  del box   = ###.#  Lt   ║", Litres(b.Vb)),
        Masked("║ Frequenza di accordo box   = ##.#   Hz   ║", b.Fb),
        Masked("║ Coefficiente di bontà Qb   = ##          ║", b.Qb),
        Masked("║ Area totale dei condotti   = ##.#   cm^2 ║", SquareCm(b.VentArea)),
        Masked("║ Lunghezza di ogni condotto = ##.#   cm   ║", Cm(b.VentLength)),
    };
    AddF3(lines, b, maxPower, 42);
    if (b.B6On == 1) {
        lines.push_back(Masked("║ Freq. acc. filtro  el.  B6 = ###.#  Hz   ║", b.Faux));
        lines.push_back("║ Fatt.  di merito filtro B6 = 1.930       ║");
    }
    PrintWithRagg(lp, p, 42, lines);
}

// The reflex's sheet with the radiators in place of the ducts.
void PrintRadiator(Printer& lp, const Program& p, bool maxPower) {
    const BoxDesign& b = p.box;
    const RadiatorData& r = b.Radiator;
    std::vector<std::string> lines = {
        Masked("║ Volume  interno  del box   = ###.#  Lt   ║", Litres(b.Vb)),
        Masked("║ Frequenza di accordo box   = ##.#   Hz   ║", b.Fb),
        Masked("║ Coefficiente di bontà Qb   = ##          ║", b.Qb),
        Masked("║ Numero radiatori passivi   = #           ║", float(r.Count)),
        Masked("║ Fs  del  radiatore passivo = ###.#  Hz   ║", r.Fs),
        Masked("║ Qms del  radiatore passivo = ##.##       ║", r.Qms),
        Masked("║ Sd  del  radiatore passivo = ####.# cm^2 ║", SquareCm(r.Sd)),
        Masked("║ Xmax del radiatore passivo = ##.##  mm   ║", Fin(1000.0f * r.Xmax)),
        Masked("║ Vas del  radiatore passivo = ####.# Lt   ║", Litres(r.Vas)),
        Masked("║ Mms del  radiatore passivo = ####.# g    ║", Fin(1000.0f * r.Mms)),
        Masked("║ Massa aggiunta ad ognuno   = ####.# g    ║", Fin(1000.0f * b.RadiatorAddedMass)),
        Masked("║ Risonanza con la massa fN  = ###.#  Hz   ║", b.RadiatorFn),
    };
    AddF3(lines, b, maxPower, 42);
    PrintWithRagg(lp, p, 42, lines);
}

void PrintClosed(Printer& lp, const Program& p, bool maxPower) {
    const BoxDesign& b = p.box;
    std::vector<std::string> lines = {
        Masked("║ Volume  interno  del box   = ###.#  Lt  ║", Litres(b.Vb)),
        Masked("║ Frequenza di risonanza Fc  = ###.#  Hz  ║", b.Fc),
    };
    AddF3(lines, b, maxPower, 41);
    PrintWithRagg(lp, p, 41, lines);
}

// The power sweep sets the values at Fl only at the grid point that lies at Fl: an Fl outside
// the grid leaves them at the 0 every response sweep puts there.
bool ValuesAtFl(const BoxDesign& b, bool maxPower) {
    return maxPower && b.PmaxF3 > 0;
}

void PrintSymmetric(Printer& lp, const Program& p, bool maxPower) {
    const BoxDesign& b = p.box;
    std::vector<std::string> lines = {
        Masked("║ Volume interno box reflex  = ###.#  Lt   ║", Litres(b.Vb1)),
        Masked("║ Volume interno box chiuso  = ###.#  Lt   ║", Litres(b.Vab2)),
        Masked("║ Freq. di accordo  Fc=Fb    = ##.#   Hz   ║", b.Fc),
        Masked("║ Area totale dei condotti   = ##.#   cm^2 ║", SquareCm(b.VentArea)),
        Masked("║ Lunghezza di ogni condotto = ##.#   cm   ║", Cm(b.VentLength)),
        Masked("║ Frequenza inferiore   (Fl) = ###.#  Hz   ║", Hz(b.LogFl)),
        Masked("║ Frequenza superiore   (Fh) = ###.#  Hz   ║", Hz(b.LogFh)),
    };
    if (ValuesAtFl(b, maxPower)) {
        lines.push_back(Masked("║ Potenza elett. max ad  Fl  = ###.#  W    ║", b.PmaxF3));
        lines.push_back(Masked("║ Max press. acustica ad Fl  = ###.#  dB   ║", b.SplMaxF3));
    }
    PrintWithRagg(lp, p, 42, lines);
}

}  // namespace

void PrintBoxReport(Program& p) {
    Printer& lp = p.con.printer;
    PrintBoxIdentity(p);
    lp.println("DATI ALLINEAMENTO :");
    lp.print(DoubleStrikeOff);  // the frame top follows on the same printed line
    const bool maxPower = MaxPowerComputed(p.table);
    const std::string& type = p.state.boxTypeText;
    if (type == box_type_text::Reflex)
        PrintReflex(lp, p, maxPower);
    else if (type == box_type_text::Closed)
        PrintClosed(lp, p, maxPower);
    else if (type == box_type_text::Symmetric)
        PrintSymmetric(lp, p, maxPower);
    else if (type == box_type_text::Radiator)
        PrintRadiator(lp, p, maxPower);
}

}  // namespace tvx
