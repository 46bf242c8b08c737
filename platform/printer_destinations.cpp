// The three destinations of printed output: the virtual printer (PDF files), a file that
// collects the raw bytes, and a printer device written directly.
#include "platform/printer_destinations.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/numbered_error.h"
#include "platform/virtual_printer.h"

namespace tvx {

namespace {

// A device or file that cannot be opened is a printer that is not there (68), except a
// device that is busy, which is a printer not ready in time (24).
[[noreturn]] void RaiseOpenError(int errnoValue) {
    if (errnoValue == EBUSY || errnoValue == EAGAIN || errnoValue == ETIMEDOUT) RaiseError(err::PrinterTimeout);
    RaiseError(err::DeviceUnavailable);
}

// The Linux printer drivers report paper out as ENOSPC and an off-line or faulty printer as
// EIO; a printer unplugged while printing disappears (ENODEV, ENXIO).
[[noreturn]] void RaiseWriteError(int errnoValue) {
    switch (errnoValue) {
        case ENOSPC: RaiseError(err::OutOfPaper);
        case EAGAIN: case ETIMEDOUT: case EBUSY: RaiseError(err::PrinterTimeout);
        case ENODEV: case ENXIO: case ENOENT: RaiseError(err::DeviceUnavailable);
        default: RaiseError(err::PrinterFault);
    }
}

void WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            RaiseWriteError(errno);
        }
        done += static_cast<std::size_t>(n);
    }
}

// A raw byte destination: a file the bytes are appended to, or a printer device. The device
// is opened by the first byte of a job and closed at its end, so a printer switched on between
// two jobs is found again.
struct RawDestination {
    std::string path;
    int openFlags;
    int fd = -1;

    RawDestination(std::string p, int flags) : path(std::move(p)), openFlags(flags) {}
    ~RawDestination() { close(); }
    RawDestination(const RawDestination&) = delete;
    RawDestination& operator=(const RawDestination&) = delete;

    void write(const std::string& bytes) {
        if (fd < 0) {
            fd = ::open(path.c_str(), openFlags, 0644);
            if (fd < 0) RaiseOpenError(errno);
        }
        try {
            WriteAll(fd, bytes);
        } catch (const NumberedError&) {
            close();   // the next job tries the printer afresh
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

void ConnectPrinter(Console& con, const PrinterChoice& choice) {
    if (!choice.rawFile.empty() || !choice.device.empty()) {
        const bool device = choice.rawFile.empty();
        auto raw = std::make_shared<RawDestination>(
            device ? choice.device : choice.rawFile,
            device ? O_WRONLY | O_CLOEXEC : O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC);
        Connect(con.printer, raw,
                [](void* c, const std::string& bytes) { static_cast<RawDestination*>(c)->write(bytes); },
                [](void* c) { static_cast<RawDestination*>(c)->close(); });
        return;
    }
    auto virtualPrinter = std::make_shared<VirtualPrinter>(con.files.root() / "PRINTOUT");
    Connect(con.printer, virtualPrinter,
            [](void* c, const std::string& bytes) { static_cast<VirtualPrinter*>(c)->write(bytes); },
            [](void* c) { static_cast<VirtualPrinter*>(c)->endJob(); });
}

}  // namespace tvx
