#include "platform/hosts/window_host.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "platform/hosts/square_wave.h"
#include "platform/screen/png_writer.h"

extern char** environ;

namespace tvx {

namespace {

constexpr Uint32 PollPresentMs = 30;  // a polling program still shows its page this often
constexpr int IdlePollsBeforeNap = 50;  // then each empty poll sleeps a millisecond

// Holds the process's standard error on /dev/null while it lives: the sound libraries SDL tries
// (ALSA above all) print their own lines when no device opens, and the user gets one line.
class QuietStderr {
public:
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && devNull >= 0) dup2(devNull, STDERR_FILENO);
        if (devNull >= 0) close(devNull);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

// Keys that give no text: the control keys and the extended (character 0 + scan code) keys;
// Ctrl with Left or Right gives the PC's own codes of those pairs.
std::string KeyDownText(SDL_Keycode key, Uint16 modifiers) {
    const bool ctrl = modifiers & KMOD_CTRL;
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "\r";
    case SDLK_ESCAPE: return "\x1b";
    case SDLK_BACKSPACE: return "\x08";
    case SDLK_TAB: return "\t";
    case SDLK_UP: return ExtendedKey(72);
    case SDLK_DOWN: return ExtendedKey(80);
    case SDLK_LEFT: return ExtendedKey(ctrl ? 115 : 75);
    case SDLK_RIGHT: return ExtendedKey(ctrl ? 116 : 77);
    case SDLK_HOME: return ExtendedKey(71);
    case SDLK_END: return ExtendedKey(79);
    case SDLK_PAGEUP: return ExtendedKey(73);
    case SDLK_PAGEDOWN: return ExtendedKey(81);
    case SDLK_INSERT: return ExtendedKey(82);
    case SDLK_DELETE: return ExtendedKey(83);
    case SDLK_F11: return ExtendedKey(133);
    case SDLK_F12: return ExtendedKey(134);
    default:
        if (key >= SDLK_F1 && key <= SDLK_F10) return ExtendedKey(59 + int(key - SDLK_F1));
        return "";
    }
}

// One key per UTF-8 character of a text input event.
void QueueCharacters(std::deque<std::string>& keys, const char* utf8) {
    for (const char* c = utf8; *c;) {
        const char* next = c + 1;
        while ((static_cast<unsigned char>(*next) & 0xC0) == 0x80) ++next;
        keys.emplace_back(c, next);
        c = next;
    }
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::filesystem::path candidate =
            std::filesystem::path(dirs.substr(start, end - start)) / program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// The page at the largest whole scale that fits the surface, centred; the margins are left as
// they are.
void DrawScaledPage(const Page& page, SDL_Surface& surface) {
    const int scale = FittingScale(surface.w, surface.h);
    const int left = std::max(0, (surface.w - PageWidth * scale) / 2);
    const int top = std::max(0, (surface.h - PageHeight * scale) / 2);
    const int width = std::min(PageWidth * scale, surface.w - left);
    const int height = std::min(PageHeight * scale, surface.h - top);
    // One row at the surface's scale in 32-bit pixels, converted when the surface is not 32-bit.
    const bool direct = surface.format->BytesPerPixel == 4;
    const SDL_PixelFormat* rowFormat = direct ? surface.format : SDL_AllocFormat(SDL_PIXELFORMAT_RGB888);
    std::array<uint32_t, 16> colours;
    for (int i = 0; i < 16; ++i) {
        const Rgb63 c = page.palette[i];
        colours[i] = SDL_MapRGB(rowFormat, Intensity255(c.r), Intensity255(c.g), Intensity255(c.b));
    }
    std::vector<uint32_t> row(std::size_t(PageWidth) * scale);
    const int bytesPerPixel = surface.format->BytesPerPixel;
    SDL_LockSurface(&surface);
    auto* pixels = static_cast<uint8_t*>(surface.pixels);
    for (int y = 0; y < height; ++y) {
        uint8_t* target =
            pixels + std::ptrdiff_t(top + y) * surface.pitch + std::ptrdiff_t(left) * bytesPerPixel;
        if (y % scale != 0) {  // the same page row again
            std::memcpy(target, target - surface.pitch, std::size_t(width) * bytesPerPixel);
            continue;
        }
        const uint8_t* from = &page.pixels[std::size_t(y / scale) * PageWidth];
        for (int x = 0, i = 0; x < PageWidth; ++x)
            for (int k = 0; k < scale; ++k) row[i++] = colours[from[x] & 15];
        if (direct)
            std::memcpy(target, row.data(), std::size_t(width) * 4);
        else
            SDL_ConvertPixels(width, 1, SDL_PIXELFORMAT_RGB888, row.data(), width * 4, surface.format->format,
                              target, surface.pitch);
    }
    SDL_UnlockSurface(&surface);
    if (!direct) SDL_FreeFormat(const_cast<SDL_PixelFormat*>(rowFormat));
}

}  // namespace

int FittingScale(int usableWidth, int usableHeight) {
    return std::max(1, std::min(usableWidth / PageWidth, usableHeight / PageHeight));
}

struct WindowHost::Impl {
    bool videoStarted = false, audioStarted = false;
    SDL_Window* window = nullptr;
    SDL_Surface* drawnSurface = nullptr;  // the window surface last drawn on; a new one is cleared first
    SDL_AudioDeviceID audio = 0;
    SquareWave wave;  // filled by the program, drained by the audio thread
    std::deque<std::string> keys;
    const Page* page = nullptr;  // the attached console's page
    Uint32 lastPresentMs = 0;
    int idlePolls = 0;
    bool closed = false;

    ~Impl() {
        if (audio) SDL_CloseAudioDevice(audio);
        if (window) SDL_DestroyWindow(window);
        if (audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    static void AudioCallback(void* self, Uint8* stream, int bytes) {
        static_cast<Impl*>(self)->wave.render(reinterpret_cast<int16_t*>(stream), bytes / 2);
    }

    // Without a sound device the program goes on with silent cues, after one line saying so.
    void openAudio() {
        {
            QuietStderr quiet;
            audioStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
            if (audioStarted) {
                SDL_AudioSpec want{};
                want.freq = SquareWave::SampleRate;
                want.format = AUDIO_S16SYS;
                want.channels = 1;
                want.samples = 512;
                want.callback = AudioCallback;
                want.userdata = this;
                audio = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
            }
        }
        if (audio == 0) {
            std::cerr << "torvalex: no sound device, cues are silent\n";
            return;
        }
        SDL_PauseAudioDevice(audio, 0);
    }

    void play(const std::vector<Note>& notes) {
        if (audio == 0) return;
        SDL_LockAudioDevice(audio);
        wave.add(notes);
        SDL_UnlockAudioDevice(audio);
    }

    void toggleFullScreen() {
        const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT: closed = true; break;
        case SDL_KEYDOWN:
            if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                (e.key.keysym.mod & KMOD_ALT)) {
                if (!e.key.repeat) toggleFullScreen();
            } else if (std::string k = KeyDownText(e.key.keysym.sym, e.key.keysym.mod); !k.empty()) {
                keys.push_back(k);
            }
            break;
        case SDL_TEXTINPUT: QueueCharacters(keys, e.text.text); break;
        case SDL_WINDOWEVENT:
            // A new size gives the window a new image, whose margins are not yet cleared (it
            // may even lie at the old one's address).
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) drawnSurface = nullptr;
            if (page &&
                (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                present(*page);
            break;
        default: break;
        }
    }

    void pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        if (closed) throw WindowClosed{};
        expireNotice();
    }

    // A notice shows in the title for a few seconds, then the title is the program's again.
    static constexpr Uint32 NoticeMs = 4000;
    Uint32 noticeUntilMs = 0;
    void notice(const std::string& text) {
        SDL_SetWindowTitle(window, ("TORVALEX - " + text).c_str());
        noticeUntilMs = SDL_GetTicks() + NoticeMs;
    }
    void expireNotice() {
        if (!noticeUntilMs || SDL_GetTicks() < noticeUntilMs) return;
        SDL_SetWindowTitle(window, "TORVALEX");
        noticeUntilMs = 0;
    }

    // Shows the page at once and keeps it on view for holdMs; keys typed meanwhile are kept.
    void show(const Page& shown, int holdMs) {
        pump();
        present(shown);
        using Clock = std::chrono::steady_clock;
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(holdMs);
        for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now).count();
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, int(std::min<long long>(left, 10)))) handle(e);
            if (closed) throw WindowClosed{};
        }
    }

    void present(const Page& shown) {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface) return;
        if (surface != drawnSurface) {
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));  // the margins
            drawnSurface = surface;
        }
        DrawScaledPage(shown, *surface);
        SDL_UpdateWindowSurface(window);
        lastPresentMs = SDL_GetTicks();
    }

    std::string nextKey(bool wait) {
        pump();
        if (!wait && keys.empty()) {
            if (++idlePolls > IdlePollsBeforeNap) SDL_Delay(1);
            return "";
        }
        idlePolls = 0;
        if (keys.empty() && page) present(*page);
        while (keys.empty()) {
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, 100)) handle(e);
            if (closed) throw WindowClosed{};
            expireNotice();
        }
        std::string k = keys.front();
        keys.pop_front();
        return k;
    }
};

WindowHost::WindowHost(const WindowOptions& options) : impl_(std::make_unique<Impl>()) {
    Impl& w = *impl_;
    const std::string drivers = WindowVideoDrivers();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    if (drivers.empty() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot open the window: ") +
                                 (drivers.empty() ? "no display" : SDL_GetError()) + NoDisplayAdvice);
    w.videoStarted = true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    int scale = options.scale;
    if (scale <= 0) {
        SDL_Rect usable{0, 0, PageWidth, PageHeight};
        SDL_GetDisplayUsableBounds(0, &usable);
        scale = FittingScale(usable.w, usable.h);
    }
    w.window = SDL_CreateWindow(
        "TORVALEX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, PageWidth * scale, PageHeight * scale,
        SDL_WINDOW_RESIZABLE | (options.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    // A 640x480 page of 16 colours needs no renderer and no GL: the page is drawn, scaled,
    // straight into the window's own image (shared memory on X11). Measured against SDL's
    // renderers (bench/window_measure.sh) it starts in a third of the time and a fifth of the
    // memory of a GL stack (Mesa's llvmpipe where no GPU is present), runs one thread instead
    // of 32, shows a key sooner than the software renderer and presents a full 1920x1080
    // screen well within a 60 Hz frame. Without the hint SDL would open a GL context only to
    // look at the driver's vendor, and might put a GL texture behind the window's image.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!w.window || !SDL_GetWindowSurface(w.window))
        throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    SDL_StartTextInput();
    if (!options.mute) w.openAudio();
}

WindowHost::~WindowHost() = default;

void WindowHost::attach(Console& con) {
    impl_->page = &con.page;
    con.host.context = this;
    // The console hands over its page on every key poll: a polling program is shown every
    // PollPresentMs, and a wait for a key always shows the page first (in key()).
    con.host.present = [](void* self, const Page& page) {
        Impl& w = *static_cast<WindowHost*>(self)->impl_;
        w.pump();
        if (SDL_GetTicks() - w.lastPresentMs >= PollPresentMs) w.present(page);
    };
    con.host.key = [](void* self, bool wait) { return static_cast<WindowHost*>(self)->key(wait); };
    con.host.shell = [](void* self) { return static_cast<WindowHost*>(self)->runShell(); };
    con.host.show = [](void* self, const Page& page, int holdMs) {
        static_cast<WindowHost*>(self)->impl_->show(page, holdMs);
    };
    con.host.notice = [](void* self, const std::string& text) {
        static_cast<WindowHost*>(self)->impl_->notice(text);
    };
    con.speaker.sink.context = impl_.get();
    con.speaker.sink.play = [](void* impl, const std::vector<Note>& notes) {
        static_cast<Impl*>(impl)->play(notes);
    };
}

void WindowHost::present(const Page& page) {
    impl_->pump();
    impl_->present(page);
}

std::string WindowHost::key(bool wait) {
    return impl_->nextKey(wait);
}

bool WindowHost::audioOpen() const {
    return impl_->audio != 0;
}

// The user's shell runs in the terminal the program was started from; started from a desktop
// without one, it gets a terminal window of its own. The window stays drawn meanwhile.
bool WindowHost::runShell() {
    const char* shellEnv = std::getenv("SHELL");
    std::string shell = shellEnv && *shellEnv ? shellEnv : "/bin/sh";
    std::vector<std::string> command{shell};
    if (!isatty(STDIN_FILENO)) {
        std::string terminal;
        for (const char* candidate : {"x-terminal-emulator", "xterm"})
            if (OnPath(candidate)) {
                terminal = candidate;
                break;
            }
        if (terminal.empty()) return false;
        command = {terminal, "-e", shell};
    }
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    // As system() does: the interrupt keys typed in the shared terminal are the shell's, so the
    // program ignores them while it waits, and the shell gets them back.
    struct sigaction ignore {
    }, oldInt{}, oldQuit{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, &attributes, argv.data(), environ) == 0) {
        int status = 0;
        while (true) {
            const pid_t done = waitpid(child, &status, WNOHANG);
            if (done == child || (done < 0 && errno != EINTR)) break;
            SDL_PumpEvents();
            SDL_Delay(20);
        }
    }
    posix_spawnattr_destroy(&attributes);
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    // Keys typed for the shell are not the program's.
    impl_->keys.clear();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    return true;
}

}  // namespace tvx
