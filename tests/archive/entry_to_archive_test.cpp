// A woofer typed in, stored, found again by its maker and shown in its summary table.
#include <gtest/gtest.h>

#include "archive/archive.h"
#include "tests/archive/archive_fixture.h"
#include "transducer/transducer.h"

namespace tvx {
namespace {

using testing::TextAt;

TEST(EntryToArchive, TypedWooferIsFoundAgainByItsMaker) {
    Program p;
    SeedExampleArchive(p);
    const long examples = static_cast<long>(ArchiveBytes(p).size() / 128);

    // Tolerance 5 %, the fields, verified, a note, store at the end, no more woofers, process.
    p.con.queueKeys(
        "1"
        "30\n3\n.4\n\n.03\n.05\n\n8\n.005\n6\n40\n100\nTW-8\nTestwerk\n"
        "S"
        "Nmisurato oggi\n"
        "MC"
        "NE");
    EXPECT_EQ(ManualEntry(p, StoreRecord), "E");
    EXPECT_EQ(ArchiveBytes(p).size(), static_cast<std::size_t>(128 * (examples + 1)));

    p.woofer = {};
    p.con.queueKeys("Ftestwerk{ENTER}E");
    ArchiveProcedure(p, "");
    EXPECT_TRUE(p.con.keys.empty());
    EXPECT_EQ(p.state.archiveAborted, 0);
    EXPECT_EQ(p.woofer.Name, "TW-8");
    EXPECT_EQ(p.woofer.Maker, "TESTWERK");
    EXPECT_EQ(p.woofer.ArchiveRecordNo, examples + 1);
    EXPECT_EQ(p.woofer.Notes, "misurato oggi" + std::string(29, ' '));

    p.con.queueKeys(" ");
    TransducerSummary(p, SummaryMode::Show, "");
    EXPECT_EQ(TextAt(p, 6, 22, 38), "TABELLA RIASSUNTIVA DEI DATI DI : TW-8");
    EXPECT_EQ(TextAt(p, 11, 6, 17), "Fs     =  30.0 Hz");
    EXPECT_EQ(TextAt(p, 14, 54, 19), "Vas    = 0.3294 m^3");
    EXPECT_EQ(TextAt(p, 20, 30, 19), "BxL    =  8.01  T/m");
}

}  // namespace
}  // namespace tvx
