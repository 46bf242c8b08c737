// The options of the built program: a headless run writes what was asked and ends with 0 when
// its keys are used up; options it cannot use end it with 2 before anything runs.
#include <gtest/gtest.h>

#include <sys/stat.h>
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
                                "--no-such-option", "--keys"})
        EXPECT_EQ(Run(options), 2) << options;
    EXPECT_EQ(Run("--help"), 0);
    EXPECT_NE(In("out").find("--sound-log FILE"), std::string::npos);
}

// An ordinary file given as the printer device would be written over by every job: refused
// before anything runs, pointing at --printer; a device, a FIFO and a path with no printer yet pass.
TEST_F(CommandLine, PrinterDeviceMustBeADeviceFifoOrSocket) {
    std::ofstream(dir / "letter.txt") << "Dear printer";
    // Without the fixture's --printer: the two cannot be combined.
    auto RunDevice = [&](const fs::path& path) {
        const std::string command = "'" + program.string() + "' --drive '" + (dir / "drive").string() +
                                    "' --printer-device '" + path.string() + "' --headless --keys '" +
                                    (dir / "keys").string() + "' >'" + (dir / "out").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    for (const fs::path& refused : {dir / "letter.txt", dir}) {
        EXPECT_EQ(RunDevice(refused), 2) << refused;
        EXPECT_NE(In("out").find("--printer FILE"), std::string::npos) << In("out");
    }
    EXPECT_EQ(In("letter.txt"), "Dear printer");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    for (const fs::path& taken : {fs::path("/dev/null"), dir / "fifo", dir / "no-printer-yet" / "lp0"})
        EXPECT_EQ(RunDevice(taken), 0) << taken << In("out");
}

}  // namespace
}  // namespace tvx
