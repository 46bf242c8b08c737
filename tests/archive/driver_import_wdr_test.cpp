// The .wdr driver files of the Windows programs: one file or a folder of them, their values
// in SI units, the data the record cannot hold in the extension file, and the files refused.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "archive/archive.h"
#include "archive/driver_extensions.h"
#include "archive/driver_import_sources.h"
#include "tests/archive/driver_import_fixture.h"
#include "transducer/entry_rules.h"
#include "transducer/transducer.h"

namespace tvx {
namespace {

namespace fs = std::filesystem;

// A 12-inch woofer as a Windows program writes it: CRLF line ends, a Latin-1 maker, keys in
// any case, zeros for what it does not know and keys the import passes over.
constexpr const char* Woofer12 =
    "[Driver]\r\n"
    "Brand=Klangm\xF6"
    "bel\r\n"
    "model=W12 DVC\r\n"
    "; measured in free air\r\n"
    "FS=28.5\r\nQms=4.1\r\nqes=0.38\r\nQts=0\r\nVas=0.0753\r\nRe=3.3\r\nZnom=4\r\nLe=0.00105\r\n"
    "BL=12.4\r\nXmax=0.0095\r\nSd=0.0522\r\nMms=0.121\r\nCms=0\r\nRms=1.85\r\nPe=350\r\nnumVC=2\r\n"
    "dateModified=2019-04-01\r\n"
    "[Box]\r\nVb=0.05\r\n";

// One driver a file, the least the rules take.
std::string Minimal(const std::string& name, float fs = 30) {
    return "[Driver]\nManufacturer=ACME\nModel=" + name + "\nFs=" + std::to_string(fs) +
           "\nQms=5\nQes=0.4\nVas=0.1\nSd=0.05\nZnom=8\nRe=6\nXmax=0.005\nPe=100\n";
}

TEST_F(DriverImport, WdrFileInSiUnitsWithItsExtensionData) {
    ASSERT_EQ(ImportIntoEmptyArchive(Write("W12.wdr", Woofer12)), 0) << err;
    EXPECT_EQ(out,
              "note: Klangm\xC3\xB6"
              "bel W12 DVC (line 1): 2 voice coils; its data are taken as the file gives them, for the coils "
              "wired as they were measured\n"
              "read 1, imported 1, skipped 0, already present 0\n");
    ASSERT_EQ(Records(), 1);
    const TransducerParams w = Record(1);
    EXPECT_EQ(w.Maker,
              "Klangm\xC3\xB6"
              "bel");  // Latin-1 read as such
    EXPECT_EQ(w.Name, "W12 DVC");
    // SI values as given, none scaled: m^3, m, m^2 and kg.
    EXPECT_EQ(w.Fs, 28.5f);
    EXPECT_EQ(w.Vas, 0.0753f);
    EXPECT_EQ(w.Xmax, 0.0095f);
    EXPECT_EQ(w.Sd, 0.0522f);
    EXPECT_EQ(w.Mms, 0.121f);
    EXPECT_EQ(w.Re, 3.3f);
    EXPECT_EQ(w.Znom, 4.0f);
    EXPECT_EQ(w.Qt, TotalQ(4.1f, 0.38f));  // Qts 0 is unknown: from the other two
    EXPECT_EQ(w.Zmax, ZmaxFromBxL(p.state, w, 12.4f));
    EXPECT_EQ(TrimRight(w.Notes), "importato 12-23-2026 da W12.wdr");

    const ExtensionTable extensions = ReadExtensions(p);
    EXPECT_EQ(extensions.at(1), (ExtensionLine{"Klangm\xC3\xB6"
                                               "bel",
                                               "W12 DVC",
                                               {0.00105f, 1.85f, 2, "imported 12-23-2026 from W12.wdr", ""}}));
}

TEST_F(DriverImport, WdrFolderInNameOrderWithTheBadFilesNamed) {
    SeedExampleArchive(p);
    const long examples = Records();
    const fs::path folder = p.con.files.root() / "drivers";
    fs::create_directories(folder / "sub.wdr");
    std::ofstream(folder / "b.wdr") << Minimal("B2");
    std::ofstream(folder / "A.WDR") << Minimal("A1");
    std::ofstream(folder / "c.wdr") << "[Driver]\nModel=C3\nFs=30\nQes=0;4\n";
    std::ofstream(folder / "d.wdr") << Minimal("D4") << "Le=0.001\n";
    std::ofstream(folder / "notes.txt") << "not a driver";
    ASSERT_EQ(::mkfifo((folder / "e.wdr").c_str(), 0600), 0);

    EXPECT_EQ(Import(folder), 1);  // a file was skipped
    EXPECT_EQ(out, "read 3, imported 3, skipped 0, already present 0\n");
    const std::string skipped = "; file skipped, the others imported\n";
    const std::string unreadable = ": cannot read the driver file: ";
    EXPECT_EQ(err, "torvalex: " + (folder / "c.wdr").string() + ": line 4: Qes \"0;4\" is not a number" +
                       skipped + "torvalex: " + (folder / "e.wdr").string() + unreadable +
                       "it is a FIFO; give an XML, CSV or .wdr driver file" + skipped +
                       "torvalex: " + (folder / "sub.wdr").string() + unreadable +
                       "it is a folder; give an XML, CSV or .wdr driver file" + skipped);
    ASSERT_EQ(Records(), examples + 3);
    EXPECT_EQ(Record(examples + 1).Name, "A1");
    EXPECT_EQ(Record(examples + 2).Name, "B2");
    EXPECT_EQ(Record(examples + 3).Name, "D4");
    // A line only for the driver whose file gives its Le; it names that file.
    EXPECT_EQ(ReadExtensions(p).size(), 1u);
    EXPECT_EQ(ReadExtensions(p).at(examples + 3).data.source, "imported 12-23-2026 from d.wdr");

    // A driver's line names its file when a folder gives several.
    std::ofstream(folder / "a.wdr") << "[Driver]\nModel=A1\nManufacturer=ACME\n";
    fs::remove(folder / "e.wdr");
    EXPECT_EQ(Import(folder), 1);
    EXPECT_NE(out.find("skipped  ACME A1 (A.WDR, line 1): already in the archive\n"), std::string::npos)
        << out;
}

TEST_F(DriverImport, WdrFilesItCannotUseImportNothing) {
    SeedExampleArchive(p);
    const std::string before = ArchiveBytes(p);
    std::string atLimit = Minimal("LIMIT");
    atLimit += std::string(WdrFileLimit - atLimit.size() - 1, ';') + "\n";
    ASSERT_EQ(atLimit.size(), WdrFileLimit);
    fs::create_directories(p.con.files.root() / "empty");
    std::ofstream(p.con.files.root() / "empty" / "readme.txt") << "no drivers here";
    ASSERT_EQ(::mkfifo((p.con.files.root() / "pipe.wdr").c_str(), 0600), 0);
    struct Case {
        std::string what;
        fs::path file;
        std::string message;
    } cases[] = {
        {"no section", Write("none.wdr", "Fs=30\nQes=0.4\n"), "no [Driver] section: not a driver file"},
        {"not a number", Write("nan.wdr", "[Driver]\r\nModel=X\r\nFs=30 Hz\r\n"),
         "line 3: Fs \"30 Hz\" is not a number"},
        {"not key=value", Write("line.wdr", "[driver]\nFs 30\n"),
         "line 2: \"Fs 30\" is not a key=value line"},
        {"voice coils", Write("vc.wdr", "[Driver]\nnumVC=1.5\n"),
         "line 2: numVC \"1.5\" is not a number of voice coils (1 to 4)"},
        {"binary", Write("bin.wdr", std::string("[Driver]\nFs=3\0\x01", 14)),
         "binary data, not a driver file"},
        {"past the limit", Write("huge.wdr", atLimit + ";"),
         "cannot read the driver file: it is larger than 64 KiB, far larger than a driver file"},
        {"FIFO", p.con.files.root() / "pipe.wdr", "cannot read the driver file: it is a FIFO"},
        {"no .wdr in folder", p.con.files.root() / "empty", "the folder holds no .wdr driver files"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Import(c.file), 1) << c.what;
        EXPECT_EQ(err.find("torvalex: " + c.file.string() + ": " + c.message), 0u) << c.what << ": " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
        EXPECT_EQ(out, "") << c.what;
    }
    EXPECT_EQ(ArchiveBytes(p), before);
    EXPECT_FALSE(p.con.files.exists(ExtensionFile));

    // At the limit the file is still read.
    ASSERT_EQ(Import(Write("limit.wdr", atLimit)), 0) << err;
    EXPECT_NE(out.find("imported 1"), std::string::npos) << out;
}

}  // namespace
}  // namespace tvx
