// Storing the typed-in woofer: replace a record in place or append one.
#include <gtest/gtest.h>

#include "archive/archive.h"
#include "tests/archive/archive_fixture.h"

namespace tvx {
namespace {

using testing::CueCount;
using testing::TextAt;

struct StoreFixture : ::testing::Test {
    Program p;
    void SetUp() override {
        WriteArchive(p, SampleWoofers());
        p.woofer = Woofer("NEWMAKER", "NEW-1", 55);
    }
    int Store(const char* keys) {
        p.con.queueKeys(keys);
        const int status = StoreRecord(p);
        EXPECT_TRUE(p.con.keys.empty()) << keys;
        return status;
    }
};

TEST_F(StoreFixture, ReplacingTouchesOnlyThatRecord) {
    const std::string before = ArchiveBytes(p);
    EXPECT_EQ(Store("S3{ENTER}"), 0);
    const std::string after = ArchiveBytes(p);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(0, 256), before.substr(0, 256));
    EXPECT_EQ(after.substr(384), before.substr(384));
    EXPECT_EQ(after.substr(256, 128), EncodeWooferRecord(p.woofer));
    // The integer input adds its "? " and the answer stays on the prompt's row.
    EXPECT_EQ(TextAt(p, 26, 14, 49), "DIGITA IL NUMERO ESATTO DEL RECORD  (Max 5 )  ? 3");
    EXPECT_EQ(p.con.row(), 26);
    EXPECT_EQ(p.woofer.ArchiveRecordNo, 0);
}

TEST_F(StoreFixture, AppendingGrowsTheFileByOneRecord) {
    const std::string before = ArchiveBytes(p);
    EXPECT_EQ(Store("c"), 0);
    const std::string after = ArchiveBytes(p);
    ASSERT_EQ(after.size(), before.size() + 128);
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_EQ(after.substr(640), EncodeWooferRecord(p.woofer));
    EXPECT_EQ(TextAt(p, 26, 4, 73),
              "SOSTITUZ./EDITING RECORD...[S]      MEMORIZZAZIONE IN CODA AL FILE...[C] ");
    EXPECT_EQ(TextAt(p, 22, 4, 74),
              "----------------> PER ANNULLARE L'OPERAZIONE ....[INVIO] <----------------");
}

TEST_F(StoreFixture, NumberOutsideTheArchiveIsAskedAgain) {
    const std::string before = ArchiveBytes(p);
    EXPECT_EQ(Store("S0{ENTER}S6{ENTER}S1{ENTER}"), 0);
    EXPECT_EQ(CueCount(p, "L15O0F"), 2);
    EXPECT_EQ(ArchiveBytes(p).substr(128), before.substr(128));
    EXPECT_EQ(DecodeWooferRecord(RecordBytes(p, 1)).Name, "NEW-1");
}

TEST_F(StoreFixture, ReplacingADeletedRecordBringsItBack) {
    {
        RandomFile file(p.con.files, ArchivePath, WooferRecordSize);
        file.writeRecord(2, DeletedRecord(file.readRecord(2)));
    }
    EXPECT_TRUE(IsDeletedRecord(RecordBytes(p, 2)));
    Store("S2{ENTER}");
    EXPECT_FALSE(IsDeletedRecord(RecordBytes(p, 2)));
}

TEST_F(StoreFixture, EnterCancelsWithoutWriting) {
    const std::string before = ArchiveBytes(p);
    EXPECT_EQ(Store("{ENTER}"), 1);
    EXPECT_EQ(ArchiveBytes(p), before);
    EXPECT_EQ(p.con.speaker.log.back(), "L15O0F");
}

TEST(StoreRecord, EmptyArchiveAcceptsNoNumberAndAppendsRecordOne) {
    Program p;
    p.con.files.makeDirs("\\HFX\\Woofers");
    p.woofer = Woofer("ACME", "FIRST");
    p.con.queueKeys("S1{ENTER}C");
    EXPECT_EQ(StoreRecord(p), 0);
    EXPECT_EQ(ArchiveBytes(p), EncodeWooferRecord(p.woofer));
    EXPECT_EQ(CueCount(p, "L15O0F"), 1);
}

TEST(StoreRecord, MissingDirectoryIsAFileError) {
    Program p;
    p.con.queueKeys("C");
    try {
        StoreRecord(p);
        FAIL();
    } catch (const NumberedError& e) {
        EXPECT_EQ(e.number, err::PathNotFound);
    }
}

}  // namespace
}  // namespace tvx
