// The registry of the run's temporaries and the signal handlers that remove them.
#include "platform/files/temporary_files.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>
#include <string>

namespace tvx {

namespace fs = std::filesystem;

namespace {

// A fixed table, so that the signal handler reads it without allocating or locking: a slot is
// taken when its owner is set (after its path) and freed when the owner is cleared.
struct Slot {
    std::atomic<pid_t> owner{0};
    char path[PATH_MAX]{};
};
constexpr int SlotCount = 64;
// Zero before the program runs, in pages that stay untouched until a temporary is made: a
// start that writes nothing never pays for the table.
constinit Slot slots[SlotCount];
std::mutex slotsGuard;

constexpr int EndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void RemoveTemporariesAndEnd(int signal) {
    const pid_t self = ::getpid();
    for (Slot& slot : slots)
        if (slot.owner.load(std::memory_order_acquire) == self) ::unlink(slot.path);
    // The signal is blocked while its handler runs: raised again, it ends the run on return.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    ::sigaction(signal, &standard, nullptr);
    ::raise(signal);
}

// Only where the signal would end the run anyway: a signal ignored (nohup) or handled by
// someone else stays so.
void InstallHandlersOnce() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        for (int signal : EndingSignals) {
            struct sigaction current {};
            if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
            struct sigaction handler {};
            handler.sa_handler = RemoveTemporariesAndEnd;
            sigemptyset(&handler.sa_mask);
            for (int other : EndingSignals) sigaddset(&handler.sa_mask, other);
            ::sigaction(signal, &handler, nullptr);
        }
    });
}

// While the temporary is made and entered, the ending signals wait: none finds it on the
// drive but not in the table.
struct EndingSignalsHeld {
    sigset_t before;
    EndingSignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : EndingSignals) sigaddset(&held, signal);
        ::pthread_sigmask(SIG_BLOCK, &held, &before);
    }
    ~EndingSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &before, nullptr); }
};

bool Register(const std::string& path) {
    if (path.size() >= PATH_MAX) return false;
    std::lock_guard lock(slotsGuard);
    for (Slot& slot : slots) {
        if (slot.owner.load(std::memory_order_relaxed) != 0) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.owner.store(::getpid(), std::memory_order_release);
        return true;
    }
    return false;
}

// The writer's process id in a temporary's name of this host, or 0 when the name is not one of
// ours or another host's.
pid_t WriterOf(std::string_view name, std::string_view host) {
    for (std::string_view prefix : {WriteAsidePrefix, PrintoutPrefix}) {
        if (!name.starts_with('.') || name.substr(1, prefix.size()) != prefix) continue;
        std::string_view rest = name.substr(1 + prefix.size());
        if (!rest.starts_with('-') || rest.substr(1, host.size()) != host) continue;
        rest.remove_prefix(1 + host.size());
        if (!rest.starts_with('-')) continue;
        rest.remove_prefix(1);
        pid_t pid = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        if (error == std::errc() && pid > 0 && end != rest.data() + rest.size() && *end == '-') return pid;
    }
    return 0;
}

bool ProcessRuns(pid_t pid) {
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

int CreateTemporary(const fs::path& dir, std::string_view prefix, std::string_view suffix,
                    fs::path& created) {
    InstallHandlersOnce();
    // The folder is read only where the run writes: a start that writes nothing reads none.
    RemoveStaleTemporaries(dir);
    std::string name = (dir / ("." + std::string(prefix) + "-" + HostField() + "-" +
                               std::to_string(::getpid()) + "-XXXXXX"))
                           .string() +
                       std::string(suffix);
    const EndingSignalsHeld held;
    const int fd = ::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0) return -1;
    if (!Register(name)) {
        ::unlink(name.c_str());
        ::close(fd);
        errno = EMFILE;
        return -1;
    }
    created = name;
    return fd;
}

void UnregisterTemporary(const fs::path& path) {
    const pid_t self = ::getpid();
    std::lock_guard lock(slotsGuard);
    for (Slot& slot : slots)
        if (slot.owner.load(std::memory_order_relaxed) == self && path == slot.path)
            slot.owner.store(0, std::memory_order_release);
}

std::string HostFieldOf(std::string_view hostName) {
    std::string field;
    for (const char c : hostName.substr(0, HostFieldLength)) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.';
        field += kept ? c : '_';
    }
    return field.empty() ? "_" : field;
}

std::string HostField() {
    static const std::string field = [] {
        char name[256] = {};
        return HostFieldOf(::gethostname(name, sizeof name - 1) == 0 ? name : "");
    }();
    return field;
}

int RemoveStaleTemporaries(const fs::path& dir) {
    int removed = 0;
    const std::string host = HostField();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const pid_t writer = WriterOf(entry.path().filename().string(), host);
        if (writer == 0 || entry.symlink_status(ec).type() != fs::file_type::regular || ProcessRuns(writer))
            continue;
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

mode_t CreationMask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

mode_t NewFileMode() {
    return 0666 & ~CreationMask();
}

}  // namespace tvx
