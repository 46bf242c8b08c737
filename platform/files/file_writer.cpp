// Host files written aside, made durable and renamed into place; the files written together.
#include "platform/files/file_writer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/errors/numbered_error.h"
#include "platform/files/files.h"
#include "platform/files/temporary_files.h"

namespace tvx {

namespace fs = std::filesystem;

namespace {

// A file system without RENAME_NOREPLACE gets the same from a new link, which fails when the
// name is taken.
int RenameNoReplace(const char* from, const char* to) {
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (::link(from, to) != 0) return -1;
    ::unlink(from);
    return 0;
}

}  // namespace

FileWriterCalls fileWriterCalls = {::write, ::fsync, ::rename, RenameNoReplace};

namespace {

bool IsSystemPath(const std::string& text) {
    return text == "/dev" || text.starts_with("/dev/") || text == "/proc" || text.starts_with("/proc/");
}

// The path with its folder's links resolved, as far as the folder exists.
fs::path InRealFolder(const fs::path& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec).lexically_normal();
    const fs::path folder = fs::weakly_canonical(absolute.parent_path(), ec);
    return ec ? absolute : folder / absolute.filename();
}

// /dev/stdout and its kind are links into the process's descriptors, not files to replace; so
// is a path through a folder that is a link to one of them.
bool InSystemFolder(const fs::path& path) {
    std::error_code ec;
    return IsSystemPath(fs::absolute(path, ec).lexically_normal().string()) ||
           IsSystemPath(InRealFolder(path).string());
}

// The file a chain of links ends at, each link read as a path relative to its folder; the
// path itself when it is no link. Empty when a step names a system folder or the chain loops.
fs::path FinalTarget(const fs::path& path) {
    fs::path at = path;
    for (int hop = 0; hop < 40; ++hop) {
        if (InSystemFolder(at)) return {};
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec))) return at;
        const fs::path link = fs::read_symlink(at, ec);
        if (ec) return {};
        at = link.is_absolute() ? link : at.parent_path() / link;
    }
    return {};
}

}  // namespace

fs::path WrittenFile(const fs::path& target) {
    const fs::path file = FinalTarget(target);
    return file.empty() ? file : InRealFolder(file);
}

void SyncToDisk(const fs::path& path) {
    const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) RaiseFileError(errno, true);
    const int synced = fileWriterCalls.fsync(fd);
    const int error = errno;
    ::close(fd);
    if (synced != 0 && error != EINVAL) RaiseFileError(error);
}

std::string WhyNotWritable(const fs::path& target) {
    const fs::path file = FinalTarget(target);
    if (file.empty()) return "names no file the program may replace";
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return "";
    if (S_ISREG(st.st_mode)) return "";
    return KindOfNonFile(st.st_mode);
}

FileAside::FileAside(const fs::path& target) : target_(FinalTarget(target)) {
    if (!WhyNotWritable(target).empty()) RaiseError(err::FileNotFound);
    struct stat old {};
    existed_ = ::stat(target_.c_str(), &old) == 0;
    device_ = old.st_dev, inode_ = old.st_ino, changed_ = old.st_ctim;
    const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    fd_ = CreateTemporary(folder, WriteAsidePrefix, "", temporary_);
    if (fd_ < 0) RaiseFileError(errno, errno == ENOENT);
    if (existed_) {
        // Only root may give a file another owner; anyone else replaces a file of their own,
        // so a refusal leaves nothing to report.
        static_cast<void>(::fchown(fd_, old.st_uid, old.st_gid) == 0);
        ::fchmod(fd_, old.st_mode & 07777);
    } else {
        ::fchmod(fd_, NewFileMode());
    }
}

FileAside::FileAside(FileAside&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      fd_(other.fd_),
      existed_(other.existed_),
      device_(other.device_),
      inode_(other.inode_),
      changed_(other.changed_) {
    other.fd_ = -1;
    other.temporary_.clear();
}

FileAside::~FileAside() {
    drop();
}

void FileAside::drop() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (temporary_.empty()) return;
    ::unlink(temporary_.c_str());
    UnregisterTemporary(temporary_);
    temporary_.clear();
}

void FileAside::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = fileWriterCalls.write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) RaiseFileError(errno);
        if (n == 0) RaiseError(err::DiskFull);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void FileAside::finish() {
    if (fileWriterCalls.fsync(fd_) != 0) RaiseFileError(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) RaiseFileError(errno);
}

void FileAside::checkTarget() const {
    struct stat now {};
    const bool exists = ::stat(target_.c_str(), &now) == 0;
    const bool same = now.st_dev == device_ && now.st_ino == inode_ && now.st_ctim.tv_sec == changed_.tv_sec &&
                      now.st_ctim.tv_nsec == changed_.tv_nsec;
    if (exists != existed_ || (exists && !same))
        RaiseError(err::PathAccess);
}

void FileAside::place() {
    checkTarget();
    if (fileWriterCalls.rename(temporary_.c_str(), target_.c_str()) != 0) RaiseFileError(errno);
    UnregisterTemporary(temporary_);
    temporary_.clear();
    SyncToDisk(target_.parent_path());
}

bool MoveToFreeName(const fs::path& from, const fs::path& to) {
    if (fileWriterCalls.renameNoReplace(from.c_str(), to.c_str()) == 0) return true;
    if (errno == EEXIST) return false;
    RaiseFileError(errno);
}

bool StandardOutputClosed() {
    return ::fcntl(STDOUT_FILENO, F_GETFD) < 0 && errno == EBADF;
}

namespace {

// Standard output takes its file whole or reports why not; a reader that went away is an
// error, not the end of the run (the files written aside are still to be dropped).
void WriteToStandardOutput(std::string_view bytes) {
    struct sigaction ignore {
    }, before{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &before);
    int error = 0;
    while (!bytes.empty() && error == 0) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            error = n < 0 ? errno : ENOSPC;
        else
            bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    ::sigaction(SIGPIPE, &before, nullptr);
    if (error != 0) RaiseFileError(error);
}

}  // namespace

FileAside& FileSet::add(const fs::path& target) {
    return members_.emplace_back(target);
}

void FileSet::place(std::size_t& at, std::size_t& placed) {
    placed = 0;
    for (at = 0; at < members_.size(); ++at) members_[at].checkTarget();
    for (at = 0; at < members_.size(); ++at) {
        members_[at].place();
        ++placed;
    }
}

void WriteFilesTogether(const std::vector<std::pair<fs::path, std::string>>& files, fs::path& failing) {
    FileSet set;
    std::vector<const fs::path*> placedInOrder;  // the set's members, in its order
    const std::string* toStandardOutput = nullptr;
    for (const auto& [path, bytes] : files) {
        failing = path;
        if (path == StandardOutputName) {
            toStandardOutput = &bytes;
            continue;
        }
        FileAside& aside = set.add(path);
        aside.write(bytes);
        aside.finish();
        placedInOrder.push_back(&path);
    }
    if (toStandardOutput) {
        failing = StandardOutputName;
        WriteToStandardOutput(*toStandardOutput);
    }
    std::size_t at = 0, placed = 0;
    try {
        set.place(at, placed);
    } catch (...) {
        if (at < placedInOrder.size()) failing = *placedInOrder[at];
        throw;
    }
}

}  // namespace tvx
