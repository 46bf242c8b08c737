#pragma once
// Host files replaced whole. Each is written under a temporary name beside its target, made
// durable (fsync) and renamed over the target, whose folder is then made durable too, so that
// the target is always the old file or the new one, also after a crash.
// - Only a regular file, or a name where there is nothing, is ever replaced. A symbolic link
//   is followed to the file it names: that file is replaced and the link stays. A file replaced
//   keeps its mode (and its owner and group, where the program may set them); a new one gets
//   0666 less the umask.
// - A target that changed while its replacement was written (another file now has its name,
//   or one appeared where there was none) is left as it now is: error 75.
#include <sys/types.h>
#include <time.h>

#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>

namespace tvx {

// Why `target` cannot be written ("" when it can): "is a folder", "is a FIFO", "is a
// device", "is a socket", or, for a name in /dev or /proc such as /dev/stdout, that it names
// no file. Links are followed.
std::string WhyNotWritable(const std::filesystem::path& target);

// The file a write of `target` would replace: links followed, its folder's links resolved, so
// that two names of one file give one path; empty when it names no file the program may replace.
std::filesystem::path WrittenFile(const std::filesystem::path& target);

// One replacement: created by the constructor (error 53 when WhyNotWritable has a reason),
// filled by write(), completed by finish() and put in place by place(). Dropped, with its
// temporary, when it goes before place().
class FileAside {
public:
    explicit FileAside(const std::filesystem::path& target);
    ~FileAside();
    FileAside(FileAside&& other) noexcept;
    FileAside(const FileAside&) = delete;
    FileAside& operator=(const FileAside&) = delete;
    FileAside& operator=(FileAside&&) = delete;

    void write(std::string_view bytes);
    void finish();  // on the disk, closed
    void checkTarget() const;  // 75 when the target changed since the constructor saw it
    void place();  // checked, renamed over the target; the folder on the disk

private:
    void drop();

    std::filesystem::path target_;  // links followed
    std::filesystem::path temporary_;
    int fd_ = -1;
    bool existed_ = false;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    // A file made in the place of a removed one may get its inode number again: its change
    // time tells them apart.
    struct timespec changed_ {};
};

// Files replaced together: each member is written aside by its owner (whole or in blocks, as
// it likes) and finished; place() then checks every target before the first rename and
// renames them in the order they were added, so that a change found at the last target leaves
// every one as it was. Members that are not placed are dropped with the set.
class FileSet {
public:
    FileAside& add(const std::filesystem::path& target);  // a reference that stays valid
    // `at` tells the member at hand when an error is raised (checked or renamed); `placed`
    // counts the members renamed so far: the first `placed` targets are new, the others as
    // they were.
    void place(std::size_t& at, std::size_t& placed);

private:
    std::deque<FileAside> members_;
};

// A file or folder made durable (fsync; a file system that cannot is no error); "" is the
// current folder.
void SyncToDisk(const std::filesystem::path& path);

// Gives `from` the name `to` only when nothing has that name, in one step, so that two
// writers never take one name: false when the name is taken (`from` stays). Other failures
// raise the file errors.
bool MoveToFreeName(const std::filesystem::path& from, const std::filesystem::path& to);

// Whether the process was started with its standard output closed (`>&-`).
bool StandardOutputClosed();

// The system calls the writer makes, in one record so that a test can make one of them fail.
struct FileWriterCalls {
    ssize_t (*write)(int fd, const void* bytes, size_t count);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*renameNoReplace)(const char* from, const char* to);  // EEXIST when `to` is taken
};
extern FileWriterCalls fileWriterCalls;

}  // namespace tvx
