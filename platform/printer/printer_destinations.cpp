// The three destinations of printed output: the virtual printer (PDF files), a file that
// collects the raw bytes, and a printer device written directly.
#include "platform/printer/printer_destinations.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <memory>

#include "platform/errors/numbered_error.h"
#include "platform/printer/printer_wait.h"
#include "platform/printer/virtual_printer.h"

namespace tvx {

namespace {

// A device or file that cannot be opened is a printer that is not there (68), except a
// device that is busy, which is a printer not ready in time (24).
[[noreturn]] void RaiseOpenError(int errnoValue) {
    if (errnoValue == EBUSY || errnoValue == EAGAIN || errnoValue == ETIMEDOUT)
        RaiseError(err::PrinterTimeout);
    RaiseError(err::DeviceUnavailable);
}

// The Linux printer drivers report paper out as ENOSPC and an off-line or faulty printer as
// EIO; a printer unplugged while printing disappears (ENODEV, ENXIO), and so does the reader
// of a FIFO or socket that went away (EPIPE).
[[noreturn]] void RaiseWriteError(int errnoValue) {
    switch (errnoValue) {
    case ENOSPC: RaiseError(err::OutOfPaper);
    case EAGAIN:
    case ETIMEDOUT:
    case EBUSY: RaiseError(err::PrinterTimeout);
    case ENODEV:
    case ENXIO:
    case ENOENT:
    case EPIPE: RaiseError(err::DeviceUnavailable);
    default: RaiseError(err::PrinterFault);
    }
}

// SIGPIPE held back while it lives: a reader that went away must be a printer error, not the
// end of the program. A SIGPIPE that came meanwhile is taken off again.
class HeldPipeSignal {
public:
    HeldPipeSignal() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &before_);
    }
    ~HeldPipeSignal() {
        const timespec now{};
        while (sigtimedwait(&pipe_, nullptr, &now) == SIGPIPE) {
        }
        pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }
    HeldPipeSignal(const HeldPipeSignal&) = delete;
    HeldPipeSignal& operator=(const HeldPipeSignal&) = delete;

private:
    sigset_t pipe_, before_;
};

// Writes every byte to `fd` (non-blocking). A reader that takes nothing for the time limit is a
// printer not ready in time (24); a slow printer that keeps taking bytes is waited for.
void WriteAll(int fd, const std::string& bytes, const std::string& path, const WhileWaiting& meanwhile) {
    using Clock = std::chrono::steady_clock;
    const HeldPipeSignal held;
    const std::chrono::milliseconds limit = PrinterTimeout();
    Clock::time_point lastTaken = Clock::now();
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n >= 0) {
            done += static_cast<std::size_t>(n);
            lastTaken = Clock::now();
            continue;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN) RaiseWriteError(errno);
        if (Clock::now() - lastTaken >= limit) {
            std::cerr << "torvalex: " << path << " took no bytes for " << limit.count() / 1000.0
                      << " seconds: printer timeout; " << PrinterTimeoutVariable << " sets the limit\n";
            RaiseError(err::PrinterTimeout);
        }
        pollfd ready{fd, POLLOUT, 0};
        const Clock::time_point before = Clock::now();
        // A driver that cannot tell when it will take bytes says "ready" at once: then nap.
        if (::poll(&ready, 1, static_cast<int>(PrinterWaitStep.count())) > 0 &&
            Clock::now() - before < PrinterWaitStep / 4)
            ::usleep(10'000);
        if (meanwhile) meanwhile();
    }
}

// Only these take printer bytes as a stream; an ordinary file would be written over from its
// first byte by every job.
bool IsStreamNode(mode_t mode) {
    return S_ISCHR(mode) || S_ISFIFO(mode) || S_ISSOCK(mode);
}

// A printer served on a local socket (a print spooler's or a network printer's tunnel).
int ConnectSocket(const std::string& path) {
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) RaiseError(err::DeviceUnavailable);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) RaiseOpenError(errno);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0) {
        const int why = errno;
        ::close(fd);
        RaiseOpenError(why);
    }
    return fd;
}

// A printer device, FIFO or socket, opened non-blocking. A FIFO nobody reads is a printer that
// is not there, not a wait for ever; what replaced the device since the start is refused the
// same way.
int OpenDevice(const std::string& path) {
    struct stat node {};
    if (::stat(path.c_str(), &node) == 0 && S_ISSOCK(node.st_mode)) return ConnectSocket(path);
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) RaiseOpenError(errno == ENXIO ? ENODEV : errno);
    if (::fstat(fd, &node) != 0 || !IsStreamNode(node.st_mode)) {
        ::close(fd);
        RaiseError(err::DeviceUnavailable);
    }
    return fd;
}

// A raw byte destination: a file the bytes are appended to, or a printer device. The device
// is opened by the first byte of a job and closed at its end, so a printer switched on between
// two jobs is found again. Bytes are gathered and written in large pieces: a catalogue prints
// thousands of short items.
struct RawDestination {
    static constexpr std::size_t WriteSize = 64 * 1024;
    std::string path;
    bool device;
    WhileWaiting meanwhile;
    int fd = -1;
    std::string pending;

    RawDestination(std::string p, bool isDevice, WhileWaiting waiting)
        : path(std::move(p)), device(isDevice), meanwhile(std::move(waiting)) {}
    ~RawDestination() {
        try {
            endJob();
        } catch (...) {
            // The program is ending: there is nobody left to tell.
        }
    }
    RawDestination(const RawDestination&) = delete;
    RawDestination& operator=(const RawDestination&) = delete;

    void write(const std::string& bytes) {
        pending += bytes;
        if (pending.size() >= WriteSize) flush();
    }
    void endJob() {
        flush();
        close();
    }

private:
    void flush() {
        if (pending.empty()) return;
        const std::string bytes = std::move(pending);
        pending.clear();
        // A FIFO put in the file's place since the start opens without waiting and is then
        // written with the time limit of a device.
        if (fd < 0)
            fd = device ? OpenDevice(path)
                        : ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) RaiseOpenError(errno);
        try {
            WriteAll(fd, bytes, path, meanwhile);
        } catch (const NumberedError&) {
            close();  // the next job tries the printer afresh
            throw;
        }
    }
    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

template <class Owner>
void Connect(Printer& printer, std::shared_ptr<Owner> owner, void (*write)(void*, const std::string&),
             void (*endJob)(void*)) {
    printer.sink.context = owner.get();
    printer.sink.write = write;
    printer.sink.endJob = endJob;
    printer.sinkOwner = std::move(owner);
}

}  // namespace

bool CanBePrinterFile(const std::string& path) {
    struct stat node {};
    if (::stat(path.c_str(), &node) != 0) return true;  // made by the first job, or refused then
    return !S_ISFIFO(node.st_mode) && !S_ISSOCK(node.st_mode);
}

bool CanBePrinterDevice(const std::string& path) {
    struct stat node {};
    if (::stat(path.c_str(), &node) != 0) return errno == ENOENT || errno == ENOTDIR;
    return IsStreamNode(node.st_mode);
}

void ConnectPrinter(Console& con, const PrinterChoice& choice, const std::vector<std::string>& printCommand,
                    Paper paper) {
    if (!choice.rawFile.empty() || !choice.device.empty()) {
        const bool device = choice.rawFile.empty();
        auto raw = std::make_shared<RawDestination>(device ? choice.device : choice.rawFile, device,
                                                    [&con] { con.present(); });
        Connect(
            con.printer, raw,
            [](void* c, const std::string& bytes) { static_cast<RawDestination*>(c)->write(bytes); },
            [](void* c) { static_cast<RawDestination*>(c)->endJob(); });
        return;
    }
    Host& host = con.host;
    PrintoutServices services;
    services.progress = [&host](int page) {
        if (host.notice) host.notice(host.context, "printing page " + std::to_string(page));
    };
    services.finished = [&host](const std::filesystem::path& file) {
        std::cerr << "printout: " << file.string() << std::endl;
        if (host.notice) host.notice(host.context, file.filename().string());
    };
    services.printCommand = printCommand;
    services.paper = paper;
    services.meanwhile = [&con] { con.present(); };
    auto virtualPrinter =
        std::make_shared<VirtualPrinter>(con.files.root() / "PRINTOUT", std::move(services));
    Connect(
        con.printer, virtualPrinter,
        [](void* c, const std::string& bytes) { static_cast<VirtualPrinter*>(c)->write(bytes); },
        [](void* c) { static_cast<VirtualPrinter*>(c)->endJob(); });
}

}  // namespace tvx
