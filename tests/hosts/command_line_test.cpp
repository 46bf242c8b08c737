// The options of the built program: a headless run writes what was asked and ends with 0 when
// its keys are used up; an import runs without a window; options it cannot use end it with 2
// before anything runs.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tvx {
namespace {

namespace fs = std::filesystem;

struct CommandLine : ::testing::Test {
    fs::path program = fs::canonical("/proc/self/exe").parent_path() / "torvalex";
    fs::path dir = fs::temp_directory_path() / ("tvx_command_line_" + std::to_string(getpid()));

    void SetUp() override {
        if (!fs::exists(program)) GTEST_SKIP() << "torvalex is not built";
        fs::create_directories(dir);
        std::ofstream(dir / "keys") << "";
    }
    void TearDown() override { fs::remove_all(dir); }

    int Run(const std::string& options) {
        const std::string command = "'" + program.string() + "' --drive '" + (dir / "drive").string() + "' --printer '" +
                                    (dir / "printer.bin").string() + "' " + options + " >'" + (dir / "out").string() +
                                    "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string In(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(CommandLine, HeadlessRunWritesScreenTextAndSoundLog) {
    ASSERT_EQ(Run("--headless --keys '" + (dir / "keys").string() + "' --date 02-29-2028 --screenshot '" +
                  (dir / "page.png").string() + "' --text '" + (dir / "page.txt").string() + "' --sound-log '" +
                  (dir / "sound.log").string() + "'"),
              0)
        << In("out");
    EXPECT_EQ(In("page.png").substr(1, 3), "PNG");
    const std::string text = In("page.txt");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 30);
    EXPECT_NE(text.find("TORVALEX"), std::string::npos);
    EXPECT_EQ(In("sound.log"), "tone 1000 2\n");  // the page frame of the intro screen
    EXPECT_TRUE(fs::is_directory(dir / "drive" / "HFX" / "Woofers"));
    EXPECT_TRUE(fs::is_directory(dir / "drive" / "HFX" / "SPEAKERS"));
}

TEST_F(CommandLine, UnusableOptionsEndTheRunWithTwo) {
    for (const char* options : {"--date 13-01-2028", "--date 1-1-2028", "--scale 0", "--scale x", "--headless",
                                "--no-such-option", "--keys", "--import", "--dry-run", "--import x --headless --keys k"})
        EXPECT_EQ(Run(options), 2) << options;
    EXPECT_EQ(Run("--help"), 0);
    EXPECT_NE(In("out").find("--sound-log FILE"), std::string::npos);
}

TEST_F(CommandLine, ImportRunsWithoutAWindowAndSumsUp) {
    const fs::path table = fs::path(TVX_SOURCE_DIR) / "tests" / "archive" / "driver_files" / "drivers.csv";
    ASSERT_EQ(Run("--import '" + table.string() + "' --dry-run"), 0) << In("out");
    EXPECT_NE(In("out").find("dry run, nothing written: read 3, imported 2, skipped 1, already present 0\n"),
              std::string::npos)
        << In("out");
    EXPECT_FALSE(fs::exists(dir / "drive" / "HFX"));
    ASSERT_EQ(Run("--import '" + table.string() + "'"), 0) << In("out");
    EXPECT_EQ(fs::file_size(dir / "drive" / "HFX" / "Woofers" / "Woofers.NEW"), 8u * 128);  // 6 examples, 2 taken
    EXPECT_EQ(Run("--import '" + (dir / "missing.csv").string() + "'"), 1);
    EXPECT_NE(In("out").find("cannot read"), std::string::npos);
}

// The window is a module loaded on the first window run: a program without it still runs
// headless, and a window run says which module is missing and ends with a failure status.
TEST_F(CommandLine, WithoutTheWindowModuleOnlyAWindowRunFails) {
    const fs::path alone = dir / "bin" / "torvalex";
    fs::create_directories(alone.parent_path());
    fs::copy_file(program, alone);
    program = alone;
    EXPECT_EQ(Run("--headless --keys '" + (dir / "keys").string() + "'"), 0) << In("out");
    EXPECT_EQ(Run("--mute"), 1);
    EXPECT_NE(In("out").find("torvalex: cannot load torvalex-window.so: not found beside the program"),
              std::string::npos)
        << In("out");
}

}  // namespace
}  // namespace tvx
