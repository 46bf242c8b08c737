// The drive: DOS paths resolved under a Linux directory, random-access record files and text
// files written safely.
#include "platform/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/errors/numbered_error.h"
#include "platform/files/file_writer.h"
#include "platform/files/temporary_files.h"
#include "platform/screen/cp437.h"
#include "platform/screen/text.h"

namespace tvx {

namespace fs = std::filesystem;

// ---- paths ---------------------------------------------------------------------------------

namespace {

// Characters DOS refuses in a name ('\' separates, so it never reaches a component).
bool IllegalInName(char c) {
    // The cast keeps bytes from 128 up out of the control range: as a signed char they would be
    // negative and so below 32.
    return static_cast<unsigned char>(c) < 32 || std::strchr("\"*+,/:;<=>?[]|", c) != nullptr;
}

// The two members grow together in ResolveUnder. changeDir and makeDirs need the names one by one,
// the other callers only the path.
struct Resolved {
    fs::path path;  // on the drive
    std::vector<std::string> components;  // below the root, as found on disk where they exist
};

// The names of a DOS path below the root, with "." and ".." applied; ".." stops at the root.
std::vector<std::string> SplitDosPath(std::string_view dosPath, std::string_view currentDir) {
    // Whatever the letter, it is dropped and nothing more: "D:\A" means "\A", and "C:A" is
    // relative to the current directory.
    if (dosPath.size() >= 2 && dosPath[1] == ':' && std::isalpha(static_cast<unsigned char>(dosPath[0])))
        dosPath.remove_prefix(2);  // "C:": the one drive there is
    // With the current directory at "\", the name "A" gives "\\A"; the empty name between the
    // separators is skipped below.
    std::string full = dosPath.starts_with('\\') ? std::string(dosPath)
                                                 : std::string(currentDir) + "\\" + std::string(dosPath);
    std::vector<std::string> names;
    std::size_t pos = 0;
    while (pos <= full.size()) {
        // Without a further separator find gives npos, which min turns into the end of the text;
        // pos then passes the size and the loop ends.
        std::size_t end = std::min(full.find('\\', pos), full.size());
        std::string name = full.substr(pos, end - pos);
        pos = end + 1;
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            if (!names.empty()) names.pop_back();
            continue;
        }
        // Names are checked as they are met, so a bad one raises even when a later ".." would have
        // taken it away.
        if (std::any_of(name.begin(), name.end(), IllegalInName)) RaiseError(err::BadFileName);
        names.push_back(name);
    }
    return names;
}

// The entry of `dir` that a DOS name means: the exact name, else the first case variant in
// sorted order; empty when there is none.
std::string FindEntry(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    if (fs::exists(dir / name, ec)) return name;
    std::string wanted = UpperCase(name);
    std::string best;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::string candidate = entry.path().filename().string();
        // The smallest name in byte order wins, so the choice does not hang on the order the
        // directory lists its entries: of "foo" and "Foo" it is "Foo".
        if (UpperCase(candidate) == wanted && (best.empty() || candidate < best)) best = candidate;
    }
    return best;
}

Resolved ResolveUnder(const fs::path& root, std::string_view dosPath, std::string_view currentDir) {
    Resolved r{root, {}};
    bool onDisk = true;
    for (const std::string& name : SplitDosPath(dosPath, currentDir)) {
        // Below the first missing name nothing is looked up, and the rest stays as typed: with
        // only "HFX" on disk, "\hfx\new\a.txt" gives HFX, new, a.txt.
        std::string found = onDisk ? FindEntry(r.path, name) : "";
        onDisk = !found.empty();
        r.components.push_back(onDisk ? found : name);
        r.path /= r.components.back();
    }
    return r;
}

}  // namespace

// The other methods reach the drive through here, so the first use of any of them makes the
// private directory. A copy of the FileSystem taken before that has an empty driveRoot still and
// will make a directory of its own; one taken later shares this one.
fs::path FileSystem::root() {
    if (driveRoot.empty()) {
        std::string pattern = (fs::temp_directory_path() / "tvx-drive-XXXXXX").string();
        if (!mkdtemp(pattern.data())) RaiseFileError(errno, true);
        driveRoot = pattern;
        // A shared_ptr runs its deleter even for a null pointer, so this one serves only to remove
        // the directory when its last owner goes. The path is captured by value, as driveRoot may
        // have changed or gone by then.
        privateDrive = std::shared_ptr<void>(nullptr, [dir = driveRoot](void*) {
            std::error_code ignored;
            fs::remove_all(dir, ignored);
        });
    }
    std::error_code ec;
    // On a read-only drive a missing root is not made and raises nothing here; the call that then
    // looks for an entry reports it.
    if (!readOnly) fs::create_directories(driveRoot, ec);
    if (ec) RaiseFileError(ec.value(), true);
    return driveRoot;
}

fs::path FileSystem::resolve(std::string_view dosPath) {
    return ResolveUnder(root(), dosPath, currentDir).path;
}

bool FileSystem::exists(std::string_view dosPath) {
    std::error_code ec;
    return fs::exists(resolve(dosPath), ec);
}

void FileSystem::changeDir(std::string_view dosPath) {
    // The names are kept as found on disk, so "\hfx" is remembered as "\HFX" when that is the
    // entry. A raise below leaves currentDir as it was.
    Resolved r = ResolveUnder(root(), dosPath, currentDir);
    if (!IsHostFolder(r.path)) RaiseError(err::PathNotFound);
    std::string dos;
    for (const std::string& name : r.components) dos += "\\" + name;
    currentDir = dos.empty() ? "\\" : dos;
}

void FileSystem::makeDirs(std::string_view dosPath) {
    Resolved r = ResolveUnder(root(), dosPath, currentDir);
    fs::path p = root();
    for (const std::string& name : r.components) {
        p /= name;
        if (IsHostFolder(p)) continue;
        // EEXIST here is taken to mean that something other than a folder has the name; as ENOTDIR
        // it raises PathNotFound instead of the default PathAccess. Folders made before a failure
        // stay.
        if (::mkdir(p.c_str(), 0777) != 0) RaiseFileError(errno == EEXIST ? ENOTDIR : errno, true);
    }
}

std::vector<std::string> FileSystem::list(std::string_view dosDir) {
    fs::path dir = resolve(dosDir);
    if (!IsHostFolder(dir)) RaiseError(err::PathNotFound);
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        names.push_back(entry.path().filename().string());
    if (ec) RaiseFileError(ec.value(), true);
    std::sort(names.begin(), names.end());
    return names;
}

bool BuildDirectoryAside(FileSystem& files, std::string_view dosPath,
                         const std::function<void(const std::string& dosStandIn)>& fill) {
    const fs::path target = files.resolve(dosPath);
    std::string standIn = (target.parent_path() / ("." + target.filename().string() + "-XXXXXX")).string();
    if (!::mkdtemp(standIn.data())) RaiseFileError(errno, true);
    ::chmod(standIn.c_str(), 0777 & ~CreationMask());  // as mkdir would have made it
    const std::size_t lastSeparator = dosPath.rfind('\\');
    const std::string dosParent(
        lastSeparator == std::string_view::npos ? "" : dosPath.substr(0, lastSeparator + 1));
    bool placed = false;
    try {
        fill(dosParent + fs::path(standIn).filename().string());
        // On the disk before it has its name, so that a power cut cannot leave it with empty files.
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(standIn, ec)) SyncToDisk(entry.path());
        if (ec) RaiseFileError(ec.value(), true);
        SyncToDisk(standIn);
        // rename replaces an empty directory of that name but refuses one with entries, with
        // EEXIST or ENOTEMPTY. Those two mean that another copy came first, so they end in false,
        // not in an error.
        placed = ::rename(standIn.c_str(), target.c_str()) == 0;
        if (!placed && errno != EEXIST && errno != ENOTEMPTY) RaiseFileError(errno, true);
        if (placed) SyncToDisk(target.parent_path());
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(standIn, ignored);
        throw;
    }
    std::error_code ignored;
    if (!placed) fs::remove_all(standIn, ignored);
    return placed;
}

// RaiseError does not return, so no case runs into the next. pathPart matters for ENOENT alone: it
// tells whether a folder or the file itself is missing.
void RaiseFileError(int errnoValue, bool pathPart) {
    switch (errnoValue) {
    case ENOENT: RaiseError(pathPart ? err::PathNotFound : err::FileNotFound);
    case EACCES:
    case EPERM:
    case EROFS: RaiseError(err::PermissionDenied);
    case ENOSPC:
    case EDQUOT:
    case EFBIG: RaiseError(err::DiskFull);
    case EIO: RaiseError(err::DeviceIO);
    case ENAMETOOLONG:
    case EINVAL: RaiseError(err::BadFileName);
    case ENOTDIR: RaiseError(err::PathNotFound);
    case EMFILE:
    case ENFILE: RaiseError(err::TooManyFiles);
    default: RaiseError(err::PathAccess);
    }
}

namespace {

// ENOENT for a file means "not found" only when its directory exists.
[[noreturn]] void RaiseOpenError(int errnoValue, const fs::path& file) {
    // For "\HFX\A.DAT", a missing HFX raises PathNotFound, while a missing A.DAT in an existing
    // HFX raises FileNotFound.
    RaiseFileError(errnoValue, errnoValue == ENOENT && !IsHostFolder(file.parent_path()));
}

// pwrite may take only part of the bytes: if 100 of 128 go out, the next round writes the other 28
// at offset + 100. A result of 0 must raise, or the loop would never end.
void WriteAllAt(int fd, std::string_view bytes, off_t offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) RaiseFileError(errno);
        if (n == 0) RaiseError(err::DiskFull);
        done += static_cast<std::size_t>(n);
    }
}

// A file planted where the program expects one of its own may be anything: only a regular
// file is opened (a FIFO or a device would block or swallow what is written), and the open
// itself never waits. Anything else is not a file of the program: 53.
int OpenRegularFile(const fs::path& path, int flags) {
    struct stat st {};
    // Checked before the open, so that a FIFO or device is not even opened. A path with nothing
    // there passes, because O_CREAT may be about to make it.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) RaiseError(err::FileNotFound);
    int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) RaiseOpenError(errno, path);
    // The path may have come to name something else since the first check; this one looks at what
    // was really opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        RaiseError(err::FileNotFound);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// The open file is still the one its path names on the drive: not removed with its
// directory, not replaced by another file.
void RaiseUnlessStillOnDrive(int fd, const fs::path& path) {
    // Device and inode together identify a file, and an inode number is not given out again while
    // a descriptor holds the file, so equal pairs mean the same file.
    struct stat open {
    }, named{};
    if (::fstat(fd, &open) != 0) RaiseFileError(errno);
    if (::stat(path.c_str(), &named) != 0) RaiseOpenError(errno, path);
    if (open.st_nlink == 0 || open.st_dev != named.st_dev || open.st_ino != named.st_ino)
        RaiseOpenError(ENOENT, path);
}

}  // namespace

// ---- random-access files -------------------------------------------------------------------

RandomFile::RandomFile(FileSystem& files, std::string_view dosPath, int recordLength)
    : recordLength_(recordLength) {
    if (recordLength < 1 || recordLength > 32767) RaiseError(err::IllegalCall);
    path_ = files.resolve(dosPath);
    // Tested first so that a folder gives PathAccess; OpenRegularFile would raise FileNotFound for
    // it.
    if (IsHostFolder(path_)) RaiseError(err::PathAccess);
    // Opening is the last step: a raise in the constructor runs no destructor, and until here
    // there is no descriptor to close.
    fd_ = OpenRegularFile(path_, files.readOnly ? O_RDONLY : O_RDWR | O_CREAT);
}

// An error from this close is lost, since a destructor should not raise; call close() first where
// it matters.
RandomFile::~RandomFile() {
    if (fd_ >= 0) ::close(fd_);
}

// The size is asked of the system on each call, so it includes what other processes have added to
// the file.
long RandomFile::lengthBytes() const {
    if (fd_ < 0) RaiseError(err::BadFileNumber);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) RaiseFileError(errno);
    return static_cast<long>(st.st_size);
}

std::string RandomFile::readRecord(long n) {
    return readRecords(n, 1);
}

std::string RandomFile::readRecords(long first, long count) {
    if (fd_ < 0) RaiseError(err::BadFileNumber);
    if (first < 1) RaiseError(err::BadRecordNumber);
    // The buffer starts as zeros, so whatever the file does not supply, whole records or the tail
    // of a partial one, needs no further filling.
    std::string bytes(static_cast<std::size_t>(count) * static_cast<std::size_t>(recordLength_), '\0');
    // Records count from 1: with a length of 128, record 3 starts at byte 256.
    off_t offset = static_cast<off_t>(first - 1) * recordLength_;
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t got =
            ::pread(fd_, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) RaiseFileError(errno);
        if (got == 0) break;  // past the end: the rest stays zero
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

void RandomFile::writeRecord(long n, const std::string& bytes) {
    if (fd_ < 0) RaiseError(err::BadFileNumber);
    if (n < 1) RaiseError(err::BadRecordNumber);
    if (bytes.size() > static_cast<std::size_t>(recordLength_)) RaiseError(err::IllegalCall);
    std::string record = bytes;
    // The record is written at full length, so no bytes of a longer earlier content remain behind
    // the new ones.
    record.resize(static_cast<std::size_t>(recordLength_), '\0');
    WriteAllAt(fd_, record, static_cast<off_t>(n - 1) * recordLength_);
    // Writing to a removed or replaced file succeeds without an error, so only a check after the
    // write shows that the record went to the file now on the drive.
    RaiseUnlessStillOnDrive(fd_, path_);
}

void RandomFile::reopenIfReplaced() {
    if (fd_ < 0) RaiseError(err::BadFileNumber);
    struct stat open {
    }, named{};
    if (::fstat(fd_, &open) != 0) RaiseFileError(errno);
    if (::stat(path_.c_str(), &named) != 0) RaiseOpenError(errno, path_);
    if (open.st_dev == named.st_dev && open.st_ino == named.st_ino) return;
    // The new file is opened before the old one is closed, so a raise leaves the old descriptor in
    // use. Without O_CREAT, a file that vanishes at this moment raises instead of coming back
    // empty.
    const int fd = OpenRegularFile(path_, O_RDWR);
    ::close(fd_);
    fd_ = fd;
}

void RandomFile::close() {
    if (fd_ < 0) return;
    int fd = fd_;
    // Cleared before the close, so that neither a second call nor the destructor closes the number
    // again, even when this raises. On Linux the descriptor is gone after EINTR too, hence no
    // retry.
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) RaiseFileError(errno);
}

// ---- text files ----------------------------------------------------------------------------

void WriteTextFile(FileSystem& files, std::string_view dosPath, std::string_view utf8) {
    // The resolved path begins with the drive root, so a DOS file called "-" is not mistaken for
    // StandardOutputName.
    fs::path path = files.resolve(dosPath);
    if (IsHostFolder(path)) RaiseError(err::PathAccess);
    fs::path failing;
    WriteFilesTogether({{path, ToCp437(utf8)}}, failing);
}

// stat follows links. A path that is missing or cannot be examined gives false, just as a file
// does.
bool IsHostFolder(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> HostFolderNames(const fs::path& folder) {
    std::error_code ec;
    std::vector<std::string> names;
    // increment(ec) reports a failure in ec, where ++ would throw a filesystem_error; the check
    // after the loop turns it into a numbered error.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    if (ec) RaiseFileError(ec.value(), true);
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadTextFile(FileSystem& files, std::string_view dosPath) {
    fs::path path = files.resolve(dosPath);
    if (IsHostFolder(path)) RaiseError(err::PathAccess);
    int fd = OpenRegularFile(path, O_RDONLY);
    std::string bytes;
    char buffer[4096];
    while (true) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // Saved because close may change errno.
            int e = errno;
            ::close(fd);
            RaiseFileError(e);
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
        // Checked after each block, so a file that keeps growing is given up at most one buffer
        // past the limit. The limit counts bytes on disk, before the conversion to UTF-8.
        if (bytes.size() > TextFileLimit) {
            ::close(fd);
            RaiseError(err::FileNotFound);
        }
    }
    ::close(fd);
    return FromCp437(bytes);
}

// Meant for modes already known not to be a regular file: whatever matches no test is called a
// device.
const char* KindOfNonFile(unsigned mode) {
    if (S_ISDIR(mode)) return "is a folder";
    if (S_ISFIFO(mode)) return "is a FIFO";
    if (S_ISSOCK(mode)) return "is a socket";
    return "is a device";
}

// Failures come back as outcomes, not as raised errors. Type and size are taken from the open
// descriptor, so they belong to the file that is then read.
HostFileRead ReadHostFile(const fs::path& path, std::size_t limit, std::string& bytes) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {errno == ENOENT || errno == ENOTDIR ? HostFileRead::Missing : HostFileRead::Unreadable};
    struct stat st {};
    HostFileRead result;
    if (::fstat(fd, &st) != 0)
        result.outcome = HostFileRead::Unreadable;
    else if (!S_ISREG(st.st_mode))
        result = {HostFileRead::NotAFile, KindOfNonFile(st.st_mode)};
    else if (static_cast<std::size_t>(st.st_size) > limit)
        result.outcome = HostFileRead::TooLarge;
    else
        bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (result.outcome == HostFileRead::Read) {
        char past;  // a byte beyond the size it had: the file is still being written
        // Once all expected bytes are in, one more read of a single byte must find the end: a
        // 10-byte file reads 10, then 0. If that read gives a byte, the file has grown. An empty
        // file starts out full.
        const bool full = done == bytes.size();
        const ssize_t got =
            full ? ::read(fd, &past, 1) : ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 || (got > 0 && full)) result.outcome = HostFileRead::Unreadable;
        if (got <= 0 || full) break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    // A file that shrank meanwhile ends early and still counts as Read, so the text is cut to the
    // bytes that came.
    bytes.resize(result.outcome == HostFileRead::Read ? done : 0);
    return result;
}

}  // namespace tvx
