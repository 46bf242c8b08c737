// Drivers imported from a file into the archive: the database and table readers, the rules of
// manual entry, the names shortened or already present, the dry run, the all-or-nothing append,
// and an imported driver that is the very driver typed in by hand.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "archive/archive.h"
#include "archive/driver_extensions.h"
#include "archive/driver_import.h"
#include "archive/driver_import_sources.h"
#include "archive/woofer_archive.h"
#include "archive/woofer_record.h"
#include "enclosure/enclosure.h"
#include "tests/archive/archive_fixture.h"
#include "tests/archive/driver_import_fixture.h"
#include "tests/archive/read_drivers.h"
#include "transducer/entry_rules.h"
#include "transducer/transducer.h"

namespace tvx {
namespace {

namespace fs = std::filesystem;

TEST_F(DriverImport, DatabaseDriversGoThroughTheRulesOfManualEntry) {
    SeedExampleArchive(p);
    ASSERT_EQ(Import(DriverFiles / "drivers.xml"), 0) << err;
    EXPECT_EQ(out,
              "skipped  ALPINE 6005 (line 6): two of Qm, Qe, Qt\n"
              "note: NOZETA N1 (line 7): Znom taken as 8 Ohm, the smallest of 2, 4, 8, 16 Ohm above Re = 6 Ohm "
              "(the file gives none)\n"
              "skipped  Costruzioni Elet Woofer da 30 cm (line 9): 0 < Sd <= 0.5 m^2 (no Sd)\n"
              "skipped  auralis aw-200 (line 10): already in the archive\n"
              "skipped  BADVALUE V1 (line 11): fs \"thirty\" is not a number\n"
              "skipped  ACME w300 (line 12): an earlier driver of this import (line 5) has the same maker and "
              "name; their data differ, the earlier one is kept\n"
              "read 8, imported 3, skipped 3, already present 2\n");
    EXPECT_EQ(err, "");
    ASSERT_EQ(Records(), 9);  // the six examples and the three taken

    // Every value with its unit: mms in grams before Cms and Vas, as entry asks; Zmax from BL.
    const TransducerParams w = Record(7);
    EXPECT_EQ(w.Maker, "ACME");
    EXPECT_EQ(w.Name, "W300");
    EXPECT_EQ(w.Verified, "NO");
    EXPECT_EQ(w.Notes, "importato 12-23-2026 da drivers.xml       ");
    EXPECT_EQ(w.Fs, 30.0f);
    EXPECT_EQ(w.Qt, 0.353f);  // as given; the summary derives its own
    EXPECT_EQ(w.Mms, 0.03f);
    EXPECT_EQ(w.Vas, 0.1f);
    EXPECT_EQ(w.Xmax, 0.005f);
    EXPECT_EQ(w.Zmax, ZmaxFromBxL(p.state, w, 8));

    // The database's Le (mH) and voice coils, kept beside the record.
    EXPECT_EQ(ReadExtensions(p).at(7).data, (DriverExtension{0.0009f, 0, 1, "imported 12-23-2026 from drivers.xml", ""}));

    // No Znom: the standard one above Re; Zmax from the Qs. Xmax 21 mm, past the old 20 mm.
    EXPECT_EQ(Record(8).Znom, 8.0f);
    EXPECT_EQ(Record(8).Zmax, 51.0f);
    EXPECT_EQ(Record(9).Xmax, 0.021f);

    // The same file again: every driver taken is there already.
    ASSERT_EQ(Import(DriverFiles / "drivers.xml"), 0);
    EXPECT_NE(out.find("read 8, imported 0, skipped 3, already present 5\n"), std::string::npos) << out;
    EXPECT_EQ(Records(), 9);
}

TEST_F(DriverImport, CutNamesComeInApartAndAContradictedQtIsNamed) {
    const fs::path file =
        Write("cut.csv",
              "Maker,Name,Fs (Hz),Qms,Qes,Qts,Mms (g),Sd (cm2),Znom (Ohm),Re (Ohm),Xmax (mm),Pe (W)\n"
              "JBL,2240G,30,2.5,0.25,0.25,30,500,8,6,5,100\n"
              "ACME,W300,30,4,0.4,0.364,30,500,8,6,5,100\n"
              "ACME,Woofer da 30 cm modello A,30,4,0.4,,30,500,8,6,5,100\n"
              "ACME,Woofer da 30 cm modello B,31,4,0.4,,30,500,8,6,5,100\n"
              "ACME,Woofer da 30 cm modello C,32,4,0.4,,30,500,8,6,5,100\n"
              "ACME,Woofer da 30 cm modello B,31,4,0.4,,30,500,8,6,5,100\n");
    ASSERT_EQ(Import(file), 0) << err;
    EXPECT_EQ(out,
              "Qt of JBL 2240G (line 2): 0.25 given, Qm Qe / (Qm + Qe) = 0.227 (more than 5 % apart); "
              "the record keeps the given Qt, the designs use 0.227 (the program computes Qt from Qm and Qe)\n"
              "name \"Woofer da 30 cm modello A\" shortened to \"Woofer da 30 cm\" (line 4)\n"
              "name \"Woofer da 30 cm modello B\" shortened to \"Woofer da 30 c~2\" (line 5)\n"
              "name \"Woofer da 30 cm modello C\" shortened to \"Woofer da 30 c~3\" (line 6)\n"
              "skipped  ACME Woofer da 30 cm modello B (line 7): an earlier driver of this import (line 5) "
              "has the same maker and name, with the same data\n"
              "read 6, imported 5, skipped 0, already present 1\n");
    ASSERT_EQ(Records(), 11);  // the six examples and five of the file
    EXPECT_EQ(Record(7).Qt, 0.25f) << "the given Qt is kept";
    EXPECT_EQ(Record(9).Name, "Woofer da 30 cm");
    EXPECT_EQ(Record(10).Name, "Woofer da 30 c~2");
    EXPECT_EQ(Record(10).Fs, 31);
    EXPECT_EQ(Record(11).Name, "Woofer da 30 c~3");

    ASSERT_EQ(Import(file), 0) << err;
    EXPECT_EQ(Records(), 11) << "importing the same file again adds nothing";
    EXPECT_NE(out.find("imported 0, skipped 0, already present 6"), std::string::npos) << out;
}

TEST_F(DriverImport, TableWithUnitsSemicolonsAndDecimalCommas) {
    ASSERT_EQ(ImportIntoEmptyArchive(DriverFiles / "drivers.csv"), 0) << err;
    EXPECT_EQ(out,
              "skipped  TESTWERK NOPE (line 5): 15 values in a row of 14 columns\n"
              "read 3, imported 2, skipped 1, already present 0\n");
    ASSERT_EQ(Records(), 2);

    // Grams, cm^2, litres and millimetres give the very values typed in SI.
    const TransducerParams a = Record(1);
    EXPECT_EQ(a.Name, "12\" SUB");
    EXPECT_EQ(a.Mms, 0.03f);
    EXPECT_EQ(a.Sd, 0.05f);
    EXPECT_EQ(a.Vas, 0.1f);
    EXPECT_EQ(a.Xmax, 0.005f);
    EXPECT_EQ(a.Qt, 0.353f);
    EXPECT_EQ(a.Qm, QFromTotal(0.4f, 0.353f));

    const TransducerParams b = Record(2);
    EXPECT_EQ(b.Maker, "Klang; und Ton");
    EXPECT_EQ(b.Name, "Tief \"B\" 8");
    EXPECT_EQ(b.Sd, 0.0133f);
    EXPECT_EQ(b.Vas, 0.0163f);
    EXPECT_EQ(b.Mms, EquivalentVolume(p.state, 45, 0.0133f, 0.0163f));  // from Vas

    // Le in millihenries goes into the extension file, keyed to its record; an empty cell is unknown.
    const ExtensionTable extensions = ReadExtensions(p);
    ASSERT_EQ(extensions.size(), 1u) << "a line only for a driver the file gives Le, Rms, coils or a source";
    EXPECT_EQ(
        extensions.at(1),
        (ExtensionLine{"TESTWERK", "12\" SUB", {0.0012f, 0, 0, "imported 12-23-2026 from drivers.csv", ""}}));
    EXPECT_EQ(ExtensionFor(extensions, 2, b), nullptr);
}

TEST(DriverTable, ReadsCommaSeparatedColumnsInAnyOrderAndCase) {
    const testing::DriversRead file =
        testing::ReadDrivers(ReadDriverTable,
                             "\xEF\xBB\xBF"
                             "xmax (MM),vas (m3),MODEL,maker,Cms (um/N),De [cm],fs\r\n"
                             "5,0.1,\"W, 2\",ACME,940,25,30\r\n");
    ASSERT_EQ(file.drivers.size(), 1u);
    const DataSheet& s = file.drivers[0].sheet;
    EXPECT_EQ(s.Name, "W, 2");
    EXPECT_EQ(s.Maker, "ACME");
    EXPECT_EQ(s.Xmax, 0.005f);
    EXPECT_EQ(s.Vas, 0.1f);
    EXPECT_EQ(s.Cms, 0.00094f);
    EXPECT_EQ(s.De, 0.25f);
    EXPECT_EQ(s.Fs, 30.0f);
}

TEST(DriverValues, DecimalsInAUnitAreReadAsTyped) {
    struct Case {
        const char* text;
        int shift;
        bool readable;
        float value;
    };
    const Case cases[] = {
        {"56.3", -3, true, 0.0563f}, {" 2.5e1 ", -3, true, 0.025f},
        {".5", 0, true, 0.5f},       {"", 0, true, 0},
        {"+7", 0, true, 7},          {"-7", 0, true, -7},
        {"7.", 0, true, 7},          {"1,5", 0, false, 0},
        {"abc", 0, false, 0},        {"5 mm", 0, false, 0},
        {"1e39", 0, false, 0},       {"1e9999", 0, false, 0},
    };
    for (const Case& c : cases) {
        float value = -1;
        EXPECT_EQ(ReadDecimal(c.text, c.shift, value), c.readable) << c.text;
        if (c.readable) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST_F(DriverImport, FilesItCannotUseImportNothing) {
    SeedExampleArchive(p);
    const std::string before = ArchiveBytes(p);
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"Maker,Name,Vas\nA,B,100\n",
         "column \"Vas\" needs its unit in brackets: m3, m^3, m³, l, litres, liters, dm3"},
        {"Maker,Name,Vas (gal)\n", "column \"Vas (gal)\": unit \"gal\" is not one of: m3"},
        {"Maker,Name,Qts (-)\n", "column \"Qts (-)\": unit \"-\" is not one of: none"},
        {"Name,Fs\nB,30\n", "the header names no Maker column"},
        {"Maker,Name,Qt,Qts\n", "two columns for Qt"},
        {"\n\n", "the file holds no header row"},
        {"<speakers><speaker vendor='A'></speakers>", "XML error at line 1: mismatched tag"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Import(Write("bad.txt", c.text)), 1) << c.text;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_NE(err.find("; nothing imported"), std::string::npos) << err;
        EXPECT_EQ(out, "");
    }
    const fs::path none = p.con.files.root() / "none.xml";
    EXPECT_EQ(Import(none), 1);
    EXPECT_EQ(err,
              "torvalex: " + none.string() + ": cannot read the driver file: no such file; check the path\n");
    EXPECT_EQ(Import(p.con.files.root()), 1);
    EXPECT_EQ(err,
              "torvalex: " + p.con.files.root().string() +
                  ": the folder holds no .wdr driver files; give a folder of .wdr files or an XML, CSV or "
                  ".wdr driver file\n");
    EXPECT_EQ(ArchiveBytes(p), before);
}

// Only a regular file up to the stated size is read (ReadHostFile's test takes the limit
// itself): nothing waits on a FIFO without a writer, nothing grows on /dev/zero.
TEST_F(DriverImport, ReadsOnlyARegularFileUpToItsLimit) {
    SeedExampleArchive(p);
    const std::string before = ArchiveBytes(p);
    const fs::path dir = p.con.files.root();
    ASSERT_EQ(::mkfifo((dir / "fifo.csv").c_str(), 0666), 0);
    const fs::path pastLimit = dir / "past.csv";
    {
        std::ofstream sparse(pastLimit, std::ios::binary);  // takes no disk space
        sparse.seekp(static_cast<std::streamoff>(MaxImportBytes));
        sparse << '\n';
    }
    const struct {
        fs::path file;
        const char* why;
    } cases[] = {
        {dir / "fifo.csv", "it is a FIFO; give an XML, CSV or .wdr driver file"},
        {"/dev/zero", "it is a device; give an XML, CSV or .wdr driver file"},
        {pastLimit, "it is larger than 128 MB, the most an import reads; split it into smaller files"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Import(c.file), 1) << c.file;
        EXPECT_EQ(err, "torvalex: " + c.file.string() + ": cannot read the driver file: " + c.why + "\n");
    }
    EXPECT_EQ(ArchiveBytes(p), before);
}

// A number is at most 64 characters: 64 digits read, 65 or 30 000 are refused with the reason,
// in a CSV cell and in an XML attribute of 10 MB alike, and nothing overflows.
TEST_F(DriverImport, NumbersOfOver64CharactersAreRefused) {
    SeedExampleArchive(p);
    const std::string header = "Maker;Name;Fs (Hz);Qts;Qes;Mms [g];Sd (cm2);Znom;Re (Ohm);Xmax (mm);Pe (W)\n";
    const std::string rest = ";0,353;0,4;30;500;8;6;5;100\n";
    const std::string fs64 = std::string(62, '0') + "30", fs65 = "0" + fs64;
    ASSERT_EQ(Import(Write("long.csv", header + "A;SIXTYFOUR;" + fs64 + rest + "A;SIXTYFIVE;" + fs65 + rest +
                                           "A;HUGE;" + std::string(30000, '7') + rest)),
              0)
        << err;
    EXPECT_EQ(out,
              "skipped  A SIXTYFIVE (line 3): Fs has 65 characters, more than the 64 a number may have\n"
              "skipped  A HUGE (line 4): Fs has 30000 characters, more than the 64 a number may have\n"
              "read 3, imported 1, skipped 2, already present 0\n");
    EXPECT_EQ(Record(7).Fs, 30.0f);
    ASSERT_EQ(Import(Write("long.xml", "<speakers><speaker vendor=\"A\" model=\"X\" fs=\"" +
                                           std::string(10 << 20, '1') + "\"/></speakers>")),
              0)
        << err;
    EXPECT_EQ(out,
              "skipped  A X (line 1): fs has 10485760 characters, more than the 64 a number may have\n"
              "read 1, imported 0, skipped 1, already present 0\n");
}

// A quote that is never closed would swallow the rows after it: the file is refused, naming
// the line, and none of its rows is imported. Lines ending in CR alone are lines.
TEST_F(DriverImport, AnUnclosedQuoteIsAnErrorAndCROnlyLinesAreRows) {
    SeedExampleArchive(p);
    const std::string before = ArchiveBytes(p);
    const std::string header = "Maker;Name;Fs (Hz);Qts;Qes;Mms [g];Sd (cm2);Znom;Re (Ohm);Xmax (mm);Pe (W)";
    const std::string row = ";30;0,353;0,4;30;500;8;6;5;100";
    std::string rows = header + "\n";
    for (int i = 1; i <= 998; ++i) rows += "A;R" + std::to_string(i) + row + "\n";
    ASSERT_EQ(Import(Write("quote.csv", header + "\nA;R0" + row + "\n\"B;STRAY" + row + "\n" + rows)), 1);
    EXPECT_EQ(err,
              "torvalex: " + (p.con.files.root() / "quote.csv").string() +
                  ": line 3: a field opens with a quote that no quote closes; nothing imported, correct the "
                  "file and import it again\n");
    EXPECT_EQ(ArchiveBytes(p), before);

    ASSERT_EQ(Import(Write("cr.csv", header + "\rA;CR1" + row + "\r\rA;CR2" + row + "\r")), 0) << err;
    EXPECT_EQ(out, "read 2, imported 2, skipped 0, already present 0\n");
    EXPECT_EQ(Record(8).Name, "CR2");
}

// An archive kept elsewhere through a link: the import replaces the file the link names and
// the link stays, with the file's mode (and, as root, its owner).
TEST_F(DriverImport, ALinkedArchiveKeepsItsLinkModeAndOwner) {
    SeedExampleArchive(p);
    const fs::path archive = p.con.files.resolve(ArchivePath), kept = p.con.files.root() / "kept.NEW";
    fs::rename(archive, kept);
    fs::create_symlink(kept, archive);
    ::chmod(kept.c_str(), 0640);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(kept.c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(Import(DriverFiles / "drivers.csv"), 0) << err;
    EXPECT_TRUE(fs::is_symlink(archive));
    EXPECT_EQ(fs::file_size(kept), 8u * WooferRecordSize);
    struct stat st {};
    ::stat(kept.c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 65534u);
    }
}

TEST_F(DriverImport, DryRunWritesNothingNewDriveGetsExamples) {
    ASSERT_EQ(Import(DriverFiles / "drivers.xml", true), 0) << err;
    EXPECT_NE(out.find("dry run, nothing written: read 8, imported 4, skipped 3, already present 1\n"),
              std::string::npos)
        << out;
    EXPECT_FALSE(p.con.files.exists("\\HFX"));

    // The real import on the new drive: the first start's examples, then the drivers taken.
    ASSERT_EQ(Import(DriverFiles / "drivers.xml"), 0) << err;
    EXPECT_NE(out.find("read 8, imported 3, skipped 3, already present 2\n"), std::string::npos) << out;
    EXPECT_TRUE(p.con.files.exists("\\HFX\\SPEAKERS"));
    EXPECT_EQ(Records(), 9);

    const std::string before = ArchiveBytes(p);
    ASSERT_EQ(Import(DriverFiles / "drivers.csv", true), 0) << err;
    EXPECT_NE(out.find("dry run, nothing written: read 3, imported 2,"), std::string::npos) << out;
    EXPECT_EQ(ArchiveBytes(p), before);
}

TEST_F(DriverImport, AFailedWriteLeavesTheArchiveAsItWas) {
    SeedExampleArchive(p);
    const std::string before = ArchiveBytes(p);
    // A file size limit makes the write fail part way, as a full disk would.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    tight.rlim_cur = before.size() + 64;
    setrlimit(RLIMIT_FSIZE, &tight);
    const int status = Import(DriverFiles / "drivers.xml");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "torvalex: the woofer archive " +
                       (p.con.files.root() / "HFX/Woofers/Woofers.NEW").string() +
                       ": nothing imported, the archive and its extension file are as they were: the disk is "
                       "full; free some space and try again (error 61)\n");
    EXPECT_EQ(ArchiveBytes(p), before);
    EXPECT_EQ(p.con.files.list("\\HFX\\Woofers"),
              (std::vector<std::string>{".Woofers.NEW.lock", "Woofers.NEW"}));  // no temporary left
}

// Another copy holds the archive's lock (it is between its read and its rename) all the time
// the import waits: the import says so and leaves the archive as it was; once the lock is free
// it imports.
TEST_F(DriverImport, ABusyArchiveIsReportedNotWaitedForEver) {
    SeedExampleArchive(p);
    const std::string before = ArchiveBytes(p);
    Program other;
    other.con.files.driveRoot = p.con.files.root();
    ::setenv("TVX_LOCK_WAIT", "0.2", 1);
    int status = -1;
    {
        WooferArchive theirs(other);
        const FileLock held = theirs.holdOffOtherCopies();
        ASSERT_TRUE(held.held());
        status = Import(DriverFiles / "drivers.csv");
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "torvalex: the woofer archive " + p.con.files.resolve(ArchivePath).string() +
                       " is in use by another copy of the program (waited 0.2 s); nothing imported, try "
                       "again when it has finished\n");
    EXPECT_EQ(ArchiveBytes(p), before);
    EXPECT_EQ(Import(DriverFiles / "drivers.csv"), 0) << err;
    ::unsetenv("TVX_LOCK_WAIT");
    EXPECT_EQ(Records(), 8);
}

// The summary table and a bass-reflex design of the woofer fetched from the archive by name.
struct Shown {
    std::string summary;
    BoxDesign box;
    ResponseTable table;
};

Shown ShowFromArchive(Program& p, const std::string& name) {
    ArchiveProcedure(p, name);
    p.con.queueKeys(" ");
    TransducerSummary(p, SummaryMode::Show, "");
    Shown shown{p.con.page.gridText(), {}, {}};
    p.box.BoxKind = BassReflex;
    p.con.queueKeys("5{ENTER}7.36{ENTER}S");  // row 5, one vent of 7.36 cm
    ChooseBoxType(p, DesignAnew, TypeDialog::Skip);
    shown.box = p.box;
    shown.table = p.table;
    return shown;
}

TEST_F(DriverImport, AnImportedDriverIsTheDriverTypedInByHand) {
    struct Driver {
        const char* xml;  // a <speaker> of the database
        const char* answers;  // the same driver typed in: tolerance "no check", the fields
        const char* name;
    };
    const Driver drivers[] = {
        {R"(<speaker vendor="ACME" model="W300" fs="30" qms="3" qes="0.4" vas="100" mms="30" sd="0.05" re="6" z="8" xmax="5" pe="100" bl="8 N/A"/>)",
         "4"
         "30\n3\n.4\n\n.03\n.05\n.1\n8\n.005\n6\n\n8\n100\nW300\nACME\n",
         "W300"},
        {R"(<speaker vendor="NORDTON" model="B-SIDE" fs="26" qms="4.1" qts="0.36" vas="105" cms="0.94 mm/N" dia="0.25" sd="0.0491" re="6.2" z="8" xmax="7" pe="150" bl="9.5"/>)",
         "4"
         "26\n4.1\n\n.36\n\n.00094\n.0491\n.105\n8\n.007\n6.2\n\n9.5\n150\nB-SIDE\nNORDTON\n",
         "B-SIDE"},
        {R"(<speaker vendor="ORFEO" model="OA-165" fs="45" qes="0.47" qts="0.41" vas="16.3" sd="0.0133" re="3.2" z="4" xmax="4.5" pe="50" bl="5.2"/>)",
         "4"
         "45\n\n.47\n.41\n\n\n.0133\n.0163\n4\n.0045\n3.2\n\n5.2\n50\nOA-165\nORFEO\n",
         "OA-165"},
    };
    for (const Driver& d : drivers) {
        Program imported, typed;
        imported.con.fixedDate = typed.con.fixedDate = "12-23-2026";
        for (Program* q : {&imported, &typed}) q->con.files.makeDirs("\\HFX\\Woofers");

        std::ostringstream out, err;
        const fs::path file = imported.con.files.root() / "drivers.xml";
        std::ofstream(file) << "<speakers>" << d.xml << "</speakers>";
        ASSERT_EQ(ImportDrivers(imported, file.string(), false, out, err), 0) << err.str();
        ASSERT_NE(out.str().find("imported 1"), std::string::npos) << out.str();

        // Not verified, the import's note, stored at the end of the archive, processed.
        typed.con.queueKeys(std::string(d.answers) +
                            "N"
                            "Nimportato 12-23-2026 da drivers.xml\n"
                            "MC"
                            "NE");
        ASSERT_EQ(ManualEntry(typed, StoreRecord), "E") << d.name;
        ASSERT_TRUE(typed.con.keys.empty()) << d.name;

        EXPECT_EQ(ArchiveBytes(imported), ArchiveBytes(typed)) << d.name;
        const Shown a = ShowFromArchive(imported, d.name), b = ShowFromArchive(typed, d.name);
        EXPECT_EQ(a.summary, b.summary) << d.name;
        EXPECT_NE(a.summary.find("TABELLA RIASSUNTIVA DEI DATI DI : " + std::string(d.name)),
                  std::string::npos);
        EXPECT_EQ(a.box.Vb, b.box.Vb) << d.name;
        EXPECT_EQ(a.box.Fb, b.box.Fb) << d.name;
        EXPECT_EQ(a.box.VentLength, b.box.VentLength) << d.name;
        EXPECT_EQ(a.box.LogF3, b.box.LogF3) << d.name;
        EXPECT_EQ(0, std::memcmp(&a.table, &b.table, sizeof a.table)) << d.name;
    }
}

}  // namespace
}  // namespace tvx
