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

#include <filesystem>
#include <string>
#include <string_view>

namespace tvx {

// Why `target` cannot be written ("" when it can): "is a folder", "is a FIFO", "is a
// device", "is a socket", or, for a name in /dev or /proc such as /dev/stdout, that it names
// no file. Links are followed.
std::string WhyNotWritable(const std::filesystem::path& target);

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
};

// A file or folder made durable (fsync; a file system that cannot is no error); "" is the
// current folder.
void SyncToDisk(const std::filesystem::path& path);

// Gives `from` the name `to` only when nothing has that name, in one step, so that two
// writers never take one name: false when the name is taken (`from` stays). Other failures
// raise the file errors.
bool MoveToFreeName(const std::filesystem::path& from, const std::filesystem::path& to);

// The system calls the writer makes, in one record so that a test can make one of them fail.
struct FileWriterCalls {
    ssize_t (*write)(int fd, const void* bytes, size_t count);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*renameNoReplace)(const char* from, const char* to);  // EEXIST when `to` is taken
};
extern FileWriterCalls fileWriterCalls;

}  // namespace tvx
