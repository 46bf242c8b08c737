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
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/testing/file_bytes.h"
#include "tests/testing/temp_dir.h"
#include "tests/testing/woofer_circuit.h"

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

    // Runs the program on a drive of its own in `dir`, where a command line may name K for the
    // empty key file; standard output and error go together to "out".
    int Run(const std::string& options, const fs::path& binary = {}, const std::string& environment = {}) {
        std::string line = options;
        for (std::size_t at;
             (at = line.find(" K")) != std::string::npos && (at + 2 == line.size() || line[at + 2] == ' ');)
            line.replace(at, 2, " '" + (dir / "keys").string() + "'");
        const std::string command = "cd '" + dir.string() + "' && " + environment + " '" +
                                    (binary.empty() ? program : binary).string() + "' --drive '" +
                                    (dir / "drive").string() + "' " + line + " >'" + (dir / "out").string() +
                                    "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string In(const std::string& name) const { return testing::FileBytes(dir / name); }
};

TEST_F(CommandLine, HeadlessRunWritesScreenTextAndSoundLog) {
    ASSERT_EQ(
        Run("--headless --keys K --date 02-29-2028 --screenshot page.png --text page.txt --sound-log sound.log"),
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

struct Accepted {
    const char* name;
    const char* options;
};

// Every option, in a command line it belongs to, is taken: the run does its job (a missing
// box file or driver file is a failed job, not a wrong command line).
TEST_F(CommandLine, EveryOptionIsAccepted) {
    const Accepted cases[] = {
        {"HeadlessOutputs",
         "--headless --keys K --screenshot a.png --text a.txt --sound-log a.log --wav a.wav"},
        {"OutputAliases", "--headless --keys K --png a.png --grid a.txt"},
        {"WindowOptionsAtTheirLimits", "--headless --keys K --scale 99 --mute --date 12-31-9999"},
        {"ScaleOne", "--headless --keys K --scale 1 --date 01-01-0000"},
        {"LeapDayOfA400thYear", "--headless --keys K --date 02-29-2000"},
        {"RawPrinter", "--headless --keys K --printer printer.bin"},
        {"PrinterDevice", "--headless --keys K --printer-device /dev/null"},
        {"PrintCommand", "--headless --keys K --print-command 'lp -d Office'"},
        {"LastValueCounts", "--headless --keys K --scale 3 --scale 2"},
        {"ImportDryRun", "--import none.csv --dry-run --date 02-29-2028"},
        {"ExportOutputs", "--export NONE.BX --frd a.frd --zma a.zma --csv a.csv --date 02-29-2028"},
        {"ExportUpTo", "--export NONE.BX --zma a.zma --to 40000"},
        {"ExportFromTheLowestEnd", "--export NONE.BX --zma a.zma --to 20"},
        {"PlusSignsTaken", "--export NONE.BX --zma a.zma --to +100 --power +1e1 --velocity-limit +20"},
        {"ListFiltered", "--list --maker A --name W --fs 20-40 --csv -"},
        {"ExportDrivers", "--export-drivers all.csv"},
        {"ExportAtATestPower", "--export NONE.BX --power 0.5 --velocity-limit 20"},
        {"ReportOfFourBoxes", "--report A.BX B.BX C.BX D.BX --html a.html --power 40"},
        {"ReportAllowancesAtTheirLowerLimits", "--report A.BX --html - --panel 3 --driver-volume 0 --bracing 0"},
        {"ReportAllowancesAtTheirUpperLimits", "--report A.BX --panel 60 --driver-volume 100 --bracing 50"},
        {"TestDriveAtTheLowerLimits", "--export NONE.BX --power 0.01 --velocity-limit 1"},
        {"TestDriveAtTheUpperLimits", "--report A.BX --power 10000 --velocity-limit 100"},
        {"VoltageAtTheLowerLimit", "--report A.BX --voltage 0.01"},
        {"VoltageAtTheUpperLimit", "--export NONE.BX --voltage 1000"},
        {"ValueThatLooksLikeAnOption", "--export-drivers=--list"},
        {"Version", "--version"},
        {"ReportBracingNone", "--report A.BX --bracing 0 --velocity-limit 1e1"},
        {"ReportDuctWallsAtTheirLimits", "--report A.BX --duct-wall 20 --to 40000"},
        {"ReportDuctsWithoutWall", "--report A.BX --duct-wall 0 --to 20"},
        {"ReportAtAVoltage", "--report A.BX --voltage 2.83"},
        {"ExportChainOfFourAtTheLimits",
         "--export A.BX --highpass bw4,1 --linkwitz 1000,10,1,0.1 --eq 60,2,-24 --gain 40 --space pi/2"},
        {"ReportChainOwnQ", "--report A.BX --highpass q2,20,0.6 --highpass lr4,1000 --space 4pi"},
        {"VelocityLimitOfTheWindow", "--headless --keys K --velocity-limit 25"},
        {"Help", "--help"},
        {"ShortHelp", "-h"},
    };
    for (const Accepted& c : cases) {
        EXPECT_NE(Run(c.options), 2) << c.name << "\n" << In("out");
        EXPECT_EQ(In("out").find("try --help"), std::string::npos) << c.name << "\n" << In("out");
    }
}

struct Refused {
    const char* name;
    const char* options;
    const char* line;  // all the program prints, after "torvalex: " and before "; try --help"
};

// A command line the program cannot use ends with 2 before anything runs: one line naming
// what is wrong and pointing at --help, never the whole help.
TEST_F(CommandLine, AWrongCommandLineIsOneLineAndStatusTwo) {
    const Refused cases[] = {
        {"UnknownOption", "--frobnicate", "unknown option --frobnicate"},
        {"StrayArgument", "ROAD.BX", "unexpected argument ROAD.BX"},
        {"MissingValue", "--headless --keys", "--keys needs a value: FILE"},
        {"MissingValueAfterEquals", "--import=", "--import needs a value: FILE"},
        {"ValueOfAFlag", "--mute=3", "--mute takes no value"},
        {"EmptyDrive", "--drive ''", "--drive: the value is empty; give a DIR"},
        {"EmptyImport", "--import ''", "--import: the value is empty; give a FILE"},
        {"EmptyExport", "--export ''", "--export: the value is empty; give a BOXFILE"},
        {"EmptyKeys", "--headless --keys ''", "--keys: the value is empty; give a FILE"},
        {"EmptyDate", "--date ''", "--date: the value is empty; give a MM-DD-YYYY"},
        {"Month13", "--date 13-01-2028", "--date: 13-01-2028 is not a date MM-DD-YYYY"},
        {"ShortDate", "--date 1-1-2028", "--date: 1-1-2028 is not a date MM-DD-YYYY"},
        {"NoSuchDay", "--date 02-31-2027", "--date: 02-31-2027 is not a date MM-DD-YYYY"},
        {"TwoOutputsOneFile", "--export A.BX --frd x.txt --zma x.txt",
         "--frd and --zma name one file, x.txt: give each output a file of its own"},
        {"TwoHeadlessOutputsOneFile", "--headless --keys K --text p --screenshot ./p",
         "--screenshot and --text name one file, p: give each output a file of its own"},
        {"DotsLeadBackToOneFile", "--export A.BX --csv out.csv --frd sub/../out.csv",
         "--frd and --csv name one file, out.csv: give each output a file of its own"},
        {"NoLeapDay", "--date 02-29-2027", "--date: 02-29-2027 is not a date MM-DD-YYYY"},
        {"NoLeapDayInACentury", "--date 02-29-1900", "--date: 02-29-1900 is not a date MM-DD-YYYY"},
        {"AprilHasThirty", "--date 04-31-2028", "--date: 04-31-2028 is not a date MM-DD-YYYY"},
        {"ScaleZero", "--scale 0", "--scale: 0 is not a whole number from 1 to 99"},
        {"ScalePastItsLimit", "--scale 100", "--scale: 100 is not a whole number from 1 to 99"},
        {"ScaleWord", "--scale x", "--scale: x is not a whole number from 1 to 99"},
        {"BlankPrintCommand", "--print-command ' '",
         "--print-command: the command is blank; give a program and its arguments"},
        {"HeadlessWithoutKeys", "--headless", "--headless requires --keys"},
        {"KeysWithoutHeadless", "--keys K", "--keys requires --headless"},
        {"ScreenshotWithoutHeadless", "--screenshot a.png", "--screenshot requires --headless"},
        {"DryRunWithoutImport", "--dry-run", "--dry-run requires --import"},
        {"FrdWithoutExport", "--frd a.frd", "--frd requires --export"},
        {"CsvWithoutAJob", "--csv a.csv", "--csv requires --export or --list"},
        {"ToPastItsLimit", "--export A.BX --to 40001", "--to: 40001 is not a frequency from 20 to 40000 Hz"},
        {"ToBelowItsLimit", "--export A.BX --to 19.9", "--to: 19.9 is not a frequency from 20 to 40000 Hz"},
        {"ToWithoutExport", "--to 1000", "--to requires --export or --report"},
        {"FsNotARange", "--list --fs 40-20", "--fs: 40-20 is not a range MIN-MAX of Fs in Hz, e.g. 20-40"},
        {"FsWithoutList", "--fs 20-40", "--fs requires --list"},
        {"ListAndExportDrivers", "--list --export-drivers a.csv", "--list excludes --export-drivers"},
        {"ListScale", "--list --scale 2", "--list opens no window: --scale does not go with it"},
        {"TwoPrinters", "--printer a --printer-device /dev/null", "--printer excludes --printer-device"},
        {"CommandAndRawPrinter", "--print-command lp --printer a", "--printer excludes --print-command"},
        {"ImportAndExport", "--import a.csv --export A.BX", "--export excludes --import"},
        {"ImportHeadless", "--import a.csv --headless --keys K",
         "--import opens no window: --headless does not go with it"},
        {"ImportScale", "--import a.csv --scale 2", "--import opens no window: --scale does not go with it"},
        {"ImportPrinter", "--import a.csv --printer p",
         "--import opens no window: --printer does not go with it"},
        {"ExportMute", "--export A.BX --mute", "--export opens no window: --mute does not go with it"},
        {"ExportPrintCommand", "--export A.BX --print-command lp",
         "--export opens no window: --print-command does not go with it"},
        {"FiveReportBoxes", "--report A B C D E", "--report takes one to 4 box files, not 5"},
        {"PowerZero", "--report A.BX --power 0", "--power: 0 is not a power from 0.01 to 10000 W"},
        {"PowerBelowItsLimit", "--report A.BX --power 0.0099",
         "--power: 0.0099 is not a power from 0.01 to 10000 W"},
        {"PowerTiny", "--export A.BX --power 1e-40", "--power: 1e-40 is not a power from 0.01 to 10000 W"},
        {"PowerPastItsLimit", "--export A.BX --power 10000.01",
         "--power: 10000.01 is not a power from 0.01 to 10000 W"},
        {"PowerWord", "--export A.BX --power lots", "--power: lots is not a power from 0.01 to 10000 W"},
        {"PowerWithUnit", "--report A.BX --power 40W", "--power: 40W is not a power from 0.01 to 10000 W"},
        {"VoltageBelowItsLimit", "--report A.BX --voltage 0.0099",
         "--voltage: 0.0099 is not a voltage from 0.01 to 1000 V"},
        {"VoltagePastItsLimit", "--report A.BX --voltage 1000.1",
         "--voltage: 1000.1 is not a voltage from 0.01 to 1000 V"},
        {"PanelNegative", "--report A.BX --panel -18", "--panel: -18 is not a thickness from 3 to 60 mm"},
        {"PanelBelowItsLimit", "--report A.BX --panel 2.99", "--panel: 2.99 is not a thickness from 3 to 60 mm"},
        {"PanelPastItsLimit", "--report A.BX --panel 60.1", "--panel: 60.1 is not a thickness from 3 to 60 mm"},
        {"PanelHuge", "--report A.BX --panel 3e38", "--panel: 3e38 is not a thickness from 3 to 60 mm"},
        {"BracingPastItsLimit", "--report A.BX --bracing 50.1", "--bracing: 50.1 is not a share from 0 to 50 %"},
        {"BracingNegative", "--report A.BX --bracing -0.1", "--bracing: -0.1 is not a share from 0 to 50 %"},
        {"DriverVolumeNegative", "--report A.BX --driver-volume -0.01",
         "--driver-volume: -0.01 is not a volume from 0 to 100 l"},
        {"DriverVolumePastItsLimit", "--report A.BX --driver-volume 100.1",
         "--driver-volume: 100.1 is not a volume from 0 to 100 l"},
        {"VelocityLimitBelowItsLimit", "--report A.BX --velocity-limit 0.99",
         "--velocity-limit: 0.99 is not a velocity from 1 to 100 m/s"},
        {"VelocityLimitPastItsLimit", "--headless --keys K --velocity-limit 100.1",
         "--velocity-limit: 100.1 is not a velocity from 1 to 100 m/s"},
        {"DriveTakingTheNextOption", "--import one.csv --drive --dry-run",
         "--drive needs a value: DIR, not the option --dry-run (a value that starts with -- is given as "
         "--drive=VALUE)"},
        {"HtmlTakingTheNextOption", "--report B.BX --html --help",
         "--html needs a value: FILE, not the option --help (a value that starts with -- is given as "
         "--html=VALUE)"},
        {"ExportDriversTakingTheNextOption", "--export-drivers --list",
         "--export-drivers needs a value: FILE.csv, not the option --list (a value that starts with -- is "
         "given as --export-drivers=VALUE)"},
        {"ReportTakingTheNextOption", "--report --drive D B.BX",
         "--report needs a value: BOXFILE..., not the option --drive (a value that starts with -- is given "
         "as --report=VALUE)"},
        {"TwoOutputsToStandardOutput", "--export A.BX --csv - --zma -",
         "only one of --frd, --zma and --csv can be - (standard output)"},
        {"KeysWithAJobWithoutAWindow", "--list --keys K", "--list opens no window: --keys does not go with it"},
        {"VersionTakesNoValue", "--version=2", "--version takes no value"},
        {"PowerInHexadecimal", "--report A.BX --power 0x10", "--power: 0x10 is not a power from 0.01 to 10000 W"},
        {"PowerInfinite", "--report A.BX --power inf", "--power: inf is not a power from 0.01 to 10000 W"},
        {"PowerWithADecimalComma", "--report A.BX --power 0,5",
         "--power: 0,5 is not a power from 0.01 to 10000 W"},
        {"ToInHexadecimal", "--export A.BX --to 0x100", "--to: 0x100 is not a frequency from 20 to 40000 Hz"},
        {"DuctWallPastItsLimit", "--report A.BX --duct-wall 20.01",
         "--duct-wall: 20.01 is not a thickness from 0 to 20 mm"},
        {"DuctWallWithoutReport", "--export A.BX --duct-wall 3", "--duct-wall requires --report"},
        {"PowerWithoutAJob", "--power 40", "--power requires --export or --report"},
        {"VoltageWithoutAJob", "--voltage 10", "--voltage requires --export or --report"},
        {"VoltageAndPower", "--export A.BX --power 40 --voltage 10", "--power excludes --voltage"},
        {"VoltageZero", "--report A.BX --voltage 0", "--voltage: 0 is not a voltage from 0.01 to 1000 V"},
        {"PanelWithoutReport", "--panel 18", "--panel requires --report"},
        {"HtmlWithExport", "--export A.BX --html a.html", "--html requires --report"},
        {"ReportAndExport", "--report A.BX --export B.BX", "--export excludes --report"},
        {"ReportHeadless", "--report A.BX --headless --keys K",
         "--report opens no window: --headless does not go with it"},
        {"FifthBlock", "--export A.BX --gain 1 --gain 2 --eq 50,1,3 --highpass bw2,20 --linkwitz 40,0.7,20,0.7",
         "at most 4 blocks stand before the woofer, not 5"},
        {"ButterworthOfOrderFive", "--export A.BX --highpass bw5,18",
         "--highpass: bw5,18 is not a high-pass FILTER,HZ[,Q]: bw1-bw4, lr2, lr4 or q2, 1 to 1000 Hz, Q 0.1 to 10"},
        {"HighPassBelowItsRange", "--export A.BX --highpass lr2,0.9",
         "--highpass: lr2,0.9 is not a high-pass FILTER,HZ[,Q]: bw1-bw4, lr2, lr4 or q2, 1 to 1000 Hz, Q 0.1 to 10"},
        {"LinkwitzQPastItsRange", "--report A.BX --linkwitz 40,10.1,20,0.5",
         "--linkwitz: 40,10.1,20,0.5 is not a Linkwitz transform F0,Q0,FP,QP: 1 to 1000 Hz, Q 0.1 to 10"},
        {"EqWithoutItsQ", "--export A.BX --eq 50,-3",
         "--eq: 50,-3 is not an EQ band HZ,Q,DB: 1 to 1000 Hz, Q 0.1 to 10, -24 to 24 dB"},
        {"GainPastItsRange", "--report A.BX --gain 40.5", "--gain: 40.5 is not a gain in dB from -40 to 40"},
        {"SpaceWord", "--export A.BX --space room", "--space: room is not a space: 4pi, 2pi, pi or pi/2"},
        {"GainWithoutAJob", "--gain 3", "--gain requires --export or --report"},
        {"RoomMissing", "--export A.BX --room none.txt", "--room: none.txt: no such file"},
        {"MakerWithoutAJob", "--maker ACME", "--maker requires --list or --fit"},
        {"AddedMassZero", "--fit f.zma --added-mass 0 m.zma", "--added-mass: 0 is not a positive number of grams"},
        {"AddedVolumeOneValue", "--fit f.zma --added-volume 20",
         "--added-volume needs two values: LITRES BOX.zma"},
        {"MassAndVolume", "--fit f.zma --added-mass 5 m.zma --added-volume 20 b.zma",
         "--added-mass excludes --added-volume"},
        {"SdAndDiameter", "--fit f.zma --sd 220 --diameter 17", "--sd excludes --diameter"},
        {"StoreAlone", "--fit f.zma --store",
         "--store needs a second measurement (--added-mass or --added-volume): Mms and Vas come from it"},
        {"StoreWithoutXmax", "--fit f.zma --added-mass 5 m.zma --maker A --name B --sd 220 --pe 80 --store",
         "--store needs --xmax for the archive's record"},
        {"FitAndList", "--fit f.zma --list", "--list excludes --fit"},
    };
    for (const Refused& c : cases) {
        EXPECT_EQ(Run(c.options), 2) << c.name;
        EXPECT_EQ(In("out"), std::string("torvalex: ") + c.line + "; try --help\n") << c.name;
    }
    EXPECT_FALSE(fs::exists(dir / "drive")) << "nothing ran";
}

// A job that writes to standard output while it is closed says so and does nothing: a file
// it opened would otherwise take the closed descriptor and receive what standard output gets.
TEST_F(CommandLine, AClosedStandardOutputIsNamedAsSuch) {
    const char* jobs[] = {"--list", "--export-drivers -", "--report A.BX", "--export A.BX --frd -",
                          "--import missing.csv"};
    for (const char* job : jobs) {
        const std::string command = "cd '" + dir.string() + "' && '" + program.string() + "' --drive '" +
                                    (dir / "drive").string() + "' " + job + " >&- 2>'" + (dir / "err").string() +
                                    "'";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << job;
        EXPECT_EQ(In("err"), "torvalex: standard output is closed; nothing done (name a file for the output, or "
                             "run the job with its standard output open)\n")
            << job;
    }
    EXPECT_FALSE(fs::exists(dir / "drive"));
}

// The printer's file and the headless run's files never land on the drive's own data.
TEST_F(CommandLine, PrinterAndHeadlessFilesNeverLandOnTheArchive) {
    const fs::path archive = dir / "drive" / "HFX" / "Woofers" / "Woofers.NEW";
    for (const std::string option : {"--text", "--printer", "--screenshot"}) {
        EXPECT_EQ(Run("--headless --keys K " + option + " '" + archive.string() + "'"), 1) << option;
        EXPECT_EQ(In("out"), "torvalex: " + archive.string() + " is the drive's woofer archive " + archive.string() +
                                 "; nothing done (give the name of another file)\n")
            << option;
        EXPECT_FALSE(fs::exists(archive)) << option;
    }
}

// A file name that would retitle the terminal reaches standard error escaped.
TEST_F(CommandLine, ControlCharactersOnStandardErrorAreEscaped) {
    EXPECT_EQ(Run("--import \"$(printf '\\033]0;owned\\007').wdr\""), 1);
    EXPECT_EQ(In("out"), "torvalex: \\x1b]0;owned\\x07.wdr: cannot read the driver file: no such file; check the path\n");
}

// Two outputs reached through a link to one file are one file: refused before anything runs,
// and the file stays as it was.
TEST_F(CommandLine, TwoOutputsThroughALinkAreAWrongCommandLine) {
    std::ofstream(dir / "x.frd") << "old";
    fs::create_symlink("x.frd", dir / "link");
    fs::create_directory(dir / "sub");
    EXPECT_EQ(Run("--export A.BX --frd x.frd --csv link"), 2);
    EXPECT_EQ(In("out"), "torvalex: --frd and --csv name one file, link: give each output a file of its own; try "
                         "--help\n");
    EXPECT_EQ(In("x.frd"), "old");
    EXPECT_FALSE(fs::exists(dir / "drive"));
}

// A room file that is not a curve is refused at its line before anything runs.
TEST_F(CommandLine, RoomFileThatIsNoCurveIsRefusedWithItsLine) {
    std::ofstream(dir / "room.txt") << "# room\n20 6\n40 x\n";
    EXPECT_EQ(Run("--report A.BX --room room.txt"), 2);
    EXPECT_EQ(In("out"), "torvalex: --room: room.txt: line 3 is not a frequency in Hz and a level in dB; try --help\n");
    EXPECT_FALSE(fs::exists(dir / "drive")) << "nothing ran";
}

// The option names of a text: every "--name" in it (roff writes them "\-\-name").
std::set<std::string> OptionNames(std::string text) {
    for (std::size_t at; (at = text.find("\\-")) != std::string::npos;) text.replace(at, 2, "-");
    std::set<std::string> names;
    const std::regex option(R"((^|[^a-z-])(--[a-z][a-z-]*[a-z]))");
    for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it)
        names.insert((*it)[2]);
    return names;
}

// The help and the manual page name the same options; the help's examples are Linux command
// lines, and the manual keeps the quotes of the print command's example.
TEST_F(CommandLine, HelpAndManualPageListEveryOption) {
    ASSERT_EQ(Run("--help"), 0);
    const std::string help = In("out");
    std::set<std::string> declared;
    const std::regex heading(R"(^  (-h,)?(--[a-z-]+)(,(--[a-z-]+))?)");
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, heading)) continue;
        declared.insert(m[2]);
        if (m[4].matched) declared.insert(m[4]);
    }
    EXPECT_GT(declared.size(), 30u) << "the scan found the options\n" << help;
    EXPECT_EQ(OptionNames(help), declared) << "the help's texts name only declared options";

    const fs::path manual = fs::path(TVX_SOURCE_DIR) / "packaging" / "torvalex.1";
    std::string page = testing::FileBytes(manual);
    EXPECT_EQ(OptionNames(page), declared);
    // Every limit of a number, in both.
    for (std::size_t at; (at = page.find("\\-")) != std::string::npos;) page.replace(at, 2, "-");
    for (const char* range : {"0.01 to 10000 W", "0.01 to 1000 V", "1 to 100 m/s", "3 to 60 mm", "0 to 100 l",
                              "0 to 50 %", "20 to 40000 Hz"}) {
        EXPECT_NE(help.find(range), std::string::npos) << range;
        EXPECT_NE(page.find(range), std::string::npos) << range;
    }

    EXPECT_EQ(help.find('\\'), std::string::npos) << "no DOS paths";
    EXPECT_NE(help.find("  torvalex --import /usr/share/qspeakers/qspeakers_db.xml"), std::string::npos);
    EXPECT_NE(help.find("~/.local/share/torvalex"), std::string::npos);

    if (std::system("command -v man >/dev/null") != 0) GTEST_SKIP() << "man is not installed";
    ASSERT_EQ(std::system(
                  ("MANWIDTH=200 man -l '" + manual.string() + "' >'" + (dir / "man.txt").string() + "' 2>&1")
                      .c_str()),
              0);
    EXPECT_NE(In("man.txt").find("--print-command \"lp -d Office\""), std::string::npos) << In("man.txt");
}

// --version names the package's version, the one its changelog and metadata give, and the
// version the screens show.
TEST_F(CommandLine, VersionNamesThePackageAndTheScreens) {
    ASSERT_EQ(Run("--version"), 0);
    const std::string out = In("out");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(out, m, std::regex(R"(torvalex ([0-9.]+) \(TORVALEX vers\. M/6\)\n)"))) << out;
    std::ifstream changelog(fs::path(TVX_SOURCE_DIR) / "packaging" / "changelog");
    std::string first;
    std::getline(changelog, first);
    EXPECT_EQ(first.find("torvalex (" + m[1].str() + ") "), 0u) << first;
    const std::string meta =
        testing::FileBytes(fs::path(TVX_SOURCE_DIR) / "packaging" / "torvalex.metainfo.xml");
    EXPECT_NE(meta.find("<release version=\"" + m[1].str() + "\""), std::string::npos);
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
}

// The archive as a table and as a CSV for the import, from the command line.
TEST_F(CommandLine, ListAndExportDriversRunWithoutAWindow) {
    // A job that only reads the drive makes none: a drive that is not there is named.
    EXPECT_EQ(Run("--list"), 1);
    EXPECT_EQ(In("out"), "torvalex: " + (dir / "drive").string() + ": there is no such drive; check --drive DIR\n");
    EXPECT_FALSE(fs::exists(dir / "drive"));
    fs::create_directory(dir / "drive");
    EXPECT_EQ(Run("--list"), 1);  // a new drive has no archive yet
    EXPECT_EQ(In("out").find("torvalex: the drive has no woofer archive "), 0u) << In("out");
    EXPECT_TRUE(fs::is_empty(dir / "drive"));
    const fs::path table = fs::path(TVX_SOURCE_DIR) / "tests" / "archive" / "driver_files" / "drivers.csv";
    ASSERT_EQ(Run("--import '" + table.string() + "'"), 0) << In("out");

    ASSERT_EQ(Run("--list --maker testwerk"), 0) << In("out");
    EXPECT_EQ(In("out"),
              "Record  Maker     Name     Fs (Hz)     Qt  Qt given  Vas (l)  Sd (cm2)  Diameter (cm)  Re (Ohm)  "
              "Xmax (mm)  Pe (W)  Le (mH)  Verified  Full name\n"
              "     7  TESTWERK  12\" SUB     30.0  0.353              100.0     500.0           25.2      6.00  "
              "      5.0     100     1.20  NO\n");
    ASSERT_EQ(Run("--list --fs 44-46 --csv list.csv"), 0) << In("out");
    EXPECT_EQ(In("list.csv"),
              "Record,Maker,Name,Fs (Hz),Qt,Qt given,Vas (l),Sd (cm2),Diameter (cm),Re (Ohm),Xmax (mm),Pe (W),"
              "Le (mH),Verified,Full name\n"
              "5,ORFEO AUDIO,OA-165,45.0,0.404,,25.9,133.0,13.0,3.20,4.5,50,,SI,\n"
              "8,Klang; und Ton,\"Tief \"\"B\"\" 8\",45.0,0.410,,16.3,133.0,13.0,3.20,4.5,50,,NO,\n");
    // By size: Sd in cm2 or the effective diameter in cm, both ends taken.
    for (const char* size : {"--sd 133-140", "--diameter 12-13.02"}) {
        ASSERT_EQ(Run(std::string("--list --csv - ") + size), 0) << In("out");
        const std::string listed = In("out");
        EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 3) << size << listed;
    }
    ASSERT_EQ(Run("--list --sd 600-700"), 0) << In("out");
    EXPECT_EQ(In("out"), "torvalex: no driver of the archive matches --sd 600-700; widen the ranges or the texts\n");
    EXPECT_EQ(Run("--list --sd 300"), 2);
    EXPECT_EQ(In("out"), "torvalex: --sd: 300 is not a range MIN-MAX of cm2, e.g. 300-550; try --help\n");
    EXPECT_EQ(Run("--sd 300-400"), 2);
    EXPECT_EQ(In("out"), "torvalex: --sd requires --list or --fit; try --help\n");
    ASSERT_EQ(Run("--export-drivers -"), 0) << In("out");
    EXPECT_EQ(In("out").find("Maker,Name,Fs (Hz),Qm,Qe,Qt,Mms (kg),Vas (m3),"), 0u) << In("out");
    EXPECT_NE(In("out").find("\nTESTWERK,\"12\"\" SUB\",30,"), std::string::npos) << In("out");
}

// The fit runs without a window and touches no drive: its table, or a plain line and 1.
TEST_F(CommandLine, FitPrintsTheTableWithoutADrive) {
    testing::WooferCircuit loaded;
    loaded.addedMass = 0.02;
    std::ofstream(dir / "free.zma") << testing::ZmaText(testing::WooferCircuit{});
    std::ofstream(dir / "mass.zma") << testing::ZmaText(loaded);
    ASSERT_EQ(Run("--fit free.zma --added-mass 20 mass.zma --diameter 16.7"), 0) << In("out");
    EXPECT_EQ(In("out").find("Woofer fitted to free.zma (free air, 400 points, 10.0 to 20000 Hz) and mass.zma"), 0u)
        << In("out");
    EXPECT_NE(In("out").find("\nVas           74."), std::string::npos) << In("out");
    EXPECT_FALSE(fs::exists(dir / "drive"));
    EXPECT_EQ(Run("--fit nothing.zma"), 1);
    EXPECT_EQ(In("out"), "torvalex: nothing.zma: cannot read the impedance file: no such file; check the path\n");
}

// A failed import says in English what failed and what to do, with the program's error
// number where there is one, and ends with 1.
TEST_F(CommandLine, AFailedImportSaysWhyInEnglish) {
    EXPECT_EQ(Run("--import missing.csv"), 1);
    EXPECT_EQ(In("out"),
              "torvalex: missing.csv: cannot read the driver file: no such file; check the path\n");

    const fs::path table = fs::path(TVX_SOURCE_DIR) / "tests" / "archive" / "driver_files" / "drivers.csv";
    const fs::path archive = dir / "drive" / "HFX" / "Woofers" / "Woofers.NEW";
    fs::create_directories(archive);  // a folder where the archive file should be
    EXPECT_EQ(Run("--import '" + table.string() + "'"), 1);
    const std::string out = In("out");
    EXPECT_NE(out.find("torvalex: the woofer archive " + archive.string() +
                       ": nothing imported, the archive and its extension file are as they were: the path "
                       "cannot be used: a folder stands where a file is wanted, or the reverse (error 75)\n"),
              std::string::npos)
        << out;
}

// A run that cannot start says why in English, naming the file and the option to check.
TEST_F(CommandLine, ARunThatCannotStartSaysWhy) {
    EXPECT_EQ(Run("--headless --keys none.keys"), 1);
    EXPECT_EQ(In("out"), "torvalex: none.keys: cannot read the key file; check --keys FILE\n");
    EXPECT_FALSE(fs::exists(dir / "drive")) << "nothing is made for a run that cannot start";
    std::ofstream(dir / "plain") << "";
    EXPECT_EQ(Run("--drive plain/drive --headless --keys K"), 1);
    EXPECT_EQ(In("out"),
              "torvalex: plain/drive: cannot make the drive folder (Not a directory); check --drive DIR\n");
}

// A headless output that does not take what is written (a full disk) fails the run, naming it.
TEST_F(CommandLine, AHeadlessOutputThatTakesNothingFailsTheRun) {
    for (const char* output : {"--text", "--sound-log", "--screenshot", "--wav"}) {
        EXPECT_EQ(Run("--headless --keys K " + std::string(output) + " /dev/full"), 1) << output;
        EXPECT_NE(In("out").find("/dev/full"), std::string::npos) << output << "\n" << In("out");
    }
}

// The window is a module loaded on the first window run: a program without it still runs
// headless, and a window run says which module is missing and ends with a failure status.
TEST_F(CommandLine, WithoutTheWindowModuleOnlyAWindowRunFails) {
    const fs::path alone = dir / "bin" / "torvalex";
    fs::create_directories(alone.parent_path());
    fs::copy_file(program, alone);
    program = alone;
    EXPECT_EQ(Run("--headless --keys '" + (dir / "keys").string() + "'"), 0) << In("out");
    EXPECT_EQ(Run("--mute", {}, "SDL_VIDEODRIVER=dummy"), 1);
    EXPECT_EQ(In("out").find("torvalex: cannot load torvalex-window.so: not found beside the program"), 0u)
        << In("out");
    // A window run that makes the drive says where, before anything else.
    EXPECT_EQ(Run("--drive new --mute", {}, "SDL_VIDEODRIVER=dummy"), 1);
    EXPECT_EQ(In("out").find("torvalex: a new drive, " + (dir / "new").string() + "; --drive DIR names another\n"),
              0u)
        << In("out");
}

// A window run finds no display to open: one line saying so and what to do, status 1, at once
// (a run that waited would be ended by timeout with 124). A set SDL_VIDEODRIVER is taken as
// it is, as every other test of the window does with the dummy driver.
TEST_F(CommandLine, AWindowWithoutADisplayIsOneLineAndStatusOne) {
    fs::create_directory(dir / "drive");
    const std::pair<const char*, const char*> cases[] = {
        {"env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY timeout 10",
         "torvalex: there is no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set)"},
        // libdbus keeps an allocation of SDL's failed start to the end: no leak of the program's.
        {"env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:9999 ASAN_OPTIONS=detect_leaks=0 timeout 10",
         "torvalex: cannot open the window: "},
    };
    for (const auto& [environment, start] : cases) {
        EXPECT_EQ(Run("--mute", {}, environment), 1) << environment;
        const std::string out = In("out");
        EXPECT_EQ(out.find(start), 0u) << out;
        EXPECT_TRUE(out.ends_with("; use --headless, or set DISPLAY\n")) << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }
}

// An ordinary file given as the printer device would be written over by every job: refused
// before anything runs, pointing at --printer; a device, a FIFO and a path with no printer yet pass.
TEST_F(CommandLine, PrinterDeviceMustBeADeviceFifoOrSocket) {
    std::ofstream(dir / "letter.txt") << "Dear printer";
    auto RunDevice = [&](const fs::path& path) {
        return Run("--printer-device '" + path.string() + "' --headless --keys K");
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
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(Run("--printer fifo --headless --keys K"), 2);
    EXPECT_EQ(In("out"),
              "torvalex: --printer: fifo is not a file or character device; to send the printer's bytes to a "
              "FIFO or socket use --printer-device PATH; try --help\n");
    EXPECT_EQ(Run("--printer /dev/null --headless --keys K"), 0) << In("out");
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
    const fs::path lp = dir / "lp";
    std::ofstream(lp) << "#!/bin/sh\necho 'request id is Office-7'\nexec yes\n";
    fs::permissions(lp, fs::perms::owner_all);
    std::ofstream(dir / "keys") << PrintJobKeys[0];
    ASSERT_EQ(Run("--print-command '" + lp.string() + "' --headless --keys '" + (dir / "keys").string() +
                      "' --text '" + (dir / "page.txt").string() + "'",
                  {}, "TVX_PRINTER_TIMEOUT=0.5"),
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
