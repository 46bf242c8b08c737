// The vent screen: number of ducts, the standard diameters with their lengths, the diameter
// chosen by the user and the vent kept in the box record.
#include <cstdint>

#include "core/frame.h"
#include "enclosure/commit_rules.h"
#include "enclosure/duct_length.h"
#include "enclosure/enclosure.h"
#include "enclosure/numeric_entry.h"
#include "platform/errors/numbered_error.h"
#include "platform/numbers/checked_math.h"
#include "platform/screen/colours.h"
#include "platform/screen/text.h"
#include "platform/sound/cues.h"
#include "simulation/box_limits.h"
#include "simulation/model_inputs.h"

namespace tvx {

namespace {

const std::string_view Dashes76 =
    "----------------------------------------------------------------------------";

void BlankRow(Program& p, int row) {
    p.con.printAt(row, 3, Spaces(76));
}

// The two questions of the screen start in column 3; the typed answers follow them.
constexpr int QuestionColumn = 3;
constexpr std::string_view DuctCountQuestion = "Numero condotti ( default = 1 ) , uguali e cilindrici ?  ";
constexpr std::string_view DiameterQuestion =
    "Inserisci in cm il diametro prescelto (anche non standard)  : ";

int AnswerColumn(std::string_view question) {
    return QuestionColumn + static_cast<int>(TextLength(question));
}

// Ducts from the typed line: nearest integer, nothing or 0 meaning one duct. A negative count
// is refused and asked again.
int AskDuctCount(Program& p) {
    for (;;) {
        p.con.locate(10, QuestionColumn);
        const int n = CInt(Val(p.con.lineInput(DuctCountQuestion)));
        if (n >= 0) return n == 0 ? 1 : n;
        p.con.speaker.cue(cue::Refused);
        BlankRow(p, 10);
    }
}

// Column 79, right of a listed row, marks ducts whose air would pass the duct velocity limit
// at the woofer's Pe: they would chuff.
constexpr int VelocityMarkColumn = 79;

void MarkFastDucts(Program& p, int row, float areaCm2, float volume, float tuning) {
    ModelInputs in = ModelInputsOf(p);
    if (in.box == ModelBox::Reflex) {  // the box being given its vent
        in.Vb = volume;
        in.Fb = tuning;
    }
    float peak = 0;
    try {
        peak = PeakDuctVelocity(in, Div(areaCm2, 10000.0f), p.woofer.Pe);
    } catch (const NumberedError&) {
        return;  // a design not complete enough to move air (no box loss yet, say): no mark
    }
    if (peak <= p.state.ductVelocityLimit) return;
    p.con.setColour(colour::LightRed);
    p.con.printAt(row, VelocityMarkColumn, "!");
    p.con.setColour(colour::White);
}

void ListStandardDiameters(Program& p, int ducts, float volume, float tuning) {
    for (int i = 1; i <= 10; ++i) {
        const float d = Div(StandardDuctDiametersMm[i - 1], 10.0f);
        const float area = DuctArea(ducts, d, p.state.pi);
        const float length = DuctLength(area, ducts, volume, tuning);
        const int row = 13 + i;
        const DuctVerdict verdict = ListedDuctVerdict(length);
        if (verdict == DuctVerdict::Usable) {
            p.con.printAt(
                row, 3,
                UsingMask("##) Diam. std:##.## cm -->Area tot:###.## cm^2  Lunghezza tubo(i):##.## cm",
                          {float(i), d, area, length}));
            MarkFastDucts(p, row, area, volume, tuning);
            p.con.speaker.tone(2000, 1);
            continue;
        }
        p.con.printAt(row, 3, UsingMask("##) Diam. std:##.## cm -->", {float(i), d}));
        p.con.setColour(colour::LightRed);
        p.con.print(verdict == DuctVerdict::TooShort ? "Insufficiente : non  applicabile "
                                                     : "Eccessivo : non applicabile");
        p.con.setColour(colour::White);
        p.con.speaker.tone(200, 1);
    }
}

struct Duct {
    int16_t count = 1;
    float diameter = 0, area = 0, length = 0;
};

// The diameter typed by the user, asked until it gives a usable length; 0 keeps the vent in
// memory.
Duct AskDiameter(Program& p, int ducts, float volume, float tuning) {
    for (;;) {
        p.con.speaker.cue(cue::DialogOpens);
        BlankRow(p, 25);
        p.con.locate(25, QuestionColumn);
        Duct duct;
        duct.count = static_cast<int16_t>(ducts);
        duct.diameter = Val(p.con.lineInput(DiameterQuestion));
        // The outcome written from column 3 may end before a long typed answer does.
        BlankTyped(p, 25, AnswerColumn(DiameterQuestion), LastInnerColumn);
        if (duct.diameter <= 0) {
            p.con.printAt(25, 3,
                          "     E' STATO CONFERMATO IL CONTENUTO DELLA MEMORIA (nessuna variazione)     ");
            return duct;
        }
        duct.area = DuctArea(ducts, duct.diameter, p.state.pi);
        duct.length = DuctLength(duct.area, ducts, volume, tuning);
        p.con.speaker.cue(cue::DialogOpens);
        BlankRow(p, 26);
        const DuctVerdict verdict = TypedDuctVerdict(duct.length);
        if (verdict == DuctVerdict::Usable) {
            p.con.printAt(25, 3,
                          UsingMask("Diametro inserito : ##.## cm   Lunghezza tubo(i) risultante : ##.## cm",
                                    {duct.diameter, duct.length}));
            return duct;
        }
        p.con.setColour(colour::LightRed);
        p.con.printAt(
            25, 3,
            UsingMask(verdict == DuctVerdict::TooLong
                          ? "il diametro condotto(i)  > =  a  ##.## cm  è ECCESSIVO :   ...premi un tasto"
                          : "il diametro condotto(i)  < =  a ##.## cm è INSUFFICIENTE : ...premi un tasto",
                      {duct.diameter}));
        WaitAnyKey(p);
        p.con.setColour(colour::White);
        p.con.speaker.cue(cue::Refused);
    }
}

enum class Answer { Done, Again };

// "Hai finito ?": S keeps the typed duct (a vented box needs one), N starts again.
Answer AskFinished(Program& p, const Duct& duct, int16_t& count, float& areaCm2, float& lengthCm) {
    for (;;) {
        p.con.printAt(27, 31, "Hai finito ?   (S/N) ");
        const std::string key = UpperCase(p.con.waitKey());
        if (key == "S") {
            if (duct.diameter > 0) {
                count = duct.count;
                areaCm2 = duct.area;
                lengthCm = duct.length;
            }
            if (areaCm2 != 0 && lengthCm != 0) return Answer::Done;
            p.con.speaker.cue(cue::Refused);
            BlankRow(p, 25);
            BlankRow(p, 27);
            p.con.setColour(colour::LightRed);
            p.con.printAt(25, 18, "UN " + p.state.boxTypeText + " NON VA GRANCHE' SENZA TUBO(I) !!!");
            p.con.printAt(27, 14, "premi un tasto e ricomincia da capo  (numero condotti)");
            p.con.setColour(colour::White);
            WaitAnyKey(p);
            BlankRow(p, 27);
            return Answer::Again;
        }
        if (key == "N") {
            BlankRow(p, 25);
            BlankRow(p, 27);
            return Answer::Again;
        }
        p.con.speaker.cue(cue::Refused);
    }
}

}  // namespace

void VentCalc(Program& p, float vb, float fb) {
    if (p.state.boxTypeText == box_type_text::Symmetric) {  // the vented chamber
        vb = p.box.Vb1;
        fb = p.box.Fc;
    }
    float areaCm2 = Fin(p.box.VentArea * 10000.0f);
    float lengthCm = Fin(p.box.VentLength * 100.0f);
    int16_t count = p.box.VentDucts;
    for (;;) {
        DrawPageFrame(p);
        p.con.speaker.cue(cue::DialogOpens);
        p.con.printAt(5, 28, "T O R V A L E X   vers. " + p.state.version);
        p.con.printAt(7, 3, "Calcolo dei condotti con  DIAMETRO STANDARD <KORVANDEL> o scelto da utente :");
        const int ducts = AskDuctCount(p);
        EchoOverTyped(p, 10, AnswerColumn(DuctCountQuestion), LastInnerColumn, 56, " :## ", float(ducts));
        p.con.setColour(colour::Cyan);
        p.con.printAt(
            12, 3,
            UsingMask("VALORI in memoria : Volume=###.##lt Fb=###.#Hz Area=###.##cm^2 Lung.=##.##cm",
                      {Fin(vb * 1000.0f), fb, areaCm2, lengthCm}));
        p.con.printAt(13, 3, Dashes76);
        p.con.setColour(colour::White);
        ListStandardDiameters(p, ducts, vb, fb);
        p.con.setColour(colour::Cyan);
        p.con.printAt(24, 3, Dashes76);
        p.con.setColour(colour::White);
        const Duct duct = AskDiameter(p, ducts, vb, fb);
        p.con.speaker.cue(cue::DialogOpens);
        BlankRow(p, 27);
        if (AskFinished(p, duct, count, areaCm2, lengthCm) == Answer::Done) break;
    }
    p.box.VentLength = Div(lengthCm, 100.0f);
    p.box.VentArea = Div(areaCm2, 10000.0f);
    p.box.VentDucts = count;
}

void SizeMissingVents(Program& p) {
    if (VentedWithoutDucts(p)) VentCalc(p, p.box.Vb, p.box.Fb);
}

}  // namespace tvx
