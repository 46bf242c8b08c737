#pragma once
// Whole-program runs from key files, with the screens, files and printed output they produce
// written in one reviewable text and compared with the expected text kept beside the keys.
//
// Key file: every line is key script (Console::queueKeys syntax) with its line end dropped, so
// ENTER is always written {ENTER}; "# ..." lines are comments; "@ label" is a checkpoint: the
// text grid is recorded under that label the next time the program waits for a key with every
// key before the checkpoint used up (or when the run ends, for a checkpoint after the last key).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/program.h"
#include "tests/testing/temp_dir.h"

namespace tvx::e2e {

struct ScriptStep {
    std::string keys;  // key script typed before the checkpoint
    std::string label;  // "" for the keys after the last checkpoint
};

std::vector<ScriptStep> ParseKeyFile(const std::string& text);

struct Snapshot {
    std::string label;
    std::string grid;
};

// How the run ended.
enum class RunEnd { KeysUsedUp, Quit };

struct RunRecord {
    std::vector<Snapshot> snapshots;
    RunEnd end = RunEnd::KeysUsedUp;
};

// Called at each checkpoint after its grid is recorded: a test changes the world there (a
// directory vanishes) before the next keys are typed.
using CheckpointAction = std::function<void(const std::string& label)>;

// Runs StartProgram through the headless host with the steps' keys. Each checkpoint's page is
// also written as LABEL.png into pngDir when it is not empty.
RunRecord RunSteps(Program& p, const std::vector<ScriptStep>& steps, const std::filesystem::path& pngDir = {},
                   const CheckpointAction& atCheckpoint = {});

// The date the golden runs see (MM-DD-YYYY): a fixed one, so that a run holds on any day
// and across midnight; its month and day differ, so that its two printed forms tell apart.
constexpr const char* ScenarioDate = "03-14-1996";

// ScenarioDate in the forms the program shows and prints, replaced by "MM-DD-YYYY" and
// "DD-MM-YYYY", so that the expected texts say where the date goes.
std::string NormaliseDates(std::string text);

// Printer bytes as text: CR LF as line ends, code page 437 as UTF-8, other control bytes as
// <n>, and each bit-image line as one summary item with its count of dots.
std::string DescribePrinted(const std::string& bytes);

// The woofer archive, one line per record (or a note on a damaged length).
std::string DescribeArchive(const std::filesystem::path& file);

// A private drive in a temporary directory, removed at the end; the program's directories
// are made as the program's entry point makes them.
struct TempDrive {
    testing::TempDir dir;
    std::filesystem::path root = dir.path;
    void attach(Program& p, bool makeProgramDirs = true) const;
};

// The sections of an expected text: "@ kind name" headers, each followed by its lines.
struct Section {
    std::string header;
    std::string body;
};
std::vector<Section> ParseSections(const std::string& text);
std::string JoinSections(const std::vector<Section>& sections);

std::string ReadWholeFile(const std::filesystem::path& file);
void WriteWholeFile(const std::filesystem::path& file, const std::string& bytes);

// Where the scenarios live in the source tree.
std::filesystem::path ScenarioDir();

}  // namespace tvx::e2e
