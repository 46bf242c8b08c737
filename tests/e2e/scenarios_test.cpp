// Whole-program roads: each key file under scenarios/ runs from start-up on its own drive, and
// the screens at its checkpoints, the files it leaves, the archive, the printed output and the
// sound log are compared with NAME.expected. TVX_E2E_UPDATE=1 rewrites the expected texts (and
// writes the checkpoint pages as PNG under the build directory) for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>

#include "platform/printer/printer_destinations.h"
#include "platform/screen/cp437.h"
#include "tests/e2e/drive_fixtures.h"
#include "tests/e2e/scenario_runner.h"
#include "tests/testing/decimal_comma_locale.h"
#include "tests/testing/printed_bytes.h"

namespace tvx::e2e {
namespace {

struct Scenario {
    const char* name;
    // Prepares the drive and the program; what it returns is kept for the run (a mount).
    std::function<std::shared_ptr<void>(Program&, const TempDrive&)> setup;
    std::vector<std::string> files;  // DOS paths shown after the run
    bool needsMount = false;  // the setup mounts a file system (root only)
};

std::shared_ptr<void> StandardDrive(Program& p, const TempDrive& drive) {
    drive.attach(p);
    WriteArchive(drive.root, SampleWoofers());
    return nullptr;
}

const Scenario Scenarios[] = {
    {"typical_road", StandardDrive, {"\\HFX\\SPEAKERS\\ROAD.BX"}},
    {"limits_graph", StandardDrive, {}},
    {"archive_road", StandardDrive, {}},
    {"closed_box_qtc", StandardDrive, {}},
    {"symmetric_way5", StandardDrive, {"\\HFX\\SPEAKERS\\SIMM5.BX"}},
    {"push_pull_resistance", StandardDrive, {}},
    {"box_from_file",
     [](Program& p, const TempDrive& drive) {
         StandardDrive(p, drive);
         WriteBoxFile(drive.root, "SW250.BX", StoredReflexBox);
         return std::shared_ptr<void>();
     },
     {}},
    {"store_typed_woofers", StandardDrive, {}},
    {"b6_box_roundtrip", StandardDrive, {"\\HFX\\SPEAKERS\\B6.BX"}},
    {"push_pull_box_roundtrip", StandardDrive, {"\\HFX\\SPEAKERS\\PP.BX"}},
    {"error_missing_archive_dir",
     [](Program& p, const TempDrive& drive) {
         // \HFX is there (so no example archive is made), its Woofers directory is not.
         drive.attach(p, false);
         std::filesystem::create_directories(drive.root / "HFX" / "SPEAKERS");
         return std::shared_ptr<void>();
     },
     {}},
    {"error_read_only_box_dir",
     [](Program& p, const TempDrive& drive) -> std::shared_ptr<void> {
         StandardDrive(p, drive);
         return Mount::ReadOnly(drive.root / "HFX" / "SPEAKERS");
     },
     {},
     true},
    {"error_unwritable_printer",
     [](Program& p, const TempDrive& drive) {
         StandardDrive(p, drive);
         ConnectPrinter(p.con, {.rawFile = "", .device = (drive.root / "no-port" / "lp0").string()});
         return std::shared_ptr<void>();
     },
     {}},
    {"error_implausible_data", StandardDrive, {}},
};

void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

// The first line where two texts part, with its neighbours: a whole screen or printout in a
// failure message would bury the difference.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream e(expected), a(actual);
    std::vector<std::string> el, al;
    for (std::string line; std::getline(e, line);) el.push_back(line);
    for (std::string line; std::getline(a, line);) al.push_back(line);
    std::size_t i = 0;
    while (i < el.size() && i < al.size() && el[i] == al[i]) ++i;
    std::ostringstream out;
    out << "first difference at line " << i + 1 << "\n";
    for (std::size_t k = i; k < i + 3; ++k) {
        out << "  expected: " << (k < el.size() ? el[k] : "<end>") << "\n";
        out << "  actual:   " << (k < al.size() ? al[k] : "<end>") << "\n";
    }
    return out.str();
}

bool Updating() {
    const char* update = std::getenv("TVX_E2E_UPDATE");
    return update && *update && std::string(update) != "0";
}

std::string ShownFile(Program& p, const std::string& dosPath) {
    const std::filesystem::path file = p.con.files.resolve(dosPath);
    if (!std::filesystem::exists(file)) return "missing\n";
    std::string text = FromCp437(ReadWholeFile(file));
    std::string shown;
    for (char c : text)
        if (c != '\r') shown += c;
    return NormaliseDates(shown);
}

std::vector<Section> Outcome(Program& p, const TempDrive& drive, const Scenario& s, const RunRecord& run,
                             const std::string& printed) {
    std::vector<Section> sections;
    for (const Snapshot& shot : run.snapshots)
        sections.push_back({"grid " + shot.label, NormaliseDates(shot.grid) + "\n"});
    sections.push_back({std::string("end ") + (run.end == RunEnd::Quit ? "quit" : "keys used up"), ""});
    for (const std::string& file : s.files) sections.push_back({"file " + file, ShownFile(p, file)});
    sections.push_back({"archive", DescribeArchive(ArchiveFile(drive.root))});
    sections.push_back({"printed", NormaliseDates(DescribePrinted(printed)) + "\n"});
    std::string sounds;
    for (const std::string& sound : p.con.speaker.log) sounds += sound + "\n";
    sections.push_back({"sound", sounds});
    return sections;
}

// Runs the road and compares what it leaves with its expected text, or rewrites that text.
void CheckRoad(const Scenario& s, bool rewrite) {
    const std::filesystem::path dir = ScenarioDir();
    const auto steps = ParseKeyFile(ReadWholeFile(dir / (std::string(s.name) + ".keys")));

    TempDrive drive;
    auto program = std::make_unique<Program>();
    Program& p = *program;
    // What the printer put out, unless the scenario gives it a destination of its own.
    const auto printed = testing::RecordPrinted(p.con.printer);
    std::shared_ptr<void> kept = s.setup(p, drive);
    p.con.fixedDate = ScenarioDate;
    std::filesystem::path pngDir;
    if (rewrite) {
        pngDir = std::filesystem::current_path() / "e2e_pages" / s.name;
        std::filesystem::create_directories(pngDir);
    }
    const RunRecord run = RunSteps(p, steps, pngDir);
    const std::vector<Section> actual = Outcome(p, drive, s, run, *printed);
    kept.reset();

    const std::filesystem::path expectedFile = dir / (std::string(s.name) + ".expected");
    if (rewrite) {
        WriteWholeFile(expectedFile, JoinSections(actual));
        GTEST_SKIP() << "expected text rewritten: " << expectedFile;
    }
    const std::vector<Section> expected = ParseSections(ReadWholeFile(expectedFile));
    ASSERT_EQ(actual.size(), expected.size()) << JoinSections(actual);
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].header, expected[i].header);
        EXPECT_TRUE(actual[i].body == expected[i].body) << "in section " << expected[i].header << ": "
                                                        << FirstDifference(expected[i].body, actual[i].body);
    }
}

class Road : public ::testing::TestWithParam<Scenario> {};

TEST_P(Road, MatchesExpected) {
    const Scenario& s = GetParam();
    if (s.needsMount && !Mount::Available())
        GTEST_SKIP() << "needs root and mounting: chmod does not stop root";
    CheckRoad(s, Updating());
}

// The same road with a decimal comma in the C library's locale leaves the same screens, files
// and printouts: nothing the program shows, stores or prints follows the locale.
TEST_P(Road, SameUnderADecimalComma) {
    const Scenario& s = GetParam();
    if (s.needsMount && !Mount::Available())
        GTEST_SKIP() << "needs root and mounting: chmod does not stop root";
    if (Updating()) GTEST_SKIP() << "the expected texts are being rewritten";
    const testing::DecimalCommaLocale comma;
    ASSERT_TRUE(comma.active());
    CheckRoad(s, false);
}

INSTANTIATE_TEST_SUITE_P(Roads, Road, ::testing::ValuesIn(Scenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tvx::e2e
