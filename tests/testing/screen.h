#pragma once
// Readers of the headless console: a stretch of one screen row, the whole screen, the sounds,
// the print jobs.
#include <algorithm>
#include <string>

#include "platform/text.h"
#include "shell/core/program.h"

namespace tvx::testing {

// Text of `length` characters from `column` of `row`.
inline std::string TextAt(const Program& p, int row, int column, std::size_t length) {
    return Mid(p.con.page.rowText(row), column, length);
}

inline bool ScreenShows(const Program& p, const std::string& text) {
    return p.con.page.gridText().find(text) != std::string::npos;
}

// How often the speaker played `cue` (a tune such as "L15O0F" or a tone such as "tone 800 4").
inline int CueCount(const Program& p, const std::string& cue) {
    return static_cast<int>(std::count(p.con.speaker.log.begin(), p.con.speaker.log.end(), cue));
}

// Counts in `jobs` the print jobs the program ends from now on.
inline void CountPrintJobs(Program& p, int& jobs) {
    p.con.printer.sink.context = &jobs;
    p.con.printer.sink.endJob = [](void* context) { ++*static_cast<int*>(context); };
}

}  // namespace tvx::testing
