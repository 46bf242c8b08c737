// The shared writer of host files: what it replaces, what it keeps, and that a write, fsync or
// rename failing, or a target changed underneath, leaves the old file and reports the error.
#include "platform/files/file_writer.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "platform/errors/numbered_error.h"
#include "platform/files/files.h"
#include "tests/testing/error_of.h"
#include "tests/testing/file_bytes.h"
#include "tests/testing/temp_dir.h"

namespace tvx {
namespace {

namespace fs = std::filesystem;

using testing::ErrorOf;
using testing::FileBytes;

void Put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

void WriteOne(const fs::path& target, const std::string& bytes) {
    fs::path failing;
    WriteFilesTogether({{target, bytes}}, failing);
}

int Temporaries(const fs::path& dir) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        n += entry.path().filename().string().starts_with(".tvx-write-") ? 1 : 0;
    return n;
}

mode_t ModeOf(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

struct Writer : ::testing::Test {
    testing::TempDir dir;
    fs::path file = dir.path / "OUT.frd";
    FileWriterCalls saved = fileWriterCalls;
    ~Writer() override { fileWriterCalls = saved; }
};

TEST_F(Writer, ANewFileGetsTheModeTheUmaskAllows) {
    const mode_t mask = ::umask(027);
    WriteOne(file, "new");
    ::umask(mask);
    EXPECT_EQ(FileBytes(file), "new");
    EXPECT_EQ(ModeOf(file), 0640u);  // 0666 less the umask, not a fixed 0644
}

TEST_F(Writer, AReplacedFileKeepsItsModeAndALinkKeepsBeingALink) {
    Put(file, "old");
    ::chmod(file.c_str(), 0604);
    const bool root = ::geteuid() == 0;  // only root may keep another user's ownership
    if (root) {
        ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    }
    const fs::path link = dir.path / "LINK.frd";
    fs::create_symlink("OUT.frd", link);
    WriteOne(link, "new");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(FileBytes(file), "new");
    EXPECT_EQ(ModeOf(file), 0604u);
    struct stat st {};
    ::stat(file.c_str(), &st);
    if (root) {
        EXPECT_EQ(st.st_uid, 65534u);
    }
    const fs::path dangling = dir.path / "DANGLING.frd";  // a link to a file still to be made
    fs::create_symlink("MADE.frd", dangling);
    WriteOne(dangling, "made");
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(FileBytes(dir.path / "MADE.frd"), "made");
    EXPECT_EQ(Temporaries(dir.path), 0);
}

// Durable before it has the name, and the name durable after: the file is synced before
// the rename, its folder after it.
TEST_F(Writer, TheFileIsSyncedBeforeItsRenameAndTheFolderAfter) {
    static std::string steps;
    steps.clear();
    fileWriterCalls = {
        [](int fd, const void* bytes, size_t n) { return steps += "write ", ::write(fd, bytes, n); },
        [](int fd) { return steps += "fsync ", ::fsync(fd); },
        [](const char* from, const char* to) { return steps += "rename ", ::rename(from, to); },
        saved.renameNoReplace};
    WriteOne(file, "new");
    EXPECT_EQ(steps, "write fsync rename fsync ");
    EXPECT_EQ(FileBytes(file), "new");
}

// Nothing but a regular file is replaced: each of these is refused, named, and left as it was.
TEST_F(Writer, WhatIsNoRegularFileIsRefusedAndLeftAlone) {
    const fs::path fifo = dir.path / "FIFO", folder = dir.path / "DIR", socket = dir.path / "SOCK",
                   toNull = dir.path / "NULL", stdoutLink = dir.path / "STDOUT";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    fs::create_directory(folder);
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket.c_str());
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    fs::create_symlink("/dev/null", toNull);
    fs::create_symlink("/dev/stdout", stdoutLink);
    // A folder on the way that is a link into /proc or /dev is seen through.
    fs::create_symlink("/proc", dir.path / "p");
    fs::create_symlink("/dev", dir.path / "d");
    const struct {
        fs::path target;
        const char* why;
    } cases[] = {{fifo, "is a FIFO"},
                 {folder, "is a folder"},
                 {socket, "is a socket"},
                 {toNull, "names no file the program may replace"},
                 {"/dev/stdout", "names no file the program may replace"},
                 {stdoutLink, "names no file the program may replace"},
                 {dir.path / "p" / "self" / "fd" / "1", "names no file the program may replace"},
                 {dir.path / "d" / "null", "names no file the program may replace"},
                 {dir.path / "d" / "new-file", "names no file the program may replace"}};
    for (const auto& c : cases) {
        EXPECT_EQ(WhyNotWritable(c.target), c.why) << c.target;
        EXPECT_EQ(ErrorOf([&] { WriteOne(c.target, "x"); }), err::FileNotFound) << c.target;
    }
    ::close(s);
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_EQ(fs::status(socket).type(), fs::file_type::socket);
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(fs::is_symlink(toNull));
    EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
    EXPECT_EQ(Temporaries(dir.path), 0);
    EXPECT_EQ(WhyNotWritable(dir.path / "NEW.csv"), "");
}

// Two names of one file, through a link to it or to its folder, are one file to the writer.
TEST_F(Writer, TwoNamesOfOneFileAreOneWrittenFile) {
    Put(file, "x");
    fs::create_symlink("OUT.frd", dir.path / "LINK.frd");
    fs::create_directory(dir.path / "sub");
    fs::create_symlink("..", dir.path / "sub" / "up");
    fs::create_symlink("NEW.frd", dir.path / "TO-NEW.frd");
    EXPECT_EQ(WrittenFile(dir.path / "LINK.frd"), WrittenFile(file));
    EXPECT_EQ(WrittenFile(dir.path / "sub" / "up" / "OUT.frd"), WrittenFile(file));
    EXPECT_EQ(WrittenFile(dir.path / "sub" / ".." / "TO-NEW.frd"), WrittenFile(dir.path / "NEW.frd"));
    EXPECT_NE(WrittenFile(dir.path / "OTHER.frd"), WrittenFile(file));
    EXPECT_EQ(WrittenFile("/dev/stdout"), fs::path());
}

// The target as the failing step finds it: the old file, named in the report, no temporary.
TEST_F(Writer, AFailingStepKeepsTheOldFileAndReportsIt) {
    static fs::path target;
    target = file;
    const struct {
        const char* step;
        FileWriterCalls calls;
        int error;
    } cases[] = {
        {"write",
         {[](int, const void*, size_t) -> ssize_t { return errno = ENOSPC, -1; }, ::fsync, ::rename,
          saved.renameNoReplace},
         err::DiskFull},
        {"fsync", {::write, [](int) { return errno = EIO, -1; }, ::rename, saved.renameNoReplace},
         err::DeviceIO},
        {"rename",
         {::write, ::fsync, [](const char*, const char*) { return errno = EACCES, -1; },
          saved.renameNoReplace},
         err::PermissionDenied},
        // Another copy put a file of its own in the target's place meanwhile: that one stays.
        {"replaced",
         {[](int fd, const void* bytes, size_t n) {
              Put(target.string() + ".other", "other");
              fs::rename(target.string() + ".other", target);
              return ::write(fd, bytes, n);
          },
          ::fsync, ::rename, saved.renameNoReplace},
         err::PathAccess},
        // The same while another link keeps the old file alive: its link count alone would not
        // tell, only that the name now holds another file.
        {"replaced, old file kept",
         {[](int fd, const void* bytes, size_t n) {
              static int kept = 0;
              fs::create_hard_link(target, target.string() + ".kept" + std::to_string(++kept));
              Put(target.string() + ".other", "other");
              fs::rename(target.string() + ".other", target);
              return ::write(fd, bytes, n);
          },
          ::fsync, ::rename, saved.renameNoReplace},
         err::PathAccess},
    };
    for (const auto& c : cases) {
        Put(file, "old");
        fileWriterCalls = c.calls;
        fs::path failing;
        const int raised = ErrorOf([&] {
            WriteFilesTogether({{dir.path / "FIRST", "1"}, {file, "new"}}, failing);
        });
        fileWriterCalls = saved;
        EXPECT_EQ(raised, c.error) << c.step;
        const bool replaced = std::string(c.step).starts_with("replaced");
        for (const auto& entry : fs::directory_iterator(dir.path))
            if (entry.path().string().starts_with(file.string() + ".kept")) fs::remove(entry.path());
        EXPECT_EQ(failing, replaced ? file : dir.path / "FIRST") << c.step;
        EXPECT_EQ(FileBytes(file), replaced ? "other" : "old") << c.step;
        EXPECT_FALSE(fs::exists(dir.path / "FIRST")) << c.step;  // the set is not half replaced
        EXPECT_EQ(Temporaries(dir.path), 0) << c.step;
    }
}

}  // namespace
}  // namespace tvx
