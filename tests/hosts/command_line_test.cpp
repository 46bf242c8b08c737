// The options of the built program: a headless run writes what was asked and ends with 0 when
// its keys are used up; an import runs without a window; options it cannot use end it with 2
// before anything runs.
#include <gtest/gtest.h>

#include <sys/stat.h>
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

    bool rawPrinter = true;  // printer bytes to a file, not the default PDF printer
    int Run(const std::string& options, const fs::path& binary = {}, const std::string& environment = {}) {
        const std::string printer = rawPrinter ? "--printer '" + (dir / "printer.bin").string() + "' " : "";
        const std::string command = environment + " '" + (binary.empty() ? program : binary).string() +
                                    "' --drive '" + (dir / "drive").string() + "' " + printer + options +
                                    " >'" + (dir / "out").string() + "' 2>&1";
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
                  (dir / "page.png").string() + "' --text '" + (dir / "page.txt").string() +
                  "' --sound-log '" + (dir / "sound.log").string() + "'"),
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
    for (const char* options :
         {"--date 13-01-2028", "--date 1-1-2028", "--scale 0", "--scale x", "--headless", "--no-such-option",
          "--keys", "--import", "--dry-run", "--import x --headless --keys k",
          "--print-command lp" /* with the fixture's --printer: no PDF to hand over */,
          "--print-command ' '"})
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
    EXPECT_EQ(fs::file_size(dir / "drive" / "HFX" / "Woofers" / "Woofers.NEW"),
              8u * 128);  // 6 examples, 2 taken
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

// An ordinary file given as the printer device would be written over by every job: refused
// before anything runs, pointing at --printer; a device, a FIFO and a path with no printer yet pass.
TEST_F(CommandLine, PrinterDeviceMustBeADeviceFifoOrSocket) {
    std::ofstream(dir / "letter.txt") << "Dear printer";
    rawPrinter = false;  // the two cannot be combined
    auto RunDevice = [&](const fs::path& path) {
        return Run("--printer-device '" + path.string() + "' --headless --keys '" + (dir / "keys").string() +
                   "'");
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

// --printer appends to a file: a FIFO or socket named there would wait for a reader, so it is
// refused before anything runs, pointing at --printer-device; a character device passes.
TEST_F(CommandLine, PrinterFileMustNotBeAFifoOrSocket) {
    rawPrinter = false;
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    const std::string keys = " --headless --keys '" + (dir / "keys").string() + "'";
    EXPECT_EQ(Run("--printer '" + (dir / "fifo").string() + "'" + keys), 2);
    EXPECT_NE(In("out").find("use --printer-device " + (dir / "fifo").string()), std::string::npos)
        << In("out");
    EXPECT_EQ(Run("--printer /dev/null" + keys), 0) << In("out");
}

// Two print jobs: the catalogue of the example archive printed from the intro menu, and the
// hard copy of a graph ("P") of a bass reflex designed for a woofer typed by hand.
constexpr const char* PrintJobKeys[] = {
    "1PQ",
    "24"
    "30\n4\n\n0.383\n\n\n0.035\n0.1\n8\n0.005\n6\n40\n100\nROAD\nACME\nSE"
    "k215\n7.36\nS"
    "71aAP",
};

// Each finished printout is named on standard error and handed to the print command, which
// runs without a shell and gets the PDF's path as its last argument.
TEST_F(CommandLine, PrintoutsAreNamedAndGoToThePrintCommand) {
    rawPrinter = false;
    const fs::path lp = dir / "lp";
    std::ofstream(lp) << "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/printed\"\n";
    fs::permissions(lp, fs::perms::owner_all);
    for (const char* keys : PrintJobKeys) {
        std::ofstream(dir / "keys") << keys;
        fs::remove(dir / "printed");
        ASSERT_EQ(Run("--print-command '" + lp.string() + " -d Office' --headless --keys '" +
                      (dir / "keys").string() + "'"),
                  0)
            << In("out");
        const std::string out = In("out");
        const std::size_t named = out.find("printout: ");
        ASSERT_NE(named, std::string::npos) << out;
        const std::string pdf = out.substr(named + 10, out.find('\n', named) - named - 10);
        EXPECT_EQ(fs::path(pdf).parent_path(), dir / "drive" / "PRINTOUT") << keys;
        EXPECT_TRUE(fs::exists(pdf)) << keys;
        EXPECT_EQ(In("printed"), "-d|Office|" + pdf + "|") << keys;
    }
}

// A print command that never ends is stopped at the time limit (shortened here): the user
// sees the printer error, and on standard error the printout's name, then the start of what
// the command wrote, then why it was stopped.
TEST_F(CommandLine, APrintCommandThatNeverEndsIsAPrinterTimeout) {
    rawPrinter = false;
    const fs::path lp = dir / "lp";
    std::ofstream(lp) << "#!/bin/sh\necho 'request id is Office-7'\nexec yes\n";
    fs::permissions(lp, fs::perms::owner_all);
    std::ofstream(dir / "keys") << PrintJobKeys[0];
    ASSERT_EQ(Run("--print-command '" + lp.string() + "' --headless --keys '" + (dir / "keys").string() +
                      "' --text '" + (dir / "page.txt").string() + "'",
                  {}, "TORVALEX_PRINTER_TIMEOUT=0.5"),
              0)
        << In("out").substr(0, 4000);
    EXPECT_NE(In("page.txt").find("ERRORE STAMPANTE  N. 24"), std::string::npos) << In("page.txt");
    const std::string out = In("out");
    const std::size_t named = out.find("printout: "), said = out.find("\nrequest id is Office-7\ny\n"),
                      stopped = out.find("did not end within 0.5 seconds");
    EXPECT_LT(named, said) << out.substr(0, 200);
    EXPECT_LT(said, stopped) << out.substr(0, 200);
    EXPECT_NE(stopped, std::string::npos);
    EXPECT_LT(out.size(), 4000u);
}

// Without its PDF module the program still starts; a printout is then a printer error.
TEST_F(CommandLine, AMissingPdfModuleIsAPrinterError) {
    rawPrinter = false;
    std::ofstream(dir / "keys") << "1P";  // the keys end on the error's message
    fs::create_directories(dir / "bin");
    fs::copy_file(program, dir / "bin" / "torvalex");
    ASSERT_EQ(Run("--headless --keys '" + (dir / "keys").string() + "' --text '" +
                      (dir / "page.txt").string() + "'",
                  dir / "bin" / "torvalex"),
              0)
        << In("out");
    EXPECT_NE(In("page.txt").find("ERRORE STAMPANTE  N. 68"), std::string::npos) << In("page.txt");
    EXPECT_NE(In("out").find("torvalex-pdf.so"), std::string::npos) << In("out");
}

}  // namespace
}  // namespace tvx
