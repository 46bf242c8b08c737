#include "enclosure/numeric_entry.h"

#include "platform/checked_math.h"
#include "platform/text.h"

namespace tvx {

float EntryCandidate(std::string_view line, float current) {
    if (!line.empty() && line.front() == '+') return Fin(current + Val(line.substr(1)));
    if (!line.empty() && line.front() == '-') return Fin(current - Val(line.substr(1)));
    return Val(line);
}

float ReadEntryCandidate(Program& p, const EntryPrompt& prompt, float current) {
    p.con.locate(prompt.row, prompt.column);
    return EntryCandidate(p.con.lineInput(prompt.text), current);
}

bool KeepOrAbandon(Program& p, float field) {
    if (field != 0) return true;
    p.con.speaker.cue("L15O0F");
    return false;
}

void EchoEntry(Program& p, const EntryPrompt& prompt, float value) {
    p.con.printAt(prompt.row, prompt.echoColumn, UsingMask(prompt.echoMask, {value}));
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
