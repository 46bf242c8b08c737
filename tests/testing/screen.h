#pragma once
// Readers of the headless console: a stretch of one screen row, the whole screen, the sounds.
#include <algorithm>
#include <string>

#include "platform/text.h"
#include "shell/program.h"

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

}  // namespace tvx::testing
