// ./torvalex --export as a user runs it: no window, the files beside the user, the exit status
// and the message on standard error.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/e2e/drive_fixtures.h"
#include "tests/e2e/scenario_runner.h"
#include "tests/testing/export_files.h"

namespace tvx::e2e {
namespace {

namespace fs = std::filesystem;

fs::path ProgramPath() {
    return fs::canonical("/proc/self/exe").parent_path() / "torvalex";
}

int RunIn(const fs::path& dir, const std::string& arguments) {
    const int status = std::system(("cd '" + dir.string() + "' && '" + ProgramPath().string() + "' " +
                                    arguments + " > out.txt 2> err.txt")
                                       .c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ExportBinary : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(ProgramPath())) GTEST_SKIP() << "torvalex is not built";
        WriteArchive(work.root / "drive", SampleWoofers());
        WriteBoxFile(work.root / "drive", "ROAD.BX", StoredReflexBox);
    }
    TempDrive work;
};

TEST_F(ExportBinary, WritesTheThreeFilesNamedAsTheBoxWasTyped) {
    ASSERT_EQ(RunIn(work.root, "--drive drive --export road.bx --date 12-23-2026"), 0)
        << ReadWholeFile(work.root / "err.txt");
    EXPECT_EQ(ReadWholeFile(work.root / "err.txt"), "");
    for (const char* name : {"road.frd", "road.zma"}) {
        const testing::ReadTable t = testing::ReadFrdOrZma(ReadWholeFile(work.root / name));
        ASSERT_FALSE(t.comments.empty()) << name;
        EXPECT_EQ(t.comments[0], " TORVALEX vers. M/6, 12-23-2026");
        EXPECT_EQ(t.rows.size(), 141u) << name;
    }
    EXPECT_EQ(testing::ReadCsv(ReadWholeFile(work.root / "road.csv")).rows.size(), 141u);
}

// A failed export says in English what failed and what to do, with the program's error
// number, ends with 1 and writes nothing.
TEST_F(ExportBinary, AFailedExportSaysWhyInEnglishAndWritesNothing) {
    WriteBoxFile(
        work.root / "drive", "OTHER.BX",
        " 1            W21-PRO\r\n30,6.650105,7.779349E-02,.1290357,4.254471E-03,0,\"12-21-2024\"\r\n");
    const std::string drive = (work.root / "drive").string();
    const struct {
        const char* arguments;
        std::string message;
    } cases[] = {
        {"NONE.BX --frd x.frd",
         "torvalex: NONE.BX: no box file of that name in " + drive +
             "/HFX/SPEAKERS, or it is damaged; check the name and --drive DIR (error 53)\n"},
        {"OTHER.BX --frd x.frd",
         "torvalex: OTHER.BX: woofer W21-PRO is not in the archive; store it there or import it with --import "
         "(error 53)\n"},
        {"ROAD.BX --frd no-dir/x.frd",
         "torvalex: ROAD.BX: no-dir/x.frd: a folder on the path does not exist; check the path (error 76)\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunIn(work.root, std::string("--drive drive --export ") + c.arguments), 1) << c.arguments;
        EXPECT_EQ(ReadWholeFile(work.root / "err.txt"), c.message);
        EXPECT_FALSE(fs::exists(work.root / "x.frd"));
    }
}

// Only a regular file is ever replaced: what is none is named, and nothing is written.
TEST_F(ExportBinary, ATargetThatIsNoFileIsRefusedAndNothingWritten) {
    ASSERT_EQ(::mkfifo((work.root / "pipe").c_str(), 0666), 0);
    fs::create_directory(work.root / "folder");
    const struct {
        const char* target;
        const char* why;
    } cases[] = {{"folder", "is a folder"},
                 {"pipe", "is a FIFO"},
                 {"/dev/null", "names no file the program may replace"},
                 {"/dev/stdout", "names no file the program may replace"}};
    for (const auto& c : cases) {
        EXPECT_EQ(
            RunIn(work.root, std::string("--drive drive --export ROAD.BX --zma z.zma --csv ") + c.target), 1)
            << c.target;
        EXPECT_EQ(ReadWholeFile(work.root / "err.txt"),
                  std::string("torvalex: ROAD.BX: ") + c.target + " " + c.why +
                      "; nothing written (give the name of a file, or - for standard output)\n");
        EXPECT_FALSE(fs::exists(work.root / "z.zma"));
    }
    EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
    EXPECT_EQ(fs::status(work.root / "pipe").type(), fs::file_type::fifo);
}

TEST_F(ExportBinary, DashWritesOneFileToStandardOutput) {
    ASSERT_EQ(RunIn(work.root, "--drive drive --export ROAD.BX --csv - --frd r.frd"), 0)
        << ReadWholeFile(work.root / "err.txt");
    EXPECT_EQ(testing::ReadCsv(ReadWholeFile(work.root / "out.txt")).rows.size(), 141u);
    EXPECT_TRUE(fs::exists(work.root / "r.frd"));
    EXPECT_FALSE(fs::exists(work.root / "-"));
    EXPECT_EQ(RunIn(work.root, "--drive drive --export ROAD.BX --csv - --zma -"), 2);
    EXPECT_EQ(ReadWholeFile(work.root / "out.txt"), "");
}

// The export only reads the drive: a read-only one, another user's one, and one without an
// archive, where it makes none.
TEST_F(ExportBinary, OnlyReadsTheDrive) {
    if (!Mount::Available() || ::geteuid() != 0) GTEST_SKIP() << "needs root";
    fs::permissions(work.root, fs::perms::all);
    {
        const auto readOnly = Mount::ReadOnly(work.root / "drive");
        EXPECT_EQ(RunIn(work.root, "--drive drive --export ROAD.BX --csv ro.csv"), 0)
            << ReadWholeFile(work.root / "err.txt");
    }
    // Another user's drive (the archive not writable for this user: it used to be error 70).
    EXPECT_EQ(std::system(("cd '" + work.root.string() +
                           "' && setpriv --reuid=65534 --regid=65534 --clear-groups '" +
                           ProgramPath().string() + "' --drive drive --export ROAD.BX --csv nobody.csv")
                              .c_str()),
              0);
    EXPECT_EQ(testing::ReadCsv(ReadWholeFile(work.root / "nobody.csv")).rows.size(), 141u);
    fs::remove(ArchiveFile(work.root / "drive"));
    EXPECT_EQ(RunIn(work.root, "--drive drive --export ROAD.BX --csv none.csv"), 1);
    EXPECT_TRUE(fs::is_empty(ArchiveFile(work.root / "drive").parent_path()));
    EXPECT_EQ(RunIn(work.root, "--drive nodrive --export ROAD.BX --csv none.csv"), 1);
    EXPECT_FALSE(fs::exists(work.root / "nodrive"));
}

}  // namespace
}  // namespace tvx::e2e
