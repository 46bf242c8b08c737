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
        woofers[0].Sd = 0.0214f, woofers[1].Sd = 0.035f;  // 214 and 350 cm^2, the others 500
        woofers[2].Qt = 0.4f;  // given, not what the designs use
        woofers.push_back(Woofer("GONE", "X1"));
        WriteArchive(p, woofers);
        RandomFile(p.con.files, ArchivePath, WooferRecordSize)
            .writeRecord(6, DeletedRecord(EncodeWooferRecord(woofers[5])));
        WooferArchive archive(p);
        StoreExtensionLine(p, archive, 4, woofers[3], {0.00125f, 0, 0, "", "NT-380 Reference Edition"});
    }
    std::string List(const DriverFilter& filter, bool csv = false) {
        std::ostringstream out;
        ListDrivers(p, filter, csv, out);
        return out.str();
    }
};

TEST_F(Listing, LiveRecordsOneALineAlignedWithLeWhenKnown) {
    // Qt: what the designs use, Qm Qe / (Qm + Qe); the record's own beside it where it differs.
    EXPECT_EQ(List({}),
              "Record  Maker        Name    Fs (Hz)     Qt  Qt given  Vas (l)  Sd (cm2)  Diameter (cm)  Re (Ohm)  "
              "Xmax (mm)  Pe (W)  Le (mH)  Verified  Full name\n"
              "     1  Auralis      aw-200     31.0  0.353              100.0     214.0           16.5      6.00  "
              "      5.0     100           si\n"
              "     2  BASS, WERK   BW12       21.0  0.353              100.0     350.0           21.1      6.00  "
              "      5.0     100           si\n"
              "     3  AURALIS      AW-250     26.0  0.353     0.400    100.0     500.0           25.2      6.00  "
              "      5.0     100           si\n"
              "     4  Nordton      NT-380     24.0  0.353              100.0     500.0           25.2      6.00  "
              "      5.0     100     1.25  si        NT-380 Reference Edition\n"
              "     5  AURALIS PRO  AP-1       40.0  0.353              100.0     500.0           25.2      6.00  "
              "      5.0     100           si\n");
    EXPECT_EQ(List({}, true),
              "Record,Maker,Name,Fs (Hz),Qt,Qt given,Vas (l),Sd (cm2),Diameter (cm),Re (Ohm),Xmax (mm),Pe (W),"
              "Le (mH),Verified,Full name\n"
              "1,Auralis,aw-200,31.0,0.353,,100.0,214.0,16.5,6.00,5.0,100,,si,\n"
              "2,\"BASS, WERK\",BW12,21.0,0.353,,100.0,350.0,21.1,6.00,5.0,100,,si,\n"
              "3,AURALIS,AW-250,26.0,0.353,0.400,100.0,500.0,25.2,6.00,5.0,100,,si,\n"
              "4,Nordton,NT-380,24.0,0.353,,100.0,500.0,25.2,6.00,5.0,100,1.25,si,NT-380 Reference Edition\n"
              "5,AURALIS PRO,AP-1,40.0,0.353,,100.0,500.0,25.2,6.00,5.0,100,,si,\n");
}

DriverFilter Filter(const char* maker, const char* name, ValueRange fs = {}, ValueRange sd = {},
                    ValueRange diameter = {}) {
    DriverFilter f;
    f.maker = maker, f.name = name, f.fs = fs, f.sd = sd, f.diameter = diameter;
    return f;
}

TEST_F(Listing, FiltersTakePartsInAnyCaseAndBothEndsOfTheRange) {
    struct Case {
        const char* what;
        DriverFilter filter;
        std::vector<std::string> records;
    } cases[] = {
        {"maker part, any case", Filter("aurALIS", ""), {"1", "3", "5"}},
        {"name part", Filter("", "aw-2"), {"1", "3"}},
        {"maker and name", Filter("auralis", "250"), {"3"}},
        {"Fs range, both ends taken", Filter("", "", {24, 31}), {"1", "3", "4"}},
        {"Fs of one value", Filter("", "", {40, 40}), {"5"}},
        {"name part of the full name", Filter("", "reference"), {"4"}},
        // Sd 214 and 350 cm^2: 16.507 and 21.110 cm across, sqrt(4 Sd / pi).
        {"Sd at both ends", Filter("", "", {}, {214, 350}), {"1", "2"}},
        {"Sd just past", Filter("", "", {}, {214.1f, 349.9f}), {}},
        {"diameter", Filter("", "", {}, {}, {16.5f, 21.2f}), {"1", "2"}},
        {"diameter just past", Filter("", "", {}, {}, {16.51f, 21.1f}), {}},
        {"nothing passes", Filter("NONE", ""), {}},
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

TEST_F(Listing, NothingMatchingIsSaidNotABareHeader) {
    std::ostringstream out, err;
    ASSERT_EQ(ListCommand(p, Filter("NONE", "", {}, {100, 200}), "", out, err), 0);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "torvalex: no driver of the archive matches --maker NONE --sd 100-200; widen the ranges "
                         "or the texts\n");
}

TEST(ValueRange, MinDashMaxOrNothing) {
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
        ValueRange range{-1, -1};
        EXPECT_EQ(ReadRange(c.text, range), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(std::make_pair(range.min, range.max), std::make_pair(c.min, c.max)) << c.text;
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
            "Znom=4\nLe=0.00105\nR2=3.5\nL2=0.0021\nBL=12.4\nXmax=0.0095\nSd=0.0522\nMms=0.121\nRms=1.85\nPe=350\n"
            "numVC=2\n")),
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
        // A line only where the first archive had one: the import adds none of its own.
        ASSERT_EQ(after != nullptr, before != nullptr) << "record " << n;
        if (before) {
            EXPECT_EQ(*after, *before) << "record " << n;
        }
        ++k;
    }
    EXPECT_EQ(copyLines.at(6).data,
              (DriverExtension{0.00105f, 1.85f, 2, "imported 12-23-2026 from W12.wdr", "", 3.5f, 0.0021f}));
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
    EXPECT_EQ(ListCommand(p, Filter("NORDTON", ""), "-", stdout_, none), 0);
    EXPECT_EQ(stdout_.str(), List(Filter("NORDTON", ""), true));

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
