// The archive as a table: the listing filtered and aligned or as CSV, the Fs range, the export
// for the import and its way back through the import, and the commands' failures.
#include <gtest/gtest.h>

#include <sstream>

#include "archive/archive.h"
#include "archive/driver_extensions.h"
#include "archive/driver_listing.h"
#include "archive/woofer_archive.h"
#include "tests/archive/driver_import_fixture.h"

namespace tvx {
namespace {

namespace fs = std::filesystem;

struct Listing : DriverImport {
    void SetUp() override {
        DriverImport::SetUp();
        std::vector<TransducerParams> woofers = SampleWoofers();
        woofers[1].Maker = "BASS, WERK";  // a separator in a maker
        woofers.push_back(Woofer("GONE", "X1"));
        WriteArchive(p, woofers);
        RandomFile(p.con.files, ArchivePath, WooferRecordSize)
            .writeRecord(6, DeletedRecord(EncodeWooferRecord(woofers[5])));
        WooferArchive archive(p);
        StoreExtensionLine(p, archive, 4, woofers[3], {0.00125f, 0, 0, "", ""});
    }
    std::string List(const DriverFilter& filter, bool csv = false) {
        std::ostringstream out;
        ListDrivers(p, filter, csv, out);
        return out.str();
    }
};

TEST_F(Listing, LiveRecordsOneALineAlignedWithLeWhenKnown) {
    EXPECT_EQ(
        List({}),
        "Record  Maker        Name    Fs (Hz)     Qt  Vas (l)  Re (Ohm)  Xmax (mm)  Pe (W)  Le (mH)  Verified\n"
        "     1  Auralis      aw-200     31.0  0.353    100.0      6.00        5.0     100           si\n"
        "     2  BASS, WERK   BW12       21.0  0.353    100.0      6.00        5.0     100           si\n"
        "     3  AURALIS      AW-250     26.0  0.353    100.0      6.00        5.0     100           si\n"
        "     4  Nordton      NT-380     24.0  0.353    100.0      6.00        5.0     100     1.25  si\n"
        "     5  AURALIS PRO  AP-1       40.0  0.353    100.0      6.00        5.0     100           si\n");
    EXPECT_EQ(List({}, true),
              "Record,Maker,Name,Fs (Hz),Qt,Vas (l),Re (Ohm),Xmax (mm),Pe (W),Le (mH),Verified\n"
              "1,Auralis,aw-200,31.0,0.353,100.0,6.00,5.0,100,,si\n"
              "2,\"BASS, WERK\",BW12,21.0,0.353,100.0,6.00,5.0,100,,si\n"
              "3,AURALIS,AW-250,26.0,0.353,100.0,6.00,5.0,100,,si\n"
              "4,Nordton,NT-380,24.0,0.353,100.0,6.00,5.0,100,1.25,si\n"
              "5,AURALIS PRO,AP-1,40.0,0.353,100.0,6.00,5.0,100,,si\n");
}

TEST_F(Listing, FiltersTakePartsInAnyCaseAndBothEndsOfTheRange) {
    struct Case {
        const char* what;
        DriverFilter filter;
        std::vector<std::string> records;
    } cases[] = {
        {"maker part, any case", {"aurALIS", "", 0, 0}, {"1", "3", "5"}},
        {"name part", {"", "aw-2", 0, 0}, {"1", "3"}},
        {"maker and name", {"auralis", "250", 0, 0}, {"3"}},
        {"Fs range, both ends taken", {"", "", 24, 31}, {"1", "3", "4"}},
        {"Fs of one value", {"", "", 40, 40}, {"5"}},
        {"nothing passes", {"NONE", "", 0, 0}, {}},
    };
    for (const Case& c : cases) {
        std::istringstream lines(List(c.filter, true));
        std::vector<std::string> records;
        std::string line;
        std::getline(lines, line);  // the header
        while (std::getline(lines, line)) records.push_back(line.substr(0, line.find(',')));
        EXPECT_EQ(records, c.records) << c.what;
    }
}

TEST(FsRange, MinDashMaxOrNothing) {
    struct Case {
        const char* text;
        bool ok;
        float min, max;
    } cases[] = {
        {"20-40", true, 20, 40}, {"20.5-45", true, 20.5f, 45}, {"30-30", true, 30, 30},
        {"0-25", true, 0, 25},   {"40-20", false, 0, 0},       {"-20", false, 0, 0},
        {"20-", false, 0, 0},    {"20", false, 0, 0},          {"0-0", false, 0, 0},
        {"a-b", false, 0, 0},    {"20..40", false, 0, 0},      {"-5-20", false, 0, 0},
    };
    for (const Case& c : cases) {
        float min = -1, max = -1;
        EXPECT_EQ(ReadFsRange(c.text, min, max), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(std::make_pair(min, max), std::make_pair(c.min, c.max)) << c.text;
        }
    }
}

// Importing the export into a drive with an empty archive gives the same records in the same
// order, equal in every byte but the verified flag and the note, and the same extension lines.
TEST_F(DriverImport, ExportedDriversImportAsTheSameRecords) {
    SeedExampleArchive(p);
    ASSERT_EQ(
        Import(Write(
            "W12.wdr",
            "[Driver]\nBrand=Klang, \"M\"\nModel=W12\nFs=28.5\nQms=4.1\nQes=0.38\nVas=0.0753\nRe=3.3\n"
            "Znom=4\nLe=0.00105\nBL=12.4\nXmax=0.0095\nSd=0.0522\nMms=0.121\nRms=1.85\nPe=350\nnumVC=2\n")),
        0)
        << err;
    RandomFile(p.con.files, ArchivePath, WooferRecordSize).writeRecord(2, DeletedRecord(RecordBytes(p, 2)));
    const ExtensionTable sourceLines = ReadExtensions(p);
    std::ostringstream csv, errors;
    ASSERT_EQ(ExportDriversCommand(p, (p.con.files.root() / "all.csv").string(), csv, errors), 0)
        << errors.str();
    EXPECT_EQ(csv.str(), "");

    Program other;
    other.con.fixedDate = "12-24-2026";
    other.con.files.makeDirs("\\HFX\\Woofers");
    WriteArchive(other, {});
    std::ostringstream out, e;
    ASSERT_EQ(ImportDrivers(other, (p.con.files.root() / "all.csv").string(), false, out, e), 0) << e.str();
    EXPECT_EQ(
        out.str(),
        "note: Klang, \"M\" W12 (line 7): 2 voice coils; its data are taken as the file gives them, for the "
        "coils wired as they were measured\n"
        "read 6, imported 6, skipped 0, already present 0\n");

    const std::string source = ArchiveBytes(p), copy = ArchiveBytes(other);
    const ExtensionTable copyLines = ReadExtensions(other);
    ASSERT_EQ(copy.size(), source.size() - WooferRecordSize);  // the deleted record stays behind
    for (long n = 1, k = 1; n <= 7; ++n) {
        if (n == 2) continue;
        const std::string a = source.substr((n - 1) * 128, 128), b = copy.substr((k - 1) * 128, 128);
        EXPECT_EQ(a.substr(0, 84), b.substr(0, 84)) << "record " << n;
        EXPECT_EQ(TrimRight(b.substr(86)), "importato 12-24-2026 da all.csv");
        const TransducerParams w = DecodeWooferRecord(a);
        const DriverExtension* before = ExtensionFor(sourceLines, n, w);
        const DriverExtension* after = ExtensionFor(copyLines, k, w);
        ASSERT_NE(after, nullptr) << "record " << n;
        if (before) {
            EXPECT_EQ(*after, *before) << "record " << n;
        }
        ++k;
    }
    EXPECT_EQ(copyLines.at(6).data,
              (DriverExtension{0.00105f, 1.85f, 2, "imported 12-23-2026 from W12.wdr", ""}));
}

TEST_F(Listing, CommandsThatFailWriteNothing) {
    std::ostringstream out, err;
    EXPECT_EQ(ListCommand(p, {}, (p.con.files.root() / "no-dir" / "x.csv").string(), out, err), 1);
    EXPECT_EQ(err.str(),
              "torvalex: " + (p.con.files.root() / "no-dir" / "x.csv").string() +
                  ": a folder on the path does not exist; check the path (error 76); nothing written\n");
    EXPECT_FALSE(fs::exists(p.con.files.root() / "no-dir"));
    EXPECT_EQ(out.str(), "");

    // "-" is standard output.
    std::ostringstream stdout_, none;
    EXPECT_EQ(ListCommand(p, {"NORDTON", "", 0, 0}, "-", stdout_, none), 0);
    EXPECT_EQ(stdout_.str(), List({"NORDTON", "", 0, 0}, true));

    Program empty;
    std::ostringstream out2, err2;
    EXPECT_EQ(ExportDriversCommand(empty, "-", out2, err2), 1);
    EXPECT_EQ(err2.str(), "torvalex: the drive has no woofer archive " +
                              empty.con.files.resolve(ArchivePath).string() +
                              "; check --drive DIR, or import drivers with --import first\n");
    EXPECT_EQ(out2.str(), "");
    EXPECT_FALSE(empty.con.files.exists("\\HFX"));
}

}  // namespace
}  // namespace tvx
