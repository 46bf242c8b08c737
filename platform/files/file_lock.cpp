// The lock between copies of the program: flock on a kept lock file, waited for in short steps.
#include "platform/files/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/errors/numbered_error.h"
#include "platform/files/files.h"
#include "platform/numbers/number_text.h"

namespace tvx {

double LockWaitSeconds() {
    constexpr double Default = 10;
    const char* given = std::getenv(LockWaitVariable);
    if (!given) return Default;
    const std::string_view text(given);
    const std::optional<float> seconds = ReadNumber(text);
    if (seconds && *seconds >= 0 && *seconds <= 600) return *seconds;
    static std::optional<std::string> warnedFor;  // once a run for each value is enough
    if (warnedFor != text) {
        std::cerr << "torvalex: " << LockWaitVariable << "=" << text
                  << " is not a number of seconds from 0 to 600; a copy waits 10 seconds for another\n";
        warnedFor = text;
    }
    return Default;
}

FileLock::FileLock(const std::filesystem::path& lockFile) {
    constexpr int Flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | Flags, 0666);
    // Another user's lock file on a shared drive: a lock needs only a descriptor, not writing.
    if (fd_ < 0 && errno == EACCES) fd_ = ::open(lockFile.c_str(), O_RDONLY | Flags);
    // With O_CREAT, a missing entry is a missing folder; a link where the lock file goes is not
    // the program's.
    if (fd_ < 0 && errno == ELOOP) RaiseError(err::FileNotFound);
    if (fd_ < 0) RaiseFileError(errno, true);
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        RaiseError(err::FileNotFound);
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(LockWaitSeconds());
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            const int error = errno;
            ::close(fd_);
            fd_ = -1;
            RaiseFileError(error);
        }
        if (Clock::now() >= deadline) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace tvx
