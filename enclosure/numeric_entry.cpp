#include "enclosure/numeric_entry.h"

#include <algorithm>

#include "core/frame.h"
#include "platform/numbers/checked_math.h"
#include "platform/screen/text.h"
#include "platform/sound/cues.h"

namespace tvx {

float EntryCandidate(std::string_view line, float current) {
    if (!line.empty() && line.front() == '+') return Fin(current + Val(line.substr(1)));
    if (!line.empty() && line.front() == '-') return Fin(current - Val(line.substr(1)));
    return Val(line);
}

float ReadEntryCandidate(Program& p, const EntryPrompt& prompt, float current) {
    p.con.locate(prompt.row, prompt.column);
    return EntryCandidate(p.con.lineInput(prompt.text, PanelLastInnerColumn(p)), current);
}

bool KeepOrAbandon(Program& p, float field) {
    if (field != 0) return true;
    p.con.speaker.cue(cue::Refused);
    return false;
}

void BlankTyped(Program& p, int row, int inputColumn, int lastColumn) {
    lastColumn = std::min(lastColumn, LastInnerColumn);
    if (inputColumn <= lastColumn)
        p.con.printAt(row, inputColumn, Spaces(static_cast<std::size_t>(lastColumn - inputColumn + 1)));
}

void EchoOverTyped(Program& p, int row, int inputColumn, int lastColumn, int echoColumn,
                   std::string_view mask, float value) {
    BlankTyped(p, row, inputColumn, lastColumn);
    p.con.printAt(row, echoColumn, UsingMask(mask, {value}));
}

void EchoEntry(Program& p, const EntryPrompt& prompt, float value) {
    const int inputColumn = prompt.column + static_cast<int>(TextLength(prompt.text));
    EchoOverTyped(p, prompt.row, inputColumn, PanelLastInnerColumn(p), prompt.echoColumn, prompt.echoMask,
                  value);
}

void ShowFollowingValue(Program& p, const EntryPrompt& shown, float value) {
    p.con.printAt(shown.row, shown.column, shown.text);
    const std::string text = UsingMask(shown.echoMask, {value});
    p.con.printAt(shown.row, shown.echoColumn,
                  Left(text, static_cast<std::size_t>(PanelLastInnerColumn(p) - shown.echoColumn + 1)));
}

bool EnterPositiveValue(Program& p, const EntryPrompt& prompt, float& field) {
    const float candidate = ReadEntryCandidate(p, prompt, field);
    if (candidate > 0) {
        field = candidate;
    } else if (!KeepOrAbandon(p, field)) {
        return false;
    }
    EchoEntry(p, prompt, field);
    return true;
}

}  // namespace tvx
