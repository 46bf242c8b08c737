// The drive: DOS path resolution, error numbers, record files, text files and the
// sequential and binary field forms.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <functional>
#include <set>

#include "platform/errors/numbered_error.h"
#include "platform/files/field_forms.h"
#include "platform/files/file_writer.h"
#include "platform/files/files.h"
#include "tests/testing/error_of.h"
#include "tests/testing/file_bytes.h"

namespace tvx {
namespace {

namespace fs = std::filesystem;

using testing::ErrorOf;
using testing::FileBytes;

void Touch(const fs::path& p, const std::string& bytes = "") {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Each test owns a drive of its own (the private temporary one of FileSystem).
struct Drive : ::testing::Test {
    FileSystem files;
    fs::path root = files.root();
};

TEST_F(Drive, NamesResolveCaseInsensitivelyComponentByComponent) {
    Touch(root / "HFX" / "woofers" / "Woofers.new");
    EXPECT_TRUE(files.exists("\\HFX\\Woofers\\Woofers.NEW"));
    EXPECT_EQ(files.resolve("\\hfx\\WOOFERS\\woofers.new"), root / "HFX" / "woofers" / "Woofers.new");
    // A missing part keeps the name as given, so creating it makes that name.
    EXPECT_EQ(files.resolve("\\HFX\\SPEAKERS\\Box.1"), root / "HFX" / "SPEAKERS" / "Box.1");
    EXPECT_FALSE(files.exists("\\HFX\\SPEAKERS"));
}

TEST_F(Drive, ExactNameFirstThenTheFirstCaseVariantInOrder) {
    Touch(root / "ab");
    Touch(root / "AB");
    Touch(root / "aB");
    EXPECT_EQ(files.resolve("\\ab"), root / "ab");
    EXPECT_EQ(files.resolve("\\Ab"), root / "AB");
}

TEST_F(Drive, RelativePathsAndDotDotStayOnTheDrive) {
    files.makeDirs("\\HFX\\Woofers");
    files.changeDir("\\hfx");
    EXPECT_EQ(files.currentDir, "\\HFX");
    files.changeDir("woofers");
    EXPECT_EQ(files.currentDir, "\\HFX\\Woofers");
    EXPECT_EQ(files.resolve("..\\..\\..\\x"), root / "x");
    EXPECT_EQ(files.resolve("C:\\x"), root / "x");
    files.changeDir("..");
    EXPECT_EQ(files.currentDir, "\\HFX");
    files.changeDir("\\");
    EXPECT_EQ(files.currentDir, "\\");
    EXPECT_EQ(ErrorOf([&] { files.changeDir("\\NOPE"); }), err::PathNotFound);
}

TEST_F(Drive, IllegalCharactersAreABadFileName) {
    for (const char* name : {"a/b", "a*b", "what?", "ab:c", "a|b", "tab\tname"})
        EXPECT_EQ(ErrorOf([&] { files.resolve(name); }), err::BadFileName) << name;
}

TEST_F(Drive, ListGivesSortedNames) {
    files.makeDirs("\\D");
    Touch(root / "D" / "b");
    Touch(root / "D" / "a");
    EXPECT_EQ(files.list("\\d"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ErrorOf([&] { files.list("\\E"); }), err::PathNotFound);
    Touch(root / "F");
    EXPECT_EQ(ErrorOf([&] { files.makeDirs("\\F\\G"); }), err::PathNotFound);
}

TEST(PrivateDrive, IsMadeOnFirstUseAndRemovedWithTheLastCopy) {
    fs::path made;
    {
        FileSystem files;
        made = files.root();
        EXPECT_TRUE(fs::is_directory(made));
        FileSystem copy = files;
        EXPECT_EQ(copy.root(), made);
    }
    EXPECT_FALSE(fs::exists(made));
}

TEST(FileErrors, ErrnoMapsToTheProgramsNumbers) {
    struct Case {
        int errnoValue;
        bool pathPart;
        int number;
    };
    const Case cases[] = {
        {ENOENT, false, 53}, {ENOENT, true, 76},   {EACCES, false, 70}, {EPERM, false, 70},
        {EROFS, false, 70},  {ENOSPC, false, 61},  {EIO, false, 57},    {ENAMETOOLONG, false, 64},
        {EINVAL, false, 64}, {ENOTDIR, false, 76}, {EBUSY, false, 75},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf([&] { RaiseFileError(c.errnoValue, c.pathPart); }), c.number) << c.errnoValue;
}

TEST_F(Drive, RandomFileIsCreatedAndHoldsRecordsFromOne) {
    files.makeDirs("\\HFX\\Woofers");
    RandomFile file(files, "\\HFX\\Woofers\\Woofers.NEW", 128);
    EXPECT_EQ(file.lengthBytes(), 0);
    std::string record(128, 'r');
    file.writeRecord(2, record);
    EXPECT_EQ(file.lengthBytes(), 256);
    EXPECT_EQ(file.readRecord(2), record);
    EXPECT_EQ(file.readRecord(1), std::string(128, '\0'));
    EXPECT_EQ(file.readRecord(3), std::string(128, '\0'));
    file.writeRecord(1, "short");
    EXPECT_EQ(file.readRecord(1), "short" + std::string(123, '\0'));
    EXPECT_EQ(ErrorOf([&] { file.readRecord(0); }), err::BadRecordNumber);
    EXPECT_EQ(ErrorOf([&] { file.writeRecord(1, std::string(129, 'x')); }), err::IllegalCall);
    file.close();
    EXPECT_EQ(ErrorOf([&] { file.readRecord(1); }), err::BadFileNumber);
    EXPECT_EQ(FileBytes(root / "HFX" / "Woofers" / "Woofers.NEW").substr(128), record);
}

TEST_F(Drive, RandomFileInAMissingDirectoryIsPathNotFound) {
    EXPECT_EQ(ErrorOf([&] { RandomFile file(files, "\\HFX\\Woofers\\Woofers.NEW", 128); }),
              err::PathNotFound);
}

TEST_F(Drive, TextFilesAreCodePage437OnDiskAndReplaced) {
    files.makeDirs("\\HFX\\SPEAKERS");
    WriteTextFile(files, "\\HFX\\SPEAKERS\\BOX.1", "old\r\n");
    WriteTextFile(files, "\\HFX\\SPEAKERS\\box.1", "città\r\n");
    EXPECT_EQ(FileBytes(root / "HFX" / "SPEAKERS" / "BOX.1"), "citt\x85\r\n");
    EXPECT_EQ(ReadTextFile(files, "\\hfx\\speakers\\Box.1"), "città\r\n");
    EXPECT_EQ(files.list("\\HFX\\SPEAKERS"), std::vector<std::string>{"BOX.1"});  // no temporary left
}

TEST_F(Drive, TextFileErrors) {
    files.makeDirs("\\HFX");
    EXPECT_EQ(ErrorOf([&] { ReadTextFile(files, "\\HFX\\NONE.TXT"); }), err::FileNotFound);
    EXPECT_EQ(ErrorOf([&] { ReadTextFile(files, "\\NODIR\\NONE.TXT"); }), err::PathNotFound);
    EXPECT_EQ(ErrorOf([&] { WriteTextFile(files, "\\NODIR\\X.TXT", "x"); }), err::PathNotFound);
    EXPECT_EQ(ErrorOf([&] { WriteTextFile(files, "\\HFX", "x"); }), err::PathAccess);
}

TEST_F(Drive, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    files.makeDirs("\\SPK");
    WriteTextFile(files, "\\SPK\\KEEP.TXT", "kept");
    // A file size limit makes the write fail part way, as a full disk would.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    tight.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &tight);
    int raised = ErrorOf([&] { WriteTextFile(files, "\\SPK\\KEEP.TXT", std::string(4096, 'n')); });
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(raised, err::DiskFull);
    EXPECT_EQ(ReadTextFile(files, "\\SPK\\KEEP.TXT"), "kept");
    EXPECT_EQ(files.list("\\SPK"), std::vector<std::string>{"KEEP.TXT"});
}

// What a user can plant where the program expects a file of its own: nothing but a regular
// file is read or written, whatever its size, and nothing waits; a box file is read up to a
// bound far above any real one.
TEST_F(Drive, OnlyRegularFilesAreOpenedAndTextFilesAreBounded) {
    files.makeDirs("\\P");
    const fs::path dir = root / "P";
    ASSERT_EQ(::mkfifo((dir / "FIFO").c_str(), 0666), 0);
    fs::create_symlink("/dev/zero", dir / "ZERO");
    fs::create_symlink("/dev/null", dir / "NULL");
    Touch(dir / "AT.LIM", std::string(TextFileLimit, 'x'));
    Touch(dir / "PAST.LIM", std::string(TextFileLimit + 1, 'x'));
    {
        std::ofstream huge(dir / "HUGE", std::ios::binary);  // sparse: 3 GB on no disk space
        huge.seekp(3L << 30);
        huge << 'x';
    }
    for (const char* name : {"FIFO", "ZERO", "NULL", "PAST.LIM", "HUGE"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ErrorOf([&] { ReadTextFile(files, std::string("\\P\\") + name); }), err::FileNotFound);
    }
    EXPECT_EQ(ReadTextFile(files, "\\P\\AT.LIM").size(), TextFileLimit);
    for (const char* name : {"FIFO", "ZERO", "NULL"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ErrorOf([&] { RandomFile file(files, std::string("\\P\\") + name, 128); }),
                  err::FileNotFound);
        // Stored over: refused the same way, and the FIFO or the link stays as it was.
        EXPECT_EQ(ErrorOf([&] { WriteTextFile(files, std::string("\\P\\") + name, "box"); }),
                  err::FileNotFound);
    }
    EXPECT_EQ(fs::symlink_status(dir / "FIFO").type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_symlink(dir / "NULL"));
    EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
}

// A host file is read whole up to its limit, taken at the limit and refused one byte past it.
TEST_F(Drive, AHostFileIsReadUpToItsLimit) {
    Touch(root / "AT", std::string(100, 'a'));
    Touch(root / "PAST", std::string(101, 'a'));
    std::string bytes;
    EXPECT_EQ(ReadHostFile(root / "AT", 100, bytes).outcome, HostFileRead::Read);
    EXPECT_EQ(bytes, std::string(100, 'a'));
    EXPECT_EQ(ReadHostFile(root / "PAST", 100, bytes).outcome, HostFileRead::TooLarge);
    EXPECT_EQ(bytes, "");
    EXPECT_EQ(ReadHostFile(root / "NONE", 100, bytes).outcome, HostFileRead::Missing);
    const HostFileRead folder = ReadHostFile(root, 100, bytes);
    EXPECT_EQ(folder.outcome, HostFileRead::NotAFile);
    EXPECT_STREQ(folder.kind, "is a folder");
}

// The archive directory removed from another shell while the archive is open: the record
// would go into a file no longer on the drive, so the write is the missing path's error.
TEST_F(Drive, ARecordWrittenAfterItsFileLeftTheDriveIsAnError) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& dir)> remove;
        int number;
    };
    const Case cases[] = {
        {"directory removed", [](const fs::path& dir) { fs::remove_all(dir); }, err::PathNotFound},
        {"file removed", [](const fs::path& dir) { fs::remove(dir / "W.NEW"); }, err::FileNotFound},
        {"file replaced", [](const fs::path& dir) { fs::rename(dir / "OTHER", dir / "W.NEW"); },
         err::FileNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        files.makeDirs("\\W");
        Touch(root / "W" / "OTHER");
        RandomFile file(files, "\\W\\W.NEW", 128);
        file.writeRecord(1, "first");
        c.remove(root / "W");
        EXPECT_EQ(ErrorOf([&] { file.writeRecord(2, "second"); }), c.number);
        fs::remove_all(root / "W");
    }
}

// A tree built aside is on the disk before it takes its name: each of its files and folders
// is synced, then the folder that holds it.
TEST_F(Drive, ATreeBuiltAsideIsSyncedBeforeItsRename) {
    static std::vector<std::string> synced;
    synced.clear();
    const FileWriterCalls saved = fileWriterCalls;
    fileWriterCalls.fsync = [](int fd) {
        synced.push_back(fs::read_symlink("/proc/self/fd/" + std::to_string(fd)).filename().string());
        return ::fsync(fd);
    };
    files.makeDirs("\\D");
    BuildDirectoryAside(files, "\\D\\TREE", [&](const std::string& tree) {
        files.makeDirs(tree + "\\SUB");
        RandomFile(files, tree + "\\SUB\\R.NEW", 128).writeRecord(1, "record");
    });
    fileWriterCalls = saved;
    ASSERT_EQ(synced.size(), 4u);
    EXPECT_EQ(std::set<std::string>(synced.begin(), synced.begin() + 2),
              (std::set<std::string>{"SUB", "R.NEW"}));
    EXPECT_TRUE(synced[2].starts_with(".TREE-"));  // the tree, still under its stand-in's name
    EXPECT_EQ(synced[3], "D");
}

TEST_F(Drive, ADirectoryBuiltAsideAppearsWholeOrNotAtAll) {
    files.makeDirs("\\D");
    EXPECT_EQ(ErrorOf([&] {
                  BuildDirectoryAside(files, "\\D\\TREE", [&](const std::string& tree) {
                      files.makeDirs(tree + "\\SUB");
                      RaiseError(err::DiskFull);
                  });
              }),
              err::DiskFull);
    EXPECT_TRUE(files.list("\\D").empty());  // neither the tree nor its stand-in

    EXPECT_TRUE(BuildDirectoryAside(files, "\\D\\TREE", [&](const std::string& tree) {
        EXPECT_FALSE(files.exists("\\D\\TREE"));
        WriteTextFile(files, tree + "\\F.TXT", "whole");
    }));
    EXPECT_EQ(ReadTextFile(files, "\\D\\TREE\\F.TXT"), "whole");
    // Made meanwhile by another copy: that tree stays, the stand-in goes.
    EXPECT_FALSE(BuildDirectoryAside(files, "\\D\\TREE", [&](const std::string& tree) {
        WriteTextFile(files, tree + "\\F.TXT", "second");
    }));
    EXPECT_EQ(ReadTextFile(files, "\\D\\TREE\\F.TXT"), "whole");
    EXPECT_EQ(files.list("\\D"), std::vector<std::string>{"TREE"});
}

TEST(WriteFormat, QuotedTextsAndBareNumbers) {
    EXPECT_EQ(WriteFormat({std::string("NAME"), 1.5f, 0.25f, -3.0f, 40.0f, std::string("07-01-2026")}),
              "\"NAME\",1.5,.25,-3,40,\"07-01-2026\"");
    EXPECT_EQ(WriteFormat({}), "");
}

TEST(SequentialReader, ReadsABoxFile) {
    SequentialReader in(" 1             WOOFER X        B6\r\n40.5,.7,.05,\"12-23-2026\"\r\n");
    EXPECT_FLOAT_EQ(in.readNumber(), 1.0f);
    EXPECT_EQ(in.readText(), "WOOFER X        B6");
    EXPECT_FLOAT_EQ(in.readNumber(), 40.5f);
    EXPECT_FLOAT_EQ(in.readNumber(), 0.7f);
    EXPECT_FLOAT_EQ(in.readNumber(), 0.05f);
    EXPECT_EQ(in.readText(), "12-23-2026");
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(ErrorOf([&] { in.readText(); }), err::InputPastEnd);
    EXPECT_EQ(ErrorOf([&] { in.readNumber(); }), err::InputPastEnd);
}

TEST(SequentialReader, ItemsEndAtCommasOutsideQuotes) {
    SequentialReader in(
        "A,B\n\"x, y\" tail,7\n,\x1a"
        "ignored");
    EXPECT_EQ(in.readText(), "A");  // a name with a comma is cut there
    EXPECT_EQ(in.readText(), "B");
    EXPECT_EQ(in.readText(), "x, y");
    EXPECT_FLOAT_EQ(in.readNumber(), 7.0f);
    EXPECT_EQ(in.readText(), "");
    EXPECT_TRUE(in.atEnd());  // Ctrl-Z ends a DOS text file
}

TEST(BinaryFields, LittleEndianIeeeSingleAndInteger) {
    EXPECT_EQ(SingleToBytes(1.0f), std::string("\x00\x00\x80\x3f", 4));
    EXPECT_EQ(SingleToBytes(-2.5f), std::string("\x00\x00\x20\xc0", 4));
    EXPECT_FLOAT_EQ(BytesToSingle(SingleToBytes(0.0123f)), 0.0123f);
    EXPECT_EQ(IntegerToBytes(5), std::string("\x05\x00", 2));
    EXPECT_EQ(IntegerToBytes(-2), "\xFE\xFF");
    EXPECT_EQ(BytesToInteger("\x34\x12"), 0x1234);
    EXPECT_EQ(BytesToInteger(IntegerToBytes(-32768)), -32768);
    EXPECT_EQ(ErrorOf([] { BytesToSingle("abc"); }), err::IllegalCall);
}

}  // namespace
}  // namespace tvx
