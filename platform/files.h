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
// missing, as the archive's OPEN ... AS ... LEN = 128 does). Records count from 1.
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

    // Another copy of the program may use the same file: while a Lock lives, no other Lock on
    // the file is granted, so a read-then-write (an append, a deletion) is never interleaved.
    class Lock {
    public:
        explicit Lock(RandomFile& file);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        int fd_;
    };

private:
    int fd_ = -1;
    int recordLength_ = 0;
    std::filesystem::path path_;
};

// Files of the host, written together: each beside its target first, and only when all are
// complete renamed into place, so a failure leaves none half written and no stand-in behind.
// `failing` names the file at hand when an error is raised.
void WriteFilesTogether(const std::vector<std::pair<std::filesystem::path, std::string>>& files,
                        std::filesystem::path& failing);

// Sequential text files. Contents are UTF-8 inside the program, code page 437 on disk.
// Replaces the file as a whole (written beside it, then renamed); line ends are written as given.
void WriteTextFile(FileSystem& fs, std::string_view dosPath, std::string_view utf8);
// 53 when missing, when not a regular file (a FIFO, a device: nothing waits) and when longer
// than TextFileLimit, far above any text file of the program.
std::string ReadTextFile(FileSystem& fs, std::string_view dosPath);
inline constexpr std::size_t TextFileLimit = 64 * 1024;
// What a path of the host names, for messages that say what is wrong with it. A link counts
// as what it leads to.
enum class HostEntry { Missing, Regular, Directory, Other };
HostEntry HostEntryKind(const std::filesystem::path& path);
// The names of a folder's entries, in byte order; raises the file errors.
std::vector<std::string> HostFolderNames(const std::filesystem::path& folder);
// A file read whole, as its bytes: only a regular file is opened (nothing waits), 75 for a
// directory, 53 when it is no regular file or longer than `limit`, the file errors otherwise.
std::string ReadRegularFile(const std::filesystem::path& path, std::size_t limit);

// "WRITE #" form: texts in double quotes, numbers without blanks, items separated by commas.
using WriteItem = std::variant<std::string, float>;
std::string WriteFormat(const std::vector<WriteItem>& items);  // no line end

// "INPUT #" reader over a text: items separated by commas or line ends; a quoted text runs to
// its closing quote; raises 62 when asked for an item past the end.
struct SequentialReader {
    explicit SequentialReader(std::string text);
    std::string readText();
    float readNumber();  // Val of the item
    bool atEnd() const;

private:
    std::string text_;
    std::size_t pos_ = 0;
};

// Binary fields of random-access records (little-endian).
std::string SingleToBytes(float x);  // MKS$: IEEE single, 4 bytes
float BytesToSingle(std::string_view b4);  // CVS
std::string IntegerToBytes(int16_t x);  // MKI$: 2 bytes
int16_t BytesToInteger(std::string_view b2);  // CVI

}  // namespace tvx
