#pragma once
// The manual entry's form, shared by its field questions (manual_entry_fields.cpp) and its end
// menu (manual_entry.cpp): the places of the data area and the working state of one run (the
// woofer being typed, the tolerance of the cross-checks, the alternative inputs De and BxL,
// whether the user is correcting) with the question and message helpers.
#include <functional>
#include <string>
#include <string_view>

#include "core/frame.h"
#include "core/program.h"
#include "platform/numbers/checked_math.h"
#include "platform/screen/colours.h"
#include "platform/screen/text.h"
#include "platform/sound/cues.h"
#include "transducer/entry_rules.h"
#include "transducer/transducer.h"

namespace tvx::entry {

constexpr int R = 5;  // base row of the data area
constexpr int QuestionRow = 26;

// Answer "Q" to any question: the run ends with "R".
struct EntryAbandoned {};

// Where the flow goes after one field.
enum class Step { Next, Again, BackToFs, BackToQm, BackToInstructions };

struct Place {
    int row, column;
    const char* mask;
    const char* blank;
};

// The data area: where each value is printed, through which mask, and its blank form.
namespace place {
constexpr Place Fs{R, 4, "Fs    = ###.# Hz", "Fs    =       Hz"};
constexpr Place Qm{R, 35, "Qm  = ##.#", "Qm  =     "};
constexpr Place Qe{R, 63, "Qe  = #.##", "Qe  =     "};
constexpr Place Qt{R + 3, 4, "Qt    = #.##", "Qt    =     "};
constexpr Place Mms{R + 3, 35, "Mms = .#### Kg", "Mms =       Kg"};
constexpr Place Sd{R + 3, 63, "Sd  = .#### m^2", "Sd  =       m^2"};
constexpr Place Vas{R + 6, 3, "Vas    = .#### m^3", "Vas    =       m^3"};
constexpr Place Znom{R + 6, 34, "Znom = ##    Ohm", ""};
constexpr Place Xmax{R + 6, 62, "Xmax = .#### m", ""};
constexpr Place Re{R + 9, 4, "Re    = ##.#  Ohm", "Re    =       Ohm"};
constexpr Place Zmax{R + 9, 34, "Zmax = ###.# Ohm", "Zmax =       Ohm"};
constexpr Place Pe{R + 9, 62, " Pe  = ###.# W", ""};
}  // namespace place

constexpr const char* AbandonLine =
    "--------->   Per  ABBANDONARE  la  procedura .....[Q + INVIO]   <---------";

struct Entry {
    Program& p;
    Console& con;
    TransducerParams& w;
    float tolerance;
    StoreRoutine store;
    float De = 0;
    float BxL = 0;
    bool bxlTyped = false;  // BxL is the user's answer, not derived from Qe
    bool correction = false;

    void clearRow(int row) { con.printAt(row, 2, Spaces(78)); }
    void show(const Place& at, float value) { con.printAt(at.row, at.column, UsingMask(at.mask, {value})); }
    void blank(const Place& at) { con.printAt(at.row, at.column, at.blank); }

    Step refuse() {
        con.speaker.cue(cue::Refused);
        return Step::Again;
    }

    // Pattern steps 1-3: cue, current value in light red when correcting, the question.
    std::string askLine(int column, std::string_view prompt, const std::function<void()>& showCurrent) {
        con.speaker.cue(cue::ChoiceDialogOpens);
        if (correction && showCurrent) {
            con.setColour(colour::LightRed);
            showCurrent();
            con.setColour(colour::White);
        }
        clearRow(QuestionRow);
        con.locate(QuestionRow, column);
        std::string answer = con.lineInput(prompt);
        if (UpperCase(answer) == "Q") throw EntryAbandoned{};
        return answer;
    }

    // Pattern steps 1-4 for a number; `at` is the field's place (none for Cms, De, BxL).
    float askNumber(int column, std::string_view prompt, const Place* at, const float* current) {
        std::function<void()> showCurrent;
        if (at) showCurrent = [this, at, current] { show(*at, *current); };
        const float x = Val(askLine(column, prompt, showCurrent));
        clearRow(QuestionRow);
        return x;
    }

    void incoherent() {
        con.setColour(colour::LightRed);
        con.printAt(QuestionRow, 13, "----->  ATTENZIONE PRESENZA DI DATI INCOERENTI !  <-----");
        con.setColour(colour::White);
        con.speaker.cue(cue::Refused);
        WaitAnyKey(p);
        con.printAt(QuestionRow, 11, Spaces(58));
    }

    void warnOnRow24(std::string_view message) {
        con.setColour(colour::LightRed);
        con.printAt(24, 4, message);
        con.setColour(colour::White);
    }

    void restoreAbandonLine() {
        clearRow(24);
        con.printAt(24, 4, AbandonLine);
    }

    Step twoOfThreeQ() {
        con.speaker.cue(cue::Refused);
        warnOnRow24("--------->     E' OBBLIGATORIO DEFINIRE 2 DEI 3 << Q >>  !!     <---------");
        WaitAnyKey(p);
        restoreAbandonLine();
        return Step::BackToQm;
    }

    Step incoherentQ() {
        incoherent();
        w.Qm = w.Qe = w.Qt = 0;
        blank(place::Qm), blank(place::Qe), blank(place::Qt);
        return Step::BackToQm;
    }

    // Vas of a suspension with moving mass m, from the Fs and Sd typed so far.
    float equivalentVolume(float m) { return EquivalentVolume(p.state, w.Fs, w.Sd, m); }

    // BxL that the electrical Q implies.
    float bxlFromQe() { return BxLFromQe(p.state, w); }
};

// A new woofer: every number, De, BxL and the texts emptied, the note too (the woofer before
// may have left one the user never saw); a clean page.
void StartNewWoofer(Entry& e);
// The instructions and the fifteen fields in their order, with the jumps back that the
// cross-checks ask for. Throws EntryAbandoned when a question is answered with "Q".
void AskAllFields(Entry& e);

}  // namespace tvx::entry
