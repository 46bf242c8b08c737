// Output to a command: the print command is started without a shell and waited for with a
// time limit, its output drained all the while (a command blocked on a full pipe would never
// end) and only the start of it kept, so that a chatty command cannot flood the terminal.
#include "platform/printer/print_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>

#include "platform/errors/numbered_error.h"

namespace tvx {

namespace {

using Clock = std::chrono::steady_clock;

// Output the user sees on the terminal: line ends and tabs kept, other control bytes (a
// terminal's escape sequences among them) shown as '?'.
std::string Printable(const std::string& bytes) {
    std::string shown = bytes;
    for (char& c : shown)
        if ((static_cast<unsigned char>(c) < 32 && c != '\n' && c != '\t') || c == 127) c = '?';
    if (!shown.empty() && shown.back() != '\n') shown += '\n';
    return shown;
}

// The running command: its process (leader of its own group) and the read end of its output.
class CommandProcess {
public:
    explicit CommandProcess(std::vector<std::string> words) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) RaiseError(err::PrinterFault);
        output_ = ends[0];
        ::fcntl(output_, F_SETFL, O_NONBLOCK);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none, defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes,
                                 POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        startError_ = ::posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        if (startError_) pid_ = 0;
    }
    ~CommandProcess() {
        stop();
        ::close(output_);
    }
    CommandProcess(const CommandProcess&) = delete;
    CommandProcess& operator=(const CommandProcess&) = delete;

    int startError() const { return startError_; }

    // Reads what the command wrote so far, keeping its start.
    void drain() {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(output_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n == 0) outputOpen_ = false;
            if (n <= 0) return;  // all read, or nothing waiting now
            std::size_t keep = 0;
            while (keep < static_cast<std::size_t>(n) && kept.size() + keep < PrintCommandCaptureBytes &&
                   keptLines_ < PrintCommandCaptureLines)
                if (buffer[keep++] == '\n') ++keptLines_;
            kept.append(buffer, keep);
            dropped += static_cast<std::size_t>(n) - keep;
        }
    }

    // The command's wait status once it has ended, waiting at most `step` for it or its output.
    std::optional<int> wait(std::chrono::milliseconds step) {
        if (const std::optional<int> status = reap()) return status;
        pollfd ready{output_, POLLIN, 0};
        ::poll(&ready, outputOpen_ ? 1 : 0, static_cast<int>(step.count()));
        drain();
        return reap();
    }

    // Ends the command and whatever it started in its group: asked first, then forced.
    void stop() {
        if (!pid_) return;
        ::kill(-pid_, SIGTERM);
        const Clock::time_point forceAt = Clock::now() + std::chrono::seconds(1);
        while (!reap() && Clock::now() < forceAt) ::usleep(10'000);
        if (pid_) {
            ::kill(-pid_, SIGKILL);
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            pid_ = 0;
        }
    }

    std::string kept;  // the start of the command's output
    std::size_t dropped = 0;  // bytes of output past it

private:
    pid_t pid_ = 0;
    int output_ = -1;
    bool outputOpen_ = true;
    int keptLines_ = 0;
    int startError_ = 0;

    std::optional<int> reap() {
        if (!pid_) return std::nullopt;
        int status = 0;
        pid_t done;
        while ((done = ::waitpid(pid_, &status, WNOHANG)) < 0 && errno == EINTR) {
        }
        if (done != pid_) return std::nullopt;
        pid_ = 0;
        return status;
    }
};

}  // namespace

void RunPrintCommand(const std::vector<std::string>& command, const std::filesystem::path& file,
                     const WhileWaiting& meanwhile) {
    std::vector<std::string> words = command;
    words.push_back(file.string());
    CommandProcess process(words);
    if (process.startError()) {
        std::cerr << "torvalex: cannot start the print command " << command[0] << "\n";
        RaiseError(err::DeviceUnavailable);
    }
    const std::chrono::milliseconds limit = PrinterTimeout();
    const Clock::time_point deadline = Clock::now() + limit;
    std::optional<int> status;
    while (!(status = process.wait(PrinterWaitStep)) && Clock::now() < deadline)
        if (meanwhile) meanwhile();
    if (!status) process.stop();
    process.drain();
    std::cerr << Printable(process.kept);
    if (process.dropped)
        std::cerr << "torvalex: the print command " << command[0] << " wrote " << process.dropped
                  << " bytes more, not shown\n";
    if (!status) {
        std::cerr << "torvalex: the print command " << command[0] << " did not end within "
                  << limit.count() / 1000.0 << " seconds for " << file.string() << " and was stopped; "
                  << PrinterTimeoutVariable << " sets the limit\n";
        RaiseError(err::PrinterTimeout);
    }
    if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
        std::cerr << "torvalex: the print command " << command[0] << " failed for " << file.string() << "\n";
        RaiseError(err::PrinterFault);
    }
}

}  // namespace tvx
