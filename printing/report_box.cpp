// Report 2: the alignment data of the current box, one framed sheet per box type.
#include <vector>

#include "platform/checked_math.h"
#include "platform/text.h"
#include "printing/report.h"

namespace tvx {

namespace {

std::string M(std::string_view mask, float value) { return UsingMask(mask, {value}); }

void PrintFramed(Printer& lp, int width, const std::vector<std::string>& lines) {
    lp.println(FrameTop(width));
    for (const std::string& line : lines) lp.println(line);
    lp.println(FrameBottom(width));
}

float Litres(float m3) { return 1000.0f * m3; }
float SquareCm(float m2) { return 10000.0f * m2; }
float Cm(float m) { return 100.0f * m; }
float Hz(float logF) { return Pow(10.0f, logF); }

void PrintReflex(Printer& lp, const Program& p, bool maxPower) {
    const BoxDesign& b = p.box;
    std::vector<std::string> lines = {
        M("║ Volume  interno  del box   = ###.#  Lt   ║", Litres(b.Vb)),
        M("║ Frequenza di accordo box   = ##.#   Hz   ║", b.Fb),
        M("║ Coefficiente di bontà Qb   = ##          ║", b.Qb),
        M("║ Area totale dei condotti   = ##.#   cm^2 ║", SquareCm(b.VentArea)),
        M("║ Lunghezza di ogni condotto = ##.#   cm   ║", Cm(b.VentLength)),
        M("║ Frequenza  a  -3dB    (F3) = ###.#  Hz   ║", Hz(b.LogF3)),
    };
    if (maxPower) {
        lines.push_back(M("║ Potenza elett. max ad  F3  = ###.#  W    ║", b.PmaxF3));
        lines.push_back(M("║ Max press. acustica ad F3  = ###.#  dB   ║", b.SplMaxF3));
    }
    if (b.B6On == 1) {
        lines.push_back(M("║ Freq. acc. filtro  el.  B6 = ###.#  Hz   ║", b.Faux));
        lines.push_back("║ Fatt.  di merito filtro B6 = 1.930       ║");
    }
    lines.push_back(M("║ Dati ottenuti con Res. agg.= #.#    Ohm  ║", p.woofer.Ragg));
    PrintFramed(lp, 42, lines);
}

void PrintClosed(Printer& lp, const Program& p, bool maxPower) {
    const BoxDesign& b = p.box;
    std::vector<std::string> lines = {
        M("║ Volume  interno  del box   = ###.#  Lt  ║", Litres(b.Vb)),
        M("║ Frequenza di risonanza Fc  = ###.#  Hz  ║", b.Fc),
        M("║ Frequenza  a  -3dB    (F3) = ###.#  Hz  ║", Hz(b.LogF3)),
    };
    if (maxPower) {
        lines.push_back(M("║ Potenza elett. max ad  F3  = ###.#  W   ║", b.PmaxF3));
        lines.push_back(M("║ Max press. acustica ad F3  = ###.#  dB  ║", b.SplMaxF3));
    }
    lines.push_back(M("║ Dati ottenuti con Res. agg.= #.#    Ohm ║", p.woofer.Ragg));
    PrintFramed(lp, 41, lines);
}

void PrintSymmetric(Printer& lp, const Program& p, bool maxPower) {
    const BoxDesign& b = p.box;
    std::vector<std::string> lines = {
        M("║ Volume interno box reflex  = ###.#  Lt   ║", Litres(b.Vb1)),
        M("║ Volume interno box chiuso  = ###.#  Lt   ║", Litres(b.Vab2)),
        M("║ Freq. di accordo  Fc=Fb    = ##.#   Hz   ║", b.Fc),
        M("║ Area totale dei condotti   = ##.#   cm^2 ║", SquareCm(b.VentArea)),
        M("║ Lunghezza di ogni condotto = ##.#   cm   ║", Cm(b.VentLength)),
        M("║ Frequenza inferiore   (Fl) = ###.#  Hz   ║", Hz(b.LogFl)),
        M("║ Frequenza superiore   (Fh) = ###.#  Hz   ║", Hz(b.LogFh)),
    };
    if (maxPower) {
        lines.push_back(M("║ Potenza elett. max ad  Fl  = ###.#  W    ║", b.PmaxF3));
        lines.push_back(M("║ Max press. acustica ad Fl  = ###.#  dB   ║", b.SplMaxF3));
    }
    lines.push_back(M("║ Dati ottenuti con Res. agg.= #.#    Ohm  ║", p.woofer.Ragg));
    PrintFramed(lp, 42, lines);
}

}  // namespace

void PrintBoxReport(Program& p) {
    Printer& lp = p.con.printer;
    PrintBoxIdentity(p);
    lp.println("DATI ALLINEAMENTO :");
    lp.print("\x1bH");   // the frame top follows on the same printed line
    const bool maxPower = MaxPowerComputed(p.table);
    const std::string& type = p.state.boxTypeText;
    if (type == "BOX REFLEX") PrintReflex(lp, p, maxPower);
    else if (type == "BOX CHIUSO") PrintClosed(lp, p, maxPower);
    else if (type == "C. SIMMETRICO") PrintSymmetric(lp, p, maxPower);
}

}  // namespace tvx
