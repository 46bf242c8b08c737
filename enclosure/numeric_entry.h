#pragma once
// The value prompts of the box designs, in the right-hand panel. A typed line starting with
// "+" or "-" steps the field's current value up or down; any other line replaces it. A
// candidate that is not positive keeps the current value, and when there is none the whole
// dialog is abandoned. The value is then echoed in place of the typed line.
#include <string_view>

#include "core/program.h"

namespace tvx {

struct EntryPrompt {
    int row;
    int column;
    std::string_view text;  // printed as it is: no question mark is added
    int echoColumn;
    std::string_view echoMask;
};

// Prints the prompt, reads one line and forms the candidate relative to `current`.
float ReadEntryCandidate(Program& p, const EntryPrompt& prompt, float current);

// Candidate of a relative or absolute entry line.
float EntryCandidate(std::string_view line, float current);

// A candidate that is not accepted: keep `field` when it holds a value (true), else play the
// refusal cue and report the dialog abandoned (false).
bool KeepOrAbandon(Program& p, float field);

// Blanks a typed answer, from `inputColumn` (where the answer began) to `lastColumn` (the end of
// the dialog's area, never past the frame's inner edge), before its row shows the outcome.
void BlankTyped(Program& p, int row, int inputColumn, int lastColumn);

// Blanks the typed answer and writes `value` through `mask` at `echoColumn`: a typed text
// longer than the mask leaves none of its characters beside the value.
void EchoOverTyped(Program& p, int row, int inputColumn, int lastColumn, int echoColumn,
                   std::string_view mask, float value);

// Writes the field's value in place of what was typed after the prompt.
void EchoEntry(Program& p, const EntryPrompt& prompt, float value);

// A value that follows from those typed, shown as a prompt with its echo while the panel waits
// for a key, so that the user sees it before the box is drawn; a value past the mask (shown
// with its "%") stops at the panel's edge.
void ShowFollowingValue(Program& p, const EntryPrompt& shown, float value);

// The whole convention for a field that takes any positive value. False: abandoned.
bool EnterPositiveValue(Program& p, const EntryPrompt& prompt, float& field);

}  // namespace tvx
