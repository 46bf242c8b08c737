#pragma once
// The value prompts of the box designs. A typed line starting with "+" or "-" steps the
// field's current value up or down; any other line replaces it. A candidate that is not
// positive keeps the current value, and when there is none the whole dialog is abandoned.
#include <string_view>

#include "shell/program.h"

namespace tvx {

struct EntryPrompt {
    int row;
    int column;
    std::string_view text;   // printed as it is: no question mark is added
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

// Writes the field's value over what was typed.
void EchoEntry(Program& p, const EntryPrompt& prompt, float value);

// The whole convention for a field that takes any positive value. False: abandoned.
bool EnterPositiveValue(Program& p, const EntryPrompt& prompt, float& field);

}  // namespace tvx
