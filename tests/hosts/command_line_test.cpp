// The options of the built program: a headless run writes what was asked and ends with 0 when
// its keys are used up; options it cannot use end it with 2 before anything runs.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/testing/temp_dir.h"

namespace tvx {
namespace {

namespace fs = std::filesystem;

struct CommandLine : ::testing::Test {
    fs::path program = fs::canonical("/proc/self/exe").parent_path() / "torvalex";
    testing::TempDir temp;
    fs::path dir = temp.path;

    void SetUp() override {
        if (!fs::exists(program)) GTEST_SKIP() << "torvalex is not built";
        std::ofstream(dir / "keys") << "";
    }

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

}  // namespace
}  // namespace tvx
