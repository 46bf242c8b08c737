// The open archive reads its records a block at a time: across block boundaries, both ways,
// and after a write by this copy or by another copy of the program, a record reads as the
// file holds it.
#include <gtest/gtest.h>

#include "archive/woofer_archive.h"
#include "tests/archive/archive_fixture.h"

namespace tvx {
namespace {

std::vector<TransducerParams> ManyWoofers(int count) {
    std::vector<TransducerParams> woofers;
    for (int n = 1; n <= count; ++n) woofers.push_back(Woofer("ACME", ("W" + std::to_string(n)).c_str()));
    return woofers;
}

TEST(WooferArchive, RecordsReadAsTheFileHoldsThemAcrossBlocksAndWrites) {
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

}  // namespace
}  // namespace tvx
