// The window host on SDL's dummy video driver: it opens, takes over the console and presents.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <string>

#include <SDL.h>

#include "platform/hosts/window_host.h"
#include "platform/screen/console.h"

namespace tvx {
namespace {

TEST(WindowHost, OpensPresentsAndPollsWithoutKeys) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    WindowHost window;
    Console con;
    window.attach(con);
    con.selectPage();
    con.circle(320, 240, 100, 14);
    con.present();
    window.present(con.page);
    EXPECT_EQ(con.inkey(), "");
    con.keys.push_back("7");  // keys queued in the console come first
    EXPECT_EQ(con.waitKey(), "7");
    con.speaker.tone(800, 1);  // reaches the audio device, or nothing when it has none
    // A page shown while no key is awaited stays on view for the time asked.
    const auto before = std::chrono::steady_clock::now();
    con.show(std::chrono::milliseconds{40});
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds{40});
}

// The arrows give the PC's codes, with Ctrl those of its word-wise pairs, as the graphs read them.
TEST(WindowHost, ArrowsWithAndWithoutCtrlGiveThePcCodes) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    WindowHost window({.scale = 1, .mute = true});
    Console con;
    window.attach(con);
    struct Case {
        SDL_Keycode key;
        Uint16 modifiers;
        int scanCode;
    };
    const Case cases[] = {{SDLK_RIGHT, KMOD_NONE, 77},  {SDLK_LEFT, KMOD_NONE, 75},  {SDLK_RIGHT, KMOD_LCTRL, 116},
                          {SDLK_LEFT, KMOD_RCTRL, 115}, {SDLK_PAGEDOWN, KMOD_NONE, 81}, {SDLK_PAGEUP, KMOD_NONE, 73}};
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = c.key;
        e.key.keysym.mod = c.modifiers;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        EXPECT_EQ(con.waitKey(), ExtendedKey(c.scanCode)) << c.scanCode;
    }
}

TEST(WindowHost, ScaleIsTheLargestWholeFactorThatFits) {
    EXPECT_EQ(FittingScale(1920, 1050), 2);
    EXPECT_EQ(FittingScale(2560, 1400), 2);
    EXPECT_EQ(FittingScale(3840, 2100), 4);
    EXPECT_EQ(FittingScale(1280, 960), 2);
    EXPECT_EQ(FittingScale(1279, 960), 1);
    EXPECT_EQ(FittingScale(600, 400), 1);  // too small a screen still gets the page at 1:1
}

TEST(WindowHost, MutedWindowOpensNoAudioDevice) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    WindowHost window({.scale = 1, .mute = true});
    EXPECT_FALSE(window.audioOpen());
}

// ALSA, asked for a device no configuration names, prints its own errors and fails: the user
// sees one line, and the window goes on with silent cues.
TEST(WindowHost, NoSoundDeviceIsOneLineAndTheWindowGoesOn) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "torvalex_no_such_device", 1);
    testing::internal::CaptureStderr();
    {
        WindowHost window;
        EXPECT_FALSE(window.audioOpen());
        Console con;
        window.attach(con);
        con.selectPage();
        con.speaker.tone(800, 1);
        window.present(con.page);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "torvalex: no sound device, cues are silent\n");
    unsetenv("AUDIODEV");
}

TEST(WindowHost, ShellWithoutAnyTerminalPlaysTheRefusalCue) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    WindowHost window({.scale = 1, .mute = true});
    Console con;
    window.attach(con);
    // Not started from a terminal, and no terminal emulator on the path.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    const int oldStdin = dup(STDIN_FILENO);
    const int devNull = open("/dev/null", O_RDONLY);
    dup2(devNull, STDIN_FILENO);
    setenv("PATH", "/nonexistent", 1);
    con.runShell();
    setenv("PATH", oldPath.c_str(), 1);
    dup2(oldStdin, STDIN_FILENO);
    close(devNull);
    close(oldStdin);
    EXPECT_EQ(con.speaker.log, std::vector<std::string>{"L15O0F"});
}

}  // namespace
}  // namespace tvx
