// ./torvalex --export as a user runs it: no window, the files beside the user, the exit status
// and the message on standard error.
#include <gtest/gtest.h>

#include <sys/wait.h>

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

}  // namespace
}  // namespace tvx::e2e
