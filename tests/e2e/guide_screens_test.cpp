// The guide prints a road: a driver file and its import, then the keys of each step, each step
// closed by a picture made from those keys (docs/make-screenshots). Played as the guide prints
// it, the import must say what the guide shows, and each step, from the start with the keys of
// the steps before it, must still end on the screen its picture shows (for a printout step,
// print what its picture shows).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "archive/driver_import.h"
#include "platform/hosts/headless_host.h"
#include "shell/shell.h"
#include "tests/e2e/scenario_runner.h"
#include "tests/testing/printed_bytes.h"
#include "tests/testing/temp_dir.h"

namespace tvx::e2e {
namespace {

const std::filesystem::path DocsDir = std::filesystem::path(TVX_SOURCE_DIR) / "docs";
const std::filesystem::path GuideDir = DocsDir / "guide";

struct GuideStep {
    std::string name, keys;
};

// What docs/guide.md prints: its first driver file, import command and what that import
// prints, and the steps of the road.
struct PrintedGuide {
    std::string driverFileName, driverFile, importOutput;
    std::vector<GuideStep> steps;  // in the order of the pictures
};

PrintedGuide ReadGuide() {
    std::ifstream in(DocsDir / "guide.md");
    PrintedGuide guide;
    const std::regex picture(R"(\]\(guide/([^)]*)\.png\))");
    const std::regex importCommand(R"(^torvalex --import (\S+)$)");
    std::string block, keys;
    bool inside = false, outputRead = false;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!inside && line.rfind("```", 0) == 0) {
            inside = true;
            block = line.substr(3);
        } else if (inside && line == "```") {
            inside = false;
            // The first text block after the import command is what the import prints.
            if (block == "text" && !guide.driverFileName.empty()) outputRead = true;
        } else if (inside) {
            if (block == "keys") keys += line;  // line ends are for reading: ENTER is {ENTER}
            if (block == "csv" && guide.driverFileName.empty()) guide.driverFile += line + "\n";
            if (block == "sh" && guide.driverFileName.empty() && std::regex_match(line, m, importCommand))
                guide.driverFileName = m[1];
            if (block == "text" && !guide.driverFileName.empty() && !outputRead)
                guide.importOutput += line + "\n";
        } else if (std::regex_search(line, m, picture)) {
            guide.steps.push_back({m[1], keys});
            keys.clear();
        }
    }
    return guide;
}

struct ScreenCheck {
    std::string name, text;
    bool printout = false;
};

// The lines of docs/guide/screens: "STEP|TEXT" or "STEP|TEXT|printout"; "#" starts a comment.
std::vector<ScreenCheck> ReadScreens() {
    std::ifstream in(GuideDir / "screens");
    std::vector<ScreenCheck> screens;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        ScreenCheck screen;
        std::string source;
        std::getline(fields, screen.name, '|');
        std::getline(fields, screen.text, '|');
        std::getline(fields, source);
        screen.printout = source == "printout";
        screens.push_back(screen);
    }
    return screens;
}

// Imports the guide's driver file into the drive as its command line does; returns what it printed.
std::string ImportGuideDrivers(const PrintedGuide& guide, const TempDrive& drive) {
    testing::TempDir folder;
    const std::filesystem::path file = folder.path / guide.driverFileName;
    WriteWholeFile(file, guide.driverFile);
    auto program = std::make_unique<Program>();
    drive.attach(*program, false);
    std::ostringstream out, err;
    EXPECT_EQ(ImportDrivers(*program, file.string(), false, out, err), 0) << err.str();
    return out.str();
}

TEST(GuideScreens, TheImportPrintsWhatTheGuideShows) {
    const PrintedGuide guide = ReadGuide();
    ASSERT_FALSE(guide.driverFileName.empty()) << "the guide prints no import command";
    ASSERT_FALSE(guide.driverFile.empty()) << "the guide prints no driver file";
    TempDrive drive;
    EXPECT_EQ(ImportGuideDrivers(guide, drive), guide.importOutput);
}

TEST(GuideScreens, EveryStepStillReachesTheScreenOfItsPicture) {
    const PrintedGuide guide = ReadGuide();
    const std::vector<ScreenCheck> screens = ReadScreens();
    ASSERT_EQ(guide.steps.size(), screens.size()) << "the guide's pictures are not the steps of screens";
    std::string keys;
    for (size_t i = 0; i < screens.size(); ++i) {
        const ScreenCheck& screen = screens[i];
        SCOPED_TRACE(screen.name);
        ASSERT_EQ(guide.steps[i].name, screen.name) << "the guide's pictures are not in the order of screens";
        ASSERT_TRUE(std::filesystem::exists(GuideDir / (screen.name + ".png"))) << "no picture";
        keys += guide.steps[i].keys;
        TempDrive drive;
        ImportGuideDrivers(guide, drive);
        auto program = std::make_unique<Program>();
        drive.attach(*program, false);
        const auto printed = testing::RecordPrinted(program->con.printer);
        const HeadlessResult result = RunHeadless(program->con, keys, {}, [&] { StartProgram(*program); });
        EXPECT_TRUE(result.keysExhausted) << "the run ended before its keys did";
        const std::string shown = screen.printout ? *printed : program->con.page.gridText();
        EXPECT_NE(shown.find(screen.text), std::string::npos) << "\"" << screen.text << "\" not in:\n"
                                                              << shown;
    }
}

}  // namespace
}  // namespace tvx::e2e
