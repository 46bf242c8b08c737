#pragma once
// The window host: shows the page in an SDL window (640x480 scaled by a whole factor, crisp
// pixels, Alt+Enter for full screen), reads the keyboard, plays the speaker through the audio
// device and runs the command shell. Only this host and the headless one
// know how the page reaches the user.
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "platform/screen/console.h"

namespace tvx {

// Thrown out of the program when the user closes the window; main ends the run on it.
struct WindowClosed : std::exception {
    const char* what() const noexcept override { return "window closed"; }
};

struct WindowOptions {
    int scale = 0;  // window size = page size times this; 0: the largest that fits
    bool fullScreen = false;
    bool mute = false;  // no audio device: the speaker stays silent
    bool visualBell = false;  // refusals flash the page even when they are heard
};

// What a message about a display that does not open ends with.
inline constexpr const char* NoDisplayAdvice = "; use --headless, or set DISPLAY";

// The video drivers the window may open on: SDL_VIDEODRIVER's when it is set (the tests' dummy
// driver), else those of the displays the environment names, x11 for DISPLAY and wayland for
// WAYLAND_DISPLAY, so that a run without a display ends at once instead of going on with SDL's
// invisible off-screen driver; "" when there is none.
inline std::string WindowVideoDrivers() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    if (set("SDL_VIDEODRIVER")) return std::getenv("SDL_VIDEODRIVER");
    std::string drivers = set("DISPLAY") ? "x11" : "";
    if (set("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

// The largest whole factor by which the page fits a usable area of that size (at least 1).
int FittingScale(int usableWidth, int usableHeight);

class WindowHost {
public:
    // Opens the window on one of WindowVideoDrivers() (std::runtime_error when none opens)
    // and, if it can, the audio device; without audio the program runs silent.
    explicit WindowHost(const WindowOptions& options = {});
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Makes this window the console's screen, keyboard, speaker and command shell.
    void attach(Console& con);

    void present(const Page& page);
    // Next key as the console expects it; "" when none waits and wait is false.
    std::string key(bool wait);
    // Runs $SHELL (else /bin/sh) in the terminal the program was started from, or in a terminal
    // emulator when it has none, and waits for it to end. False when there is neither.
    bool runShell();
    bool audioOpen() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// The window host is the module torvalex-window.so, loaded on the first window run (see
// platform/modules/backend_module.h), so that a run without a window never maps SDL. Its entry opens
// the window on the console, runs the program in it and returns when the program ends or the
// user closes the window; std::runtime_error when no display works.
constexpr const char* WindowModuleFile = "torvalex-window.so";
constexpr const char* WindowEntrySymbol = "TvxRunInWindow";
using WindowEntry = void (*)(Console& con, const WindowOptions& options, const std::function<void()>& run);

}  // namespace tvx
