#pragma once
// A lock shared by the copies of the program, held on a lock file of its own beside the file it
// guards. The lock file is made once and kept: no rename of the guarded file replaces it, so a
// copy that waited for the lock holds the same lock as the copy before it.
#include <filesystem>

namespace tvx {

// How long a copy waits for another one before it reports the lock busy: 10 s, or the seconds
// TVX_LOCK_WAIT gives (a decimal number, 0 to 600); 10 s with a warning on standard error when
// its value is not such a number.
constexpr const char* LockWaitVariable = "TVX_LOCK_WAIT";
double LockWaitSeconds();

class FileLock {
public:
    // Opens (or makes) the lock file and waits up to LockWaitSeconds() for the lock; file errors
    // are raised. held() tells whether the lock came within that time.
    explicit FileLock(const std::filesystem::path& lockFile);
    ~FileLock();
    FileLock(FileLock&& other) noexcept : fd_(other.fd_), held_(other.held_) { other.fd_ = -1; }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock& operator=(FileLock&&) = delete;

    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace tvx
