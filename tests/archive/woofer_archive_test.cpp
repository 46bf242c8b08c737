// The open archive reads its records a block at a time: across block boundaries, both ways,
// and after a write by this copy or by another copy of the program, a record reads as the
// file holds it.
#include <gtest/gtest.h>

#include "archive/woofer_archive.h"
#include "platform/errors/numbered_error.h"
#include "tests/archive/archive_fixture.h"
#include "tests/testing/error_of.h"

namespace tvx {
namespace {

std::vector<TransducerParams> ManyWoofers(int count) {
    std::vector<TransducerParams> woofers;
    for (int n = 1; n <= count; ++n) woofers.push_back(Woofer("ACME", ("W" + std::to_string(n)).c_str()));
    return woofers;
}

TEST(WooferArchive, RecordsReadAsStoredAcrossBlocks) {
    Program p;
    WriteArchive(p, ManyWoofers(600));
    WooferArchive archive(p);
    ASSERT_EQ(archive.recordCount(), 600);
    for (long n = 600; n >= 1; --n) ASSERT_EQ(archive.readImage(n), RecordBytes(p, n)) << n;
    for (long n : {255L, 256L, 257L, 1L, 513L, 512L, 600L})
        ASSERT_EQ(archive.readImage(n), RecordBytes(p, n)) << n;

    const std::string replaced = EncodeWooferRecord(Woofer("OTHER", "NEW"));
    archive.write(300, replaced);
    EXPECT_EQ(archive.readImage(300), replaced);
    archive.markDeleted(301);
    EXPECT_TRUE(IsDeletedRecord(archive.readImage(301)));
    EXPECT_EQ(archive.append(replaced), 601);
    EXPECT_EQ(archive.readImage(601), replaced);

    // Another copy replaces a record this one holds in its block.
    EXPECT_EQ(archive.readImage(2), RecordBytes(p, 2));
    {
        RandomFile other(p.con.files, ArchivePath, WooferRecordSize);
        other.writeRecord(3, replaced);
    }
    archive.forgetBlock();
    EXPECT_EQ(archive.readImage(3), replaced);
}

// The archive replaced whole (another copy's import) or moved away while this copy has it
// open: a write goes into the file that now has the archive's name, never into the old one;
// with no file of that name it is error 53 and the moved file is not touched.
TEST(WooferArchive, ReplacedOrMovedWhileOpen) {
    Program p;
    WriteArchive(p, ManyWoofers(3));
    const std::filesystem::path path = p.con.files.resolve(ArchivePath);
    WooferArchive archive(p);
    const std::string mine = EncodeWooferRecord(Woofer("MINE", "STORED"));

    {
        // Another copy's import: five records written aside, renamed over the open file.
        std::string five;
        for (const TransducerParams& w : ManyWoofers(5)) five += EncodeWooferRecord(w);
        std::filesystem::path failing;
        WriteFilesTogether({{path, five}}, failing);
    }
    EXPECT_EQ(archive.append(mine), 6);
    archive.write(2, mine);
    EXPECT_EQ(RecordBytes(p, 6), mine);
    EXPECT_EQ(RecordBytes(p, 2), mine);

    const std::string before = ArchiveBytes(p);
    std::filesystem::rename(path, path.string() + ".moved");
    EXPECT_EQ(testing::ErrorOf([&] { archive.append(mine); }), err::FileNotFound);
    EXPECT_EQ(testing::ErrorOf([&] { archive.write(1, mine); }), err::FileNotFound);
    EXPECT_FALSE(std::filesystem::exists(path));
    std::filesystem::rename(path.string() + ".moved", path);
    EXPECT_EQ(ArchiveBytes(p), before);
}

}  // namespace
}  // namespace tvx
