#pragma once
// Runs the program without a screen: keys come from a key script, and when the run ends (the
// quit path, or a wait for a key after the script is used up) the page is written as a PNG, the
// text grid as a text dump, the cues and tones as a sound log and the speaker's notes as a WAV
// file, each when a path is given.
#include <functional>
#include <string>
#include <string_view>

#include "platform/screen/console.h"

namespace tvx {

struct HeadlessOutputs {
    std::string pngPath;  // "" = not written
    std::string gridPath;
    std::string soundLogPath;  // one line per cue or tone: "play L15O0F", "tone 1000 2"
    std::string wavPath;
};

struct HeadlessResult {
    bool keysExhausted = false;  // the run stopped waiting for a key past the script's end
};

// What the run executes on the console: the whole program, or any procedure in tests.
using ProgramRun = std::function<void()>;

// Queues the key script (Console::queueKeys syntax) on the console and runs. The outputs are
// written however the run ends; an exception other than the script's end is passed on after
// writing them.
HeadlessResult RunHeadless(Console& con, std::string_view keyScript, const HeadlessOutputs& outputs,
                           const ProgramRun& run);

}  // namespace tvx
