#pragma once
// The current drive: DOS paths ("\HFX\Woofers\Woofers.NEW", relative names, "..") resolved under
// a drive root directory on Linux, component by component (exact match first, then a
// case-insensitive match; of several case variants the first in sorted order). Failures raise
// the numbered errors of the file class (53, 61, 64, 70, 71, 72, 75, 76) or 57.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tvx {

struct FileSystem {
    std::filesystem::path driveRoot;  // empty: a private temporary directory made on first use
    std::string currentDir = "\\";  // DOS form, always absolute
    std::shared_ptr<void> privateDrive;  // the temporary drive, removed with the last copy
    // Only read: record files open read-only and nothing is made on the drive (set for the jobs
    // that only read it, as their row in the table of jobs says).
    bool readOnly = false;

    std::filesystem::path root();  // the drive root, created if needed
    std::filesystem::path resolve(std::string_view dosPath);  // existing entry or the path it would have
    bool exists(std::string_view dosPath);
    void changeDir(std::string_view dosPath);  // 76 when the directory is missing
    void makeDirs(std::string_view dosPath);  // mkdir -p; errors mapped
    std::vector<std::string> list(std::string_view dosDir);  // entry names, sorted
};

// A directory that appears whole or not at all: fill builds it under a hidden name beside
// dosPath (given as the DOS path of that stand-in), then it is renamed into place. When fill
// or the rename fails, the stand-in is removed and the error raised. False when dosPath
// appeared meanwhile (another copy of the program made it first); the stand-in is removed.
bool BuildDirectoryAside(FileSystem& fs, std::string_view dosPath,
                         const std::function<void(const std::string& dosStandIn)>& fill);

// Maps an errno value to the program's error number and raises it.
[[noreturn]] void RaiseFileError(int errnoValue, bool pathPart = false);

// A random-access file of fixed-length records, opened for read and write (created when
// missing, as the archive's OPEN ... AS ... LEN = 128 does; on a read-only FileSystem opened
// for reading, 53 when missing). Records count from 1.
struct RandomFile {
    RandomFile() = default;
    RandomFile(FileSystem& fs, std::string_view dosPath, int recordLength);
    ~RandomFile();
    RandomFile(const RandomFile&) = delete;
    RandomFile& operator=(const RandomFile&) = delete;

    long lengthBytes() const;  // LOF
    std::string readRecord(long n);  // recordLength bytes; past the end: zeros
    // Records first .. first + count - 1 in one read; past the end: zeros.
    std::string readRecords(long first, long count);
    // That record only, zero-padded, in one write at its offset; 5 when longer. A record that
    // could not reach the file on the drive (it was removed or replaced while open) raises the
    // error its missing path gives.
    void writeRecord(long n, const std::string& bytes);
    void close();
    bool isOpen() const { return fd_ >= 0; }

    // When another file has taken the path's name since it was opened (another copy replaced
    // it whole), that file is opened instead; a file gone from the drive raises the error its
    // missing path gives.
    void reopenIfReplaced();

private:
    int fd_ = -1;
    int recordLength_ = 0;
    std::filesystem::path path_;
};

// Files of the host, written together: each beside its target first (see file_writer.h), and
// only when all are complete renamed into place, so a failure leaves none half written and no
// temporary behind. A file named StandardOutputName (at most one) goes to standard output
// once the others are complete, before they are renamed. `failing` names the file at hand
// when an error is raised.
inline constexpr const char* StandardOutputName = "-";
void WriteFilesTogether(const std::vector<std::pair<std::filesystem::path, std::string>>& files,
                        std::filesystem::path& failing);

// What a path names when it is no regular file: "is a folder", "is a FIFO", "is a socket",
// "is a device".
const char* KindOfNonFile(unsigned mode);

// A file of the host read whole into `bytes` (left empty unless it is read). A FIFO or a device
// is never read: nothing waits. A file that grows past its size while it is read is Unreadable.
struct HostFileRead {
    enum Outcome { Read, Missing, NotAFile, TooLarge, Unreadable } outcome = Read;
    const char* kind = "";  // NotAFile: what KindOfNonFile says
};
HostFileRead ReadHostFile(const std::filesystem::path& path, std::size_t limit, std::string& bytes);

// Sequential text files. Contents are UTF-8 inside the program, code page 437 on disk.
// Replaces the file as a whole (written beside it, then renamed); line ends are written as given.
void WriteTextFile(FileSystem& fs, std::string_view dosPath, std::string_view utf8);
// 53 when missing, when not a regular file (a FIFO, a device: nothing waits) and when longer
// than TextFileLimit, far above any text file of the program.
std::string ReadTextFile(FileSystem& fs, std::string_view dosPath);
inline constexpr std::size_t TextFileLimit = 64 * 1024;
// Whether a path of the host names a folder (a link to one counts as one).
bool IsHostFolder(const std::filesystem::path& path);
// The names of a folder's entries, in byte order; raises the file errors.
std::vector<std::string> HostFolderNames(const std::filesystem::path& folder);

}  // namespace tvx
