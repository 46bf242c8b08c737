// The entry of the window module: the program runs inside a window host of its own.
#include "platform/hosts/window_host.h"

#include <type_traits>

extern "C" void TvxRunInWindow(tvx::Console& con, const tvx::WindowOptions& options,
                               const std::function<void()>& run) {
    const tvx::Host before = con.host;
    const tvx::SpeakerSink silent = con.speaker.sink;
    const bool visualBellBefore = con.visualBell;
    {
        tvx::WindowHost window(options);
        window.attach(con);
        // A refusal that cannot be heard is seen.
        con.visualBell = options.visualBell || !window.audioOpen();
        try {
            run();
        } catch (const tvx::WindowClosed&) {
        }
    }
    // The console outlives the window: it no longer points into it.
    con.host = before;
    con.speaker.sink = silent;
    con.visualBell = visualBellBefore;
}

// The entry keeps the type main expects of it.
static_assert(std::is_same_v<decltype(&TvxRunInWindow), tvx::WindowEntry>);
