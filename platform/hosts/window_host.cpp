#include "platform/hosts/window_host.h"

#include <SDL.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "platform/hosts/square_wave.h"
#include "platform/png_writer.h"

extern char** environ;

namespace tvx {

namespace {

constexpr Uint32 PollPresentMs = 30;   // a polling program still shows its page this often
constexpr int IdlePollsBeforeNap = 50; // then each empty poll sleeps a millisecond
const char* const NoShellCue = "L15O0F";  // the refusal cue: no shell can be started

std::string Extended(int scanCode) { return std::string(1, '\0') + char(scanCode); }

// Keys that give no text: the control keys and the extended (character 0 + scan code) keys.
std::string KeyDownText(SDL_Keycode key) {
    switch (key) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return "\r";
    case SDLK_ESCAPE: return "\x1b";
    case SDLK_BACKSPACE: return "\x08";
    case SDLK_TAB: return "\t";
    case SDLK_UP: return Extended(72);
    case SDLK_DOWN: return Extended(80);
    case SDLK_LEFT: return Extended(75);
    case SDLK_RIGHT: return Extended(77);
    case SDLK_HOME: return Extended(71);
    case SDLK_END: return Extended(79);
    case SDLK_PAGEUP: return Extended(73);
    case SDLK_PAGEDOWN: return Extended(81);
    case SDLK_INSERT: return Extended(82);
    case SDLK_DELETE: return Extended(83);
    case SDLK_F11: return Extended(133);
    case SDLK_F12: return Extended(134);
    default:
        if (key >= SDLK_F1 && key <= SDLK_F10) return Extended(59 + int(key - SDLK_F1));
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
        const std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

int FittingScale(int usableWidth, int usableHeight) {
    return std::max(1, std::min(usableWidth / PageWidth, usableHeight / PageHeight));
}

struct WindowHost::Impl {
    bool videoStarted = false, audioStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_AudioDeviceID audio = 0;
    SquareWave wave;                 // filled by the program, drained by the audio thread
    std::deque<std::string> keys;
    const Page* page = nullptr;      // the attached console's page
    Speaker* speaker = nullptr;      // the attached console's speaker
    Uint32 lastPresentMs = 0;
    int idlePolls = 0;
    bool closed = false;
    std::vector<uint32_t> argb = std::vector<uint32_t>(PageWidth * PageHeight);

    ~Impl() {
        if (audio) SDL_CloseAudioDevice(audio);
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    static void AudioCallback(void* self, Uint8* stream, int bytes) {
        static_cast<Impl*>(self)->wave.render(reinterpret_cast<int16_t*>(stream), bytes / 2);
    }

    void openAudio() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::cerr << "torvalex: no sound (" << SDL_GetError() << ")\n";
            return;
        }
        audioStarted = true;
        SDL_AudioSpec want{};
        want.freq = SquareWave::SampleRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = AudioCallback;
        want.userdata = this;
        audio = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (audio == 0) {
            std::cerr << "torvalex: no sound (" << SDL_GetError() << ")\n";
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
        case SDL_QUIT:
            closed = true;
            break;
        case SDL_KEYDOWN:
            if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                (e.key.keysym.mod & KMOD_ALT)) {
                if (!e.key.repeat) toggleFullScreen();
            } else if (std::string k = KeyDownText(e.key.keysym.sym); !k.empty()) {
                keys.push_back(k);
            }
            break;
        case SDL_TEXTINPUT:
            QueueCharacters(keys, e.text.text);
            break;
        case SDL_WINDOWEVENT:
            if (page && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                         e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                present(*page);
            break;
        default:
            break;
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

    void present(const Page& shown) {
        std::array<uint32_t, 16> colours;
        for (int i = 0; i < 16; ++i) {
            const Rgb63 c = shown.palette[i];
            colours[i] = 0xFF000000u | uint32_t(Intensity255(c.r)) << 16 | uint32_t(Intensity255(c.g)) << 8 |
                         Intensity255(c.b);
        }
        for (std::size_t i = 0; i < argb.size(); ++i) argb[i] = colours[shown.pixels[i] & 15];
        SDL_UpdateTexture(texture, nullptr, argb.data(), PageWidth * 4);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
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
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    w.videoStarted = true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    int scale = options.scale;
    if (scale <= 0) {
        SDL_Rect usable{0, 0, PageWidth, PageHeight};
        SDL_GetDisplayUsableBounds(0, &usable);
        scale = FittingScale(usable.w, usable.h);
    }
    w.window = SDL_CreateWindow("TORVALEX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, PageWidth * scale,
                                PageHeight * scale,
                                SDL_WINDOW_RESIZABLE | (options.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (w.window) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED);
    if (w.window && !w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (w.renderer)
        w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      PageWidth, PageHeight);
    if (!w.texture) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    SDL_RenderSetLogicalSize(w.renderer, PageWidth, PageHeight);
    SDL_RenderSetIntegerScale(w.renderer, SDL_TRUE);
    SDL_StartTextInput();
    if (!options.mute) w.openAudio();
}

WindowHost::~WindowHost() = default;

void WindowHost::attach(Console& con) {
    impl_->page = &con.page;
    impl_->speaker = &con.speaker;
    con.host.context = this;
    // The console hands over its page on every key poll: a polling program is shown every
    // PollPresentMs, and a wait for a key always shows the page first (in key()).
    con.host.present = [](void* self, const Page& page) {
        Impl& w = *static_cast<WindowHost*>(self)->impl_;
        w.pump();
        if (SDL_GetTicks() - w.lastPresentMs >= PollPresentMs) w.present(page);
    };
    con.host.key = [](void* self, bool wait) { return static_cast<WindowHost*>(self)->key(wait); };
    con.host.shell = [](void* self) { static_cast<WindowHost*>(self)->runShell(); };
    con.host.notice = [](void* self, const std::string& text) { static_cast<WindowHost*>(self)->impl_->notice(text); };
    con.speaker.sink.context = impl_.get();
    con.speaker.sink.play = [](void* impl, const std::vector<Note>& notes) { static_cast<Impl*>(impl)->play(notes); };
}

void WindowHost::present(const Page& page) {
    impl_->pump();
    impl_->present(page);
}

std::string WindowHost::key(bool wait) { return impl_->nextKey(wait); }

bool WindowHost::audioOpen() const { return impl_->audio != 0; }

// The user's shell runs in the terminal the program was started from; started from a desktop
// without one, it gets a terminal window of its own. The window stays drawn meanwhile.
void WindowHost::runShell() {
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
        if (terminal.empty()) {
            // No terminal to give the shell: the user hears the refusal instead of nothing.
            if (impl_->speaker) impl_->speaker->cue(NoShellCue);
            return;
        }
        command = {terminal, "-e", shell};
    }
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    // As system() does: the interrupt keys typed in the shared terminal are the shell's, so the
    // program ignores them while it waits, and the shell gets them back.
    struct sigaction ignore{}, oldInt{}, oldQuit{};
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
}

}  // namespace tvx
