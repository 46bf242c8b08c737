// The jobs of the program as a user runs them, against what each needs of the drive: those that
// only read it make, lock and change nothing on it, also when it is read-only or missing, and
// standard output that does not take what a job writes fails the job.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/e2e/drive_fixtures.h"
#include "tests/e2e/scenario_runner.h"

namespace tvx::e2e {
namespace {

namespace fs = std::filesystem;

fs::path ProgramPath() {
    return fs::canonical("/proc/self/exe").parent_path() / "torvalex";
}

struct JobCase {
    const char* name;
    const char* arguments;
};

// Every job that only reads the drive, its outputs beside the drive.
constexpr JobCase ReadingJobs[] = {
    {"List", "--list"},
    {"ListAsCsv", "--list --csv list.csv"},
    {"ExportDrivers", "--export-drivers all.csv"},
    {"Export", "--export ROAD.BX --csv road.csv"},
    {"Report", "--report ROAD.BX --html road.html"},
    {"DryRun", "--import one.csv --dry-run"},
};

class JobDrive : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(ProgramPath())) GTEST_SKIP() << "torvalex is not built";
        WriteArchive(work.root / "drive", SampleWoofers());
        WriteBoxFile(work.root / "drive", "ROAD.BX", StoredReflexBox);
        std::ofstream(work.root / "one.csv")
            << "Maker;Name;Fs (Hz);Qts;Qes;Mms [g];Sd (cm2);Znom;Re (Ohm);Xmax (mm);Pe (W)\n"
               "ACME;W1;30;0,353;0,4;30;500;8;6;5;100\n";
    }
    int Run(const std::string& arguments, const char* standardOutput = "out.txt") {
        const int status = std::system(("cd '" + work.root.string() + "' && '" + ProgramPath().string() +
                                        "' " + arguments + " >" + standardOutput + " 2>err.txt")
                                           .c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Errors() const { return ReadWholeFile(work.root / "err.txt"); }
    // Every entry under the drive with its size and time of change.
    std::map<std::string, std::string> DriveEntries() const {
        std::map<std::string, std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(work.root / "drive")) {
            const auto changed = fs::last_write_time(entry.path()).time_since_epoch().count();
            entries[entry.path().string()] =
                (entry.is_regular_file() ? std::to_string(entry.file_size()) : "dir") + " " +
                std::to_string(changed);
        }
        return entries;
    }
    TempDrive work;
};

TEST_F(JobDrive, AJobThatOnlyReadsLeavesTheDriveAsItWas) {
    const auto before = DriveEntries();
    for (const JobCase& c : ReadingJobs) {
        EXPECT_EQ(Run("--drive drive " + std::string(c.arguments)), 0) << c.name << "\n" << Errors();
        EXPECT_EQ(DriveEntries(), before) << c.name;
    }
    EXPECT_FALSE(fs::exists(work.root / "drive" / "HFX" / "Woofers" / ".Woofers.NEW.lock"));
}

// A missing drive is named, and not made; a dry run checks the file alone.
TEST_F(JobDrive, AJobThatOnlyReadsNamesAMissingDrive) {
    for (const JobCase& c : ReadingJobs) {
        const bool dryRun = std::string(c.name) == "DryRun";
        EXPECT_EQ(Run("--drive nodrive " + std::string(c.arguments)), dryRun ? 0 : 1) << c.name << "\n"
                                                                                      << Errors();
        if (!dryRun) {
            EXPECT_EQ(Errors(), "torvalex: nodrive: there is no such drive; check --drive DIR\n") << c.name;
        }
        EXPECT_FALSE(fs::exists(work.root / "nodrive")) << c.name;
    }
    std::ofstream(work.root / "plain") << "";
    EXPECT_EQ(Run("--drive plain --list"), 1);
    EXPECT_EQ(Errors(), "torvalex: plain: the drive is not a folder; check --drive DIR\n");
}

// On a read-only drive (where a dry run used to fail with error 70 for the lock it took).
TEST_F(JobDrive, AJobThatOnlyReadsWorksOnAReadOnlyDrive) {
    if (!Mount::Available() || ::geteuid() != 0) GTEST_SKIP() << "needs root";
    const auto readOnly = Mount::ReadOnly(work.root / "drive");
    for (const JobCase& c : ReadingJobs)
        EXPECT_EQ(Run("--drive drive " + std::string(c.arguments)), 0) << c.name << "\n" << Errors();
    EXPECT_NE(ReadWholeFile(work.root / "out.txt").find("dry run, nothing written: read 1, imported 1"),
              std::string::npos);
}

// Standard output that takes nothing (a full disk) fails every job that writes to it, with
// the message naming it; the jobs that write files are judged by their files.
TEST_F(JobDrive, StandardOutputThatTakesNothingFailsTheJob) {
    const JobCase cases[] = {
        {"List", "--list"},
        {"ListAsCsv", "--list --csv -"},
        {"ExportDrivers", "--export-drivers -"},
        {"Report", "--report ROAD.BX --html -"},
        {"Export", "--export ROAD.BX --csv -"},
        {"DryRun", "--import one.csv --dry-run"},
        {"Import", "--import one.csv"},
        {"Help", "--help"},
        {"Version", "--version"},
    };
    for (const JobCase& c : cases) {
        EXPECT_EQ(Run("--drive drive " + std::string(c.arguments), "/dev/full"), 1) << c.name;
        EXPECT_NE(Errors().find("standard output"), std::string::npos) << c.name << "\n" << Errors();
    }
    EXPECT_EQ(Run("--drive drive --list", "/dev/null"), 0) << Errors();
}

}  // namespace
}  // namespace tvx::e2e
