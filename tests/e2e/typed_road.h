#pragma once
// Whole-program runs through the headless host on a private drive holding the sample archive,
// and the two woofers typed by hand that the design roads of these tests start from.
#include <memory>
#include <string>
#include <vector>

#include "platform/hosts/headless_host.h"
#include "platform/screen/cp437.h"
#include "shell/shell.h"
#include "tests/e2e/drive_fixtures.h"
#include "tests/e2e/scenario_runner.h"
#include "tests/testing/printed_bytes.h"

namespace tvx::e2e {

// Manual input without cross-checks up to the main menu: Fs 30 Hz, Qt 0.383, Vas 0.1 m^3 ...
constexpr const char* WooferA =
    "24"
    "30\n5\n\n0.383\n\n\n0.05\n0.1\n8\n0.005\n6\n40\n100\nTESTA\nACME\nSE"
    "x";
// ... and Fs 40 Hz, Qt 0.35, Vas 0.05 m^3.
constexpr const char* WooferC =
    "24"
    "40\n5\n\n0.35\n\n\n0.05\n0.05\n8\n0.005\n6\n40\n100\nTESTC\nACME\nSE"
    "x";

struct TypedRoad {
    TempDrive drive;
    std::unique_ptr<Program> program = std::make_unique<Program>();
    Program& p = *program;
    std::shared_ptr<std::string> printedBytes = testing::RecordPrinted(p.con.printer);

    TypedRoad() {
        drive.attach(p);
        WriteArchive(drive.root, SampleWoofers());
    }
    // From start-up until the keys are used up (true) or the program ends (false).
    bool run(const std::string& keys) {
        return RunHeadless(p.con, keys, {}, [&] { StartProgram(p); }).keysExhausted;
    }
    // The same with the screen recorded after the keys of each step.
    RunRecord runSteps(const std::vector<ScriptStep>& steps) { return RunSteps(p, steps); }
    std::string printed() const { return FromCp437(*printedBytes); }
};

}  // namespace tvx::e2e
