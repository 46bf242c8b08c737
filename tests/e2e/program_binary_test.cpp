// The built program as a user starts it: ./torvalex in a real window under Xvfb, and
// ./torvalex --headless, each compared with what the same keys give inside the test.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "archive/woofer_record.h"
#include "platform/hosts/headless_host.h"
#include "shell/shell.h"
#include "tests/e2e/drive_fixtures.h"
#include "tests/e2e/scenario_runner.h"

namespace tvx::e2e {
namespace {

// The program is built beside this test.
std::filesystem::path ProgramPath() {
    return std::filesystem::canonical("/proc/self/exe").parent_path() / "torvalex";
}

int RunCommand(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ProgramBinary : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(ProgramPath())) GTEST_SKIP() << "torvalex is not built";
    }
    TempDrive work;
};

TEST_F(ProgramBinary, WindowShowsTheHeadlessPage) {
    const std::string script = std::string(TVX_SOURCE_DIR) + "/tools/window-test.sh";
    const int result =
        RunCommand("bash '" + script + "' '" + ProgramPath().string() + "' '" +
                   (work.root / "window").string() + "' > '" + (work.root / "log").string() + "' 2>&1");
    if (result == 77) GTEST_SKIP() << "Xvfb, xdotool or ImageMagick missing";
    EXPECT_EQ(result, 0) << ReadWholeFile(work.root / "log");
}

// A road typed through --keys: the grid the program writes at its end is the one the same
// keys leave inside the test.
TEST_F(ProgramBinary, HeadlessRunWritesTheGridOfItsLastScreen) {
    const std::string keys =
        "24\n30\n4\n\n0.383\n\n\n0.035\n0.1\n8\n0.005\n6\n40\n100\nCLI\nACME\nSE"
        "k215\n7.36\nS71aA";
    WriteWholeFile(work.root / "road.keys", keys);
    const std::filesystem::path drive = work.root / "drive";
    ASSERT_EQ(RunCommand("'" + ProgramPath().string() + "' --drive '" + drive.string() + "' --printer '" +
                         (work.root / "printer.bin").string() + "' --headless --keys '" +
                         (work.root / "road.keys").string() + "' --grid '" +
                         (work.root / "grid.txt").string() + "'"),
              0);

    TempDrive inside;
    auto program = std::make_unique<Program>();
    inside.attach(*program);
    RunHeadless(program->con, keys, {}, [&] { StartProgram(*program); });
    EXPECT_EQ(ReadWholeFile(work.root / "grid.txt"), program->con.page.gridText() + "\n");
}

// The first start on an empty drive puts the example woofers into the archive, so that a new
// user can browse and design at once; the program started from the command line must do the
// same as the program started inside a test.
TEST_F(ProgramBinary, FirstStartOnAnEmptyDriveHasTheExampleArchive) {
    WriteWholeFile(work.root / "none.keys", "");
    const std::filesystem::path drive = work.root / "new-drive";
    ASSERT_EQ(RunCommand("'" + ProgramPath().string() + "' --drive '" + drive.string() + "' --printer '" +
                         (work.root / "printer.bin").string() + "' --headless --keys '" +
                         (work.root / "none.keys").string() + "'"),
              0);

    TempDrive inside;
    auto program = std::make_unique<Program>();
    program->con.files.driveRoot = inside.root;
    RunHeadless(program->con, "", {}, [&] { StartProgram(*program); });
    const std::filesystem::path seeded = ArchiveFile(inside.root);
    ASSERT_TRUE(std::filesystem::exists(seeded));
    ASSERT_TRUE(std::filesystem::exists(ArchiveFile(drive))) << "no archive on the program's new drive";
    EXPECT_EQ(ReadWholeFile(ArchiveFile(drive)), ReadWholeFile(seeded));
}

}  // namespace
}  // namespace tvx::e2e
