// Faults of the drive and of its files met by whole-program runs: a full disk, a read-only
// directory, a directory that vanishes during the run, a damaged archive, damaged box files and
// things planted where the program expects its files.
// Each must end in the error handler's message and resume point, and must leave every archive
// record other than the one being written as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "archive/woofer_record.h"
#include "platform/printer/printer_destinations.h"
#include "tests/e2e/drive_fixtures.h"
#include "tests/e2e/scenario_runner.h"

namespace tvx::e2e {
namespace {

// A woofer typed by hand, up to the end menu of the entry.
constexpr const char* TypedWoofer =
    "24"
    "30{ENTER}4{ENTER}{ENTER}0.383{ENTER}"
    "{ENTER}{ENTER}0.035{ENTER}0.1{ENTER}"
    "8{ENTER}0.005{ENTER}6{ENTER}40{ENTER}100{ENTER}"
    "TESTWOOF{ENTER}ACME{ENTER}S";
// Woofer 1 from the archive, a bass reflex of row 5 with one vent of 7.36 cm.
constexpr const char* ReflexFromArchive =
    "1R1{ENTER}Ek"
    "215"
    "{ENTER}7.36{ENTER}S";

constexpr const char* MainMenuTitle = "TORVALEX vers. M/6   MAIN MENU";
constexpr const char* IntroChoice = "1)....DATA BASE INPUT";
constexpr const char* Generic = "ERRORE INTERNO  GENERICO";

std::string Row(const std::string& grid, int row) {
    std::istringstream in(grid);
    std::string line;
    for (int r = 1; r <= row && std::getline(in, line); ++r) {
    }
    return line;
}
bool Shows(const std::string& grid, const std::string& text) {
    return grid.find(text) != std::string::npos;
}

class FaultRun : public ::testing::Test {
protected:
    TempDrive drive;
    std::unique_ptr<Program> program = std::make_unique<Program>();
    Program& p = *program;
    RunRecord run;

    void SetUp() override {
        drive.attach(p);
        WriteArchive(drive.root, SampleWoofers());
    }
    void Run(const std::vector<ScriptStep>& steps, const CheckpointAction& action = {}) {
        run = RunSteps(p, steps, {}, action);
    }
    std::string Grid(const std::string& label) const {
        for (const Snapshot& s : run.snapshots)
            if (s.label == label) return s.grid;
        ADD_FAILURE() << "no checkpoint " << label;
        return "";
    }
    std::string Archive() const { return ReadWholeFile(ArchiveFile(drive.root)); }
    std::filesystem::path Dir(const char* name) const { return drive.root / "HFX" / name; }
    // A drive and a program for one case of a table, apart from the fixture's own.
    struct CaseProgram {
        TempDrive drive;
        std::unique_ptr<Program> program = std::make_unique<Program>();
        Program& p = *program;
        CaseProgram() { drive.attach(p); }
    };
    // BOX.BX, made by makeBox on a drive with the sample archive, loaded from the intro: the
    // "missing archive" message, the main menu with nothing in memory, the archive as it was.
    void ExpectBoxNotLoaded(const std::function<void(const std::filesystem::path& root)>& makeBox) {
        CaseProgram one;
        WriteArchive(one.drive.root, SampleWoofers());
        const std::string before = ReadWholeFile(ArchiveFile(one.drive.root));
        makeBox(one.drive.root);
        run = RunSteps(one.p, {{"3BOX.BX{ENTER}S", "load"}, {"k", "load_resumed"}});
        ExpectHandler("load", "ERRORE ACCESSO ARCHIVIO N. 53", MainMenuTitle);
        EXPECT_TRUE(Shows(Grid("load_resumed"), "Nessun woofer e nessun box presenti in memoria"));
        EXPECT_EQ(ReadWholeFile(ArchiveFile(one.drive.root)), before);
    }
    // The handler's heading is on row 8 of its panel.
    void ExpectHandler(const std::string& label, const std::string& heading, const char* resumeScreen) {
        EXPECT_TRUE(Shows(Row(Grid(label), 8), heading)) << Grid(label);
        EXPECT_TRUE(Shows(Grid(label + "_resumed"), resumeScreen)) << Grid(label + "_resumed");
    }
};

void SkipWithoutMounts() {
    if (!Mount::Available()) GTEST_SKIP() << "needs root and mounting: chmod does not stop root";
}

// Fills a small file system to the last page, leaving no room for another page of data.
void FillUp(const std::filesystem::path& dir) {
    std::ofstream filler(dir / "filler", std::ios::binary);
    const std::string page(4096, 'x');
    while (filler.write(page.data(), page.size()) && filler.flush()) {
    }
}

TEST_F(FaultRun, FullDiskOnAppendIsGenericAndKeepsTheArchive) {
    SkipWithoutMounts();
    // 32 records: exactly one page, so the appended record needs a page the disk has not got.
    std::vector<TransducerParams> woofers;
    for (int i = 0; i < 8; ++i)
        for (const TransducerParams& w : SampleWoofers()) woofers.push_back(w);
    const auto disk = Mount::SmallDisk(Dir("Woofers"), 64 * 1024);
    WriteArchive(drive.root, woofers);
    const std::string before = Archive();
    FillUp(Dir("Woofers"));

    Run({{std::string(TypedWoofer) + "MC", "store"}, {"k", "store_resumed"}});
    ExpectHandler("store", Generic, IntroChoice);
    EXPECT_EQ(Archive(), before);
}

TEST_F(FaultRun, FullDiskWhileStoringABoxIsAGenericError) {
    SkipWithoutMounts();
    const auto disk = Mount::SmallDisk(Dir("SPEAKERS"), 16 * 1024);
    FillUp(Dir("SPEAKERS"));
    const std::string before = Archive();

    Run({{ReflexFromArchive, "main_menu"}, {"5FULL.BX{ENTER}S", "store"}, {"k", "store_resumed"}});
    ASSERT_TRUE(Shows(Grid("main_menu"), "in BOX REFLEX"));
    ExpectHandler("store", Generic, IntroChoice);
    EXPECT_FALSE(std::filesystem::exists(Dir("SPEAKERS") / "FULL.BX"));
    EXPECT_EQ(Archive(), before);
}

TEST_F(FaultRun, ReadOnlyArchiveDirIsAFileErrorAtOnce) {
    SkipWithoutMounts();
    const std::string before = Archive();
    const auto readOnly = Mount::ReadOnly(Dir("Woofers"));

    // The archive is opened before the store asks where the record goes.
    Run({{"1", "browse"},
         {"k", "browse_resumed"},
         {"6" + std::string(TypedWoofer) + "M", "store"},
         {"k", "store_resumed"}});
    ExpectHandler("browse", "ERRORE ACCESSO ARCHIVIO N. 70", MainMenuTitle);
    ExpectHandler("store", "ERRORE ACCESSO ARCHIVIO N. 70", MainMenuTitle);
    EXPECT_EQ(Archive(), before);
}

TEST_F(FaultRun, BoxDirGoneBeforeStoreIsAFileError) {
    Run({{ReflexFromArchive, "main_menu"},
         {"5", "store_dialog"},
         {"GONE.BX{ENTER}S", "store"},
         {"k", "store_resumed"}},
        [&](const std::string& label) {
            if (label == "store_dialog") std::filesystem::remove_all(Dir("SPEAKERS"));
        });
    ExpectHandler("store", "ERRORE ACCESSO ARCHIVIO N. 76", MainMenuTitle);
    EXPECT_TRUE(Shows(Grid("store_resumed"), "Woofer : SONORA SW-250 in BOX REFLEX"));
}

TEST_F(FaultRun, ArchiveDirGoneBeforeWooferChange) {
    Run({{ReflexFromArchive, "main_menu"}, {"3", "replace"}, {"k", "replace_resumed"}},
        [&](const std::string& label) {
            if (label == "main_menu") std::filesystem::remove_all(Dir("Woofers"));
        });
    ExpectHandler("replace", "ERRORE ACCESSO ARCHIVIO N. 76", MainMenuTitle);
    EXPECT_TRUE(Shows(Grid("replace_resumed"), "Woofer : SONORA SW-250 in BOX REFLEX"));
}

// A file whose length is not a whole number of records: the count is the nearest integer, the
// records are browsed as they are, and an appended record lands after the counted ones.
TEST_F(FaultRun, TruncatedArchiveKeepsItsRecords) {
    struct Case {
        long strayBytes;
        long counted;
    };
    for (const Case c : {Case{50, 4}, Case{70, 5}}) {
        SCOPED_TRACE("stray bytes " + std::to_string(c.strayBytes));
        CaseProgram one;
        WriteArchive(one.drive.root, SampleWoofers());
        const std::string whole = EncodeWooferRecord(SampleWoofers()[0]);
        {
            std::ofstream out(ArchiveFile(one.drive.root), std::ios::binary | std::ios::app);
            out << whole.substr(0, c.strayBytes);
        }
        const std::string before = ReadWholeFile(ArchiveFile(one.drive.root));
        const std::string last = std::to_string(c.counted);
        run = RunSteps(one.p, {{"1R", "record_prompt"},
                               {last + "{ENTER}", "last_record"},
                               {"QQ" + std::string(TypedWoofer) + "MC", "stored"},
                               {"N", "after_store"}});
        EXPECT_TRUE(Shows(Grid("record_prompt"), "[ max " + last + " ]")) << Grid("record_prompt");
        EXPECT_TRUE(Shows(Grid("last_record"), "RECORD =  " + last)) << Grid("last_record");
        EXPECT_TRUE(Shows(Grid("after_store"), "Elab. Woofer corrente")) << Grid("after_store");

        const std::string after = ReadWholeFile(ArchiveFile(one.drive.root));
        ASSERT_EQ(static_cast<long>(after.size()), (c.counted + 1) * WooferRecordSize);
        EXPECT_EQ(after.substr(0, 4 * WooferRecordSize), before.substr(0, 4 * WooferRecordSize));
        if (c.counted == 5) {
            EXPECT_EQ(after.substr(4 * WooferRecordSize, c.strayBytes), before.substr(4 * WooferRecordSize));
        }
        EXPECT_EQ(DecodeWooferRecord(after.substr(c.counted * WooferRecordSize)).Name, "TESTWOOF");
    }
}

// Numbers that no measurement gives: showing a record that holds NaN or an infinity among the
// numbers of the browser's line ends in the generic error, not in a crash or a hang.
TEST_F(FaultRun, RecordWithNonFiniteNumbersIsAGenericErrorWhenShown) {
    struct Case {
        const char* what;
        float TransducerParams::*field;
        float value;
    };
    const Case cases[] = {
        {"Fs NaN", &TransducerParams::Fs, std::numeric_limits<float>::quiet_NaN()},
        {"Vas infinite", &TransducerParams::Vas, std::numeric_limits<float>::infinity()},
        {"Qt minus infinite", &TransducerParams::Qt, -std::numeric_limits<float>::infinity()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaseProgram one;
        std::vector<TransducerParams> woofers = SampleWoofers();
        woofers[1].*c.field = c.value;
        WriteArchive(one.drive.root, woofers);
        const std::string before = ReadWholeFile(ArchiveFile(one.drive.root));
        run = RunSteps(one.p, {{"1R2{ENTER}", "shown"}, {"k", "shown_resumed"}});
        ExpectHandler("shown", Generic, IntroChoice);
        EXPECT_EQ(ReadWholeFile(ArchiveFile(one.drive.root)), before);
    }
}

// Box files that do not hold what their kind says, too few items or too many, are not boxes of
// this program, and a box whose woofer has left the archive cannot be rebuilt: the load ends
// in the "missing archive" message and the main menu, with no woofer in memory.
TEST_F(FaultRun, BoxFileWithMissingOrExtraItemsIsNotLoaded) {
    struct Case {
        const char* what;
        const char* contents;
    };
    const Case cases[] = {
        {"reflex without its vents", " 1            SW-250\r\n30,6.650105,7.779349E-02\r\n"},
        {"closed box without line 2", " 2            SW-250\r\n"},
        {"empty file", ""},
        {"reflex with extra items",
         " 1            SW-250\r\n30,6.650105,7.779349E-02,.1290357,4.254471E-03,0,\"12-21-2024\",2,\"x\",7\r\n"},
        {"closed box with a text for its volume", " 2            SW-250\r\n\"grande\",0,\"12-21-2024\"\r\n"},
        {"woofer no longer in the archive",
         " 1            GHOST\r\n30,6.650105,7.779349E-02,.1290357,4.254471E-03,0,\"12-21-2024\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectBoxNotLoaded(
            [&](const std::filesystem::path& root) { WriteBoxFile(root, "BOX.BX", c.contents); });
    }
}

// Something other than a file where the program expects one of its own: a FIFO (nothing may
// wait on it), a link to an endless device, a file far bigger than any box. Each is no file of
// the program: the "missing archive" message and the main menu, and the archive as it was.
struct Plant {
    const char* what;
    bool realArchive;  // a big file is a big archive, read record by record
    void (*make)(const std::filesystem::path& file);
};
const Plant Plants[] = {
    {"FIFO", false, [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0666), 0); }},
    {"link to /dev/zero", false,
     [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); }},
    {"2 GB file", true,
     [](const std::filesystem::path& f) {
         std::ofstream huge(f, std::ios::binary);  // sparse: no disk space used
         huge.seekp(2L << 30);
         huge << 'x';
     }},
};

TEST_F(FaultRun, PlantedBoxFilesAreNotLoadedAndNothingWaits) {
    for (const Plant& plant : Plants) {
        SCOPED_TRACE(plant.what);
        ExpectBoxNotLoaded(
            [&](const std::filesystem::path& root) { plant.make(root / "HFX" / "SPEAKERS" / "BOX.BX"); });
    }
}

TEST_F(FaultRun, PlantedArchiveIsNotOpenedForBrowsingOrStoring) {
    for (const Plant& plant : Plants) {
        if (plant.realArchive) continue;
        SCOPED_TRACE(plant.what);
        CaseProgram one;
        plant.make(ArchiveFile(one.drive.root));
        run = RunSteps(one.p, {{"1", "browse"},
                               {"k", "browse_resumed"},
                               {"6" + std::string(TypedWoofer) + "M", "store"},
                               {"k", "store_resumed"}});
        ExpectHandler("browse", "ERRORE ACCESSO ARCHIVIO N. 53", MainMenuTitle);
        ExpectHandler("store", "ERRORE ACCESSO ARCHIVIO N. 53", MainMenuTitle);
    }
}

// The archive is open while the store asks where the record goes; its directory removed from
// another shell meanwhile: the record cannot reach the drive, and no success is reported.
TEST_F(FaultRun, ArchiveDirGoneWhileStoreAsks) {
    for (const char* where : {"C", "S1{ENTER}"}) {
        SCOPED_TRACE(where);
        CaseProgram one;
        WriteArchive(one.drive.root, SampleWoofers());
        run = RunSteps(one.p,
                       {{std::string(TypedWoofer) + "M", "asked"}, {where, "store"}, {"k", "store_resumed"}},
                       {}, [&](const std::string& label) {
                           if (label == "asked")
                               std::filesystem::remove_all(one.drive.root / "HFX" / "Woofers");
                       });
        ExpectHandler("store", "ERRORE ACCESSO ARCHIVIO N. 76", MainMenuTitle);
        EXPECT_FALSE(Shows(Grid("store"), "DEVI ARCHIVIARE ALTRI"));
    }
}

// A first start on a full disk makes no half tree: the next start, with room, makes the whole
// tree with the example woofers.
TEST_F(FaultRun, FirstStartOnAFullDiskLeavesNoTreeForTheNextStart) {
    SkipWithoutMounts();
    TempDrive fresh;
    const auto disk = Mount::SmallDisk(fresh.root, 64 * 1024);
    FillUp(fresh.root);
    {
        auto first = std::make_unique<Program>();
        first->con.files.driveRoot = fresh.root;
        RunSteps(*first, {{"", "intro"}});
    }
    EXPECT_FALSE(std::filesystem::exists(fresh.root / "HFX"));
    std::filesystem::remove(fresh.root / "filler");
    EXPECT_EQ(std::vector<std::filesystem::path>(std::filesystem::directory_iterator(fresh.root), {}).size(),
              0u)
        << "a stand-in of the tree was left";

    auto second = std::make_unique<Program>();
    second->con.files.driveRoot = fresh.root;
    RunSteps(*second, {{"", "intro"}});
    EXPECT_EQ(ReadWholeFile(ArchiveFile(fresh.root)).size(), 6u * WooferRecordSize);
    EXPECT_TRUE(std::filesystem::is_directory(fresh.root / "HFX" / "SPEAKERS"));
}

// A printer out of paper in the middle of a hard copy: the printer message and the main menu;
// the handler closes the raw channel, so a second hard copy meets the same printer fault
// instead of a channel left open.
TEST_F(FaultRun, OutOfPaperInTwoHardCopiesReportsTwice) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    ConnectPrinter(p.con, {.rawFile = "", .device = "/dev/full"});
    Run({{std::string(ReflexFromArchive) + "71P", "first"},
         {"k", "first_resumed"},
         {"71P", "second"},
         {"k", "second_resumed"}});
    ExpectHandler("first", "ERRORE STAMPANTE  N. 27", MainMenuTitle);
    ExpectHandler("second", "ERRORE STAMPANTE  N. 27", MainMenuTitle);
    EXPECT_TRUE(Shows(Grid("second_resumed"), "Woofer : SONORA SW-250 in BOX REFLEX"));
}

// The default printer files each printed document as a PDF on the drive: a full disk there is
// a printer that cannot print, reported as such, and the program goes on at the main menu. No
// empty or partial printout is left behind.
TEST_F(FaultRun, FullDiskUnderThePrintoutsIsAPrinterFault) {
    SkipWithoutMounts();
    const auto disk = Mount::SmallDisk(drive.root / "PRINTOUT", 16 * 1024);
    FillUp(drive.root / "PRINTOUT");
    ConnectPrinter(p.con, {});
    Run({{"1R1{ENTER}Ek"
          "91",
          "printed"},
         {"k", "printed_resumed"}});
    ExpectHandler("printed", "ERRORE STAMPANTE  N. 25", MainMenuTitle);
    EXPECT_TRUE(Shows(Grid("printed_resumed"), "Woofer : SONORA SW-250"));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(drive.root / "PRINTOUT"))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"filler"});
}

}  // namespace
}  // namespace tvx::e2e
