// The guide's pictures are made from key files (docs/guide): each step, played from the start
// with the key files of the steps before it, must still end on the screen its picture shows,
// or for a printout step must still print what its picture shows.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/hosts/headless_host.h"
#include "shell/shell.h"
#include "tests/e2e/scenario_runner.h"
#include "tests/testing/printed_bytes.h"

namespace tvx::e2e {
namespace {

const std::filesystem::path GuideDir = std::filesystem::path(TVX_SOURCE_DIR) / "docs" / "guide";

struct GuideStep {
    std::string name, text;
    bool printout = false;
};

// The lines of docs/guide/screens: "STEP|TEXT" or "STEP|TEXT|printout"; "#" starts a comment.
std::vector<GuideStep> ReadSteps() {
    std::ifstream in(GuideDir / "screens");
    std::vector<GuideStep> steps;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        GuideStep step;
        std::string source;
        std::getline(fields, step.name, '|');
        std::getline(fields, step.text, '|');
        std::getline(fields, source);
        step.printout = source == "printout";
        steps.push_back(step);
    }
    return steps;
}

TEST(GuideScreens, EveryStepStillReachesTheScreenOfItsPicture) {
    const std::vector<GuideStep> steps = ReadSteps();
    ASSERT_FALSE(steps.empty()) << "no steps in " << (GuideDir / "screens");
    std::string keys;
    for (const GuideStep& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(std::filesystem::exists(GuideDir / (step.name + ".png"))) << "no picture";
        keys += ReadWholeFile(GuideDir / (step.name + ".keys"));
        TempDrive drive;
        auto program = std::make_unique<Program>();
        drive.attach(*program, false);
        const auto printed = testing::RecordPrinted(program->con.printer);
        const HeadlessResult result = RunHeadless(program->con, keys, {}, [&] { StartProgram(*program); });
        EXPECT_TRUE(result.keysExhausted) << "the run ended before its keys did";
        const std::string shown = step.printout ? *printed : program->con.page.gridText();
        EXPECT_NE(shown.find(step.text), std::string::npos) << "\"" << step.text << "\" not in:\n" << shown;
    }
}

}  // namespace
}  // namespace tvx::e2e
