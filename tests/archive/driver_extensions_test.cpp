// The extension file beside the archive: its lines, their check against the record, and the
// lines that follow a record stored or deleted.
#include <gtest/gtest.h>

#include <cstdlib>

#include "archive/archive.h"
#include "archive/driver_extensions.h"
#include "archive/woofer_archive.h"
#include "platform/errors/numbered_error.h"
#include "platform/files/file_lock.h"
#include "tests/archive/archive_fixture.h"

namespace tvx {
namespace {

TEST(ExtensionFile, LinesReadBackAndDamagedOnesArePassedOver) {
    const ExtensionTable table = {
        {2, {"ACME", "W300", {0.00105f, 1.85f, 2, "imported 12-23-2026 from W12.wdr", ""}}},
        {7, {"ACME", "W300", {0, 0, 0, "", ""}}},  // all unknown
    };
    const std::string text = ExtensionText(table);
    EXPECT_EQ(text.substr(text.find('\n') + 1),
              "2\tACME\tW300\t0.00105\t1.85\t2\timported 12-23-2026 from W12.wdr\n"
              "7\tACME\tW300\t\t\t\t\n");
    EXPECT_EQ(ParseExtensions(text), table);

    const ExtensionTable damaged = ParseExtensions(text +
                                                   "8\tACME\tW300\t0.001\t\t1\r\n"  // a field short
                                                   "0\tACME\tW300\t0.001\t\t1\tx\n"  // no record 0
                                                   "9\tACME\tW300\t1 mH\t\t1\tx\n"  // not a number
                                                   "10\tACME\tW300\t\t\t12\tx\n"  // voice coils
                                                   "11\tACME\tW300\t0.002\t\t\tx\r\n");
    ASSERT_EQ(damaged.size(), 3u);
    EXPECT_EQ(damaged.at(11).data.Le, 0.002f);
}

// The seven fields first, then key=value fields: known keys are taken, others passed over, and
// a line without such a value keeps the seven fields an earlier reader takes.
TEST(ExtensionFile, KeyFieldsFollowTheSeven) {
    const ExtensionTable table = {
        {1, {"ACME", "W300", {0.001f, 0, 0, "x", "W300 Long Throw Edition"}}},
        {2, {"ACME", "W301", {0.002f, 0, 0, "x", ""}}},
    };
    const std::string text = ExtensionText(table);
    EXPECT_NE(text.find("1\tACME\tW300\t0.001\t\t\tx\tname=W300 Long Throw Edition\n"), std::string::npos);
    EXPECT_NE(text.find("2\tACME\tW301\t0.002\t\t\tx\n"), std::string::npos);
    EXPECT_EQ(ParseExtensions(text), table);

    const ExtensionTable later = ParseExtensions(
        "3\tACME\tW302\t0.003\t1.5\t2\tx\tQ9=1.25\tR2=1.25\tname=W302 = big\tno key\tL2=\n"
        "4\tACME\tW303\t0.004\t\t\tx\tname=\r\n");
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later.at(3).data, (DriverExtension{0.003f, 1.5f, 2, "x", "W302 = big", 1.25f, 0}));
    EXPECT_EQ(later.at(4).data, (DriverExtension{0.004f, 0, 0, "x", ""}));
}

TEST(ExtensionFile, ALineCountsOnlyForItsOwnWoofer) {
    TransducerParams a = Woofer("ACME", "W300"), other = Woofer("ACME", "W301");
    const ExtensionTable table = {{1, {"ACME", "W300", {0.001f, 0, 0, "", ""}}},
                                  {2, {"ACME", "W300", {0.002f, 0, 0, "", ""}}}};
    // Two records of one maker and name each have their own line.
    EXPECT_EQ(ExtensionFor(table, 1, a)->Le, 0.001f);
    EXPECT_EQ(ExtensionFor(table, 2, a)->Le, 0.002f);
    // Another woofer at that number, a deleted record, a record without a line: Le unknown.
    EXPECT_EQ(ExtensionFor(table, 1, other), nullptr);
    EXPECT_EQ(ExtensionFor(table, 1, DecodeWooferRecord(DeletedRecord(EncodeWooferRecord(a)))), nullptr);
    EXPECT_EQ(ExtensionFor(table, 3, a), nullptr);
}

TEST(ExtensionFile, LinesFollowTheRecordsStoredAndDeleted) {
    Program p;
    p.con.fixedDate = "12-23-2026";
    const std::vector<TransducerParams> woofers = SampleWoofers();
    WriteArchive(p, woofers);
    {
        WooferArchive archive(p);
        StoreExtensionLine(p, archive, 3, woofers[2], {0.003f, 0, 0, "", ""});
        StoreExtensionLine(p, archive, 4, woofers[3], {0.004f, 0, 0, "", ""});
    }
    const std::string before = ArchiveBytes(p);

    // Deleting record 4 in the browser takes its line; record 3 keeps its own.
    p.con.queueKeys("Fnordton{ENTER}Cc Q");
    ArchiveProcedure(p, "");
    ExtensionTable table = ReadExtensions(p);
    EXPECT_EQ(table.count(4), 0u);
    EXPECT_EQ(ExtensionFor(table, 3, woofers[2])->Le, 0.003f);

    // A typed woofer over record 3 and after the last: typed lines, Le unknown.
    p.woofer = Woofer("NEWMAKER", "NEW-1", 55);
    p.con.queueKeys("S3{ENTER}");
    ASSERT_EQ(StoreRecord(p), 0);
    p.con.queueKeys("C");
    ASSERT_EQ(StoreRecord(p), 0);
    table = ReadExtensions(p);
    const ExtensionLine typed{"NEWMAKER", "NEW-1", {0, 0, 0, "typed in 12-23-2026", ""}};
    EXPECT_EQ(table, (ExtensionTable{{3, typed}, {6, typed}}));
    // The archive file keeps its format: the records alone, as before apart from those written.
    EXPECT_EQ(ArchiveBytes(p).size(), before.size() + WooferRecordSize);
}

// Another copy holding the archive's lock all the wait: the line is not written, error 70.
TEST(ExtensionFile, ALineWaitsForTheArchivesLock) {
    Program p;
    WriteArchive(p, SampleWoofers());
    WooferArchive archive(p);
    StoreExtensionLine(p, archive, 1, SampleWoofers()[0], {0.001f, 0, 0, "", ""});
    const ExtensionTable before = ReadExtensions(p);
    ::setenv("TVX_LOCK_WAIT", "0", 1);
    {
        const FileLock other(p.con.files.resolve("\\HFX\\Woofers\\.Woofers.NEW.lock"));
        ASSERT_TRUE(other.held());
        try {
            StoreExtensionLine(p, archive, 2, SampleWoofers()[1], {0.002f, 0, 0, "", ""});
            ADD_FAILURE() << "stored without the lock";
        } catch (const NumberedError& e) {
            EXPECT_EQ(e.number, err::PermissionDenied);
        }
        EXPECT_THROW(RemoveExtensionLine(p, archive, 1), NumberedError);
    }
    ::unsetenv("TVX_LOCK_WAIT");
    EXPECT_EQ(ReadExtensions(p), before);
}

}  // namespace
}  // namespace tvx
