// The example archive of a first start.
#include <gtest/gtest.h>

#include <cmath>

#include "archive/archive.h"
#include "tests/archive/archive_fixture.h"

namespace tvx {
namespace {

TEST(SeedExampleArchive, FirstStartMakesConsistentWoofers) {
    Program p;
    SeedExampleArchive(p);
    EXPECT_TRUE(p.con.files.exists("\\HFX\\SPEAKERS"));
    const std::string bytes = ArchiveBytes(p);
    ASSERT_EQ(bytes.size() % 128, 0u);
    const std::size_t count = bytes.size() / 128;
    EXPECT_GE(count, 5u);
    EXPECT_LE(count, 8u);
    const double pi = 3.141593, rho = 1.18, c = 345;
    for (std::size_t n = 0; n < count; ++n) {
        const std::string record = bytes.substr(n * 128, 128);
        const TransducerParams w = DecodeWooferRecord(record);
        SCOPED_TRACE(w.Name);
        EXPECT_FALSE(IsDeletedRecord(record));
        EXPECT_FALSE(w.Name.empty());
        EXPECT_LE(w.Name.size(), 16u);
        // The archive screen shows the maker in 13 columns before "MODELLO : ": with at most
        // 12 characters a blank still separates the two.
        EXPECT_LE(w.Maker.size(), 12u);
        // Within the entry's limits.
        EXPECT_LE(w.Mms, 0.5f);
        EXPECT_LE(w.Sd, 0.5f);
        EXPECT_LE(w.Xmax, 0.02f);
        EXPECT_LE(w.Znom, 16);
        EXPECT_LT(w.Re, w.Znom);
        EXPECT_GT(w.Zmax, w.Znom);
        // Vas = rho c^2 Sd^2 Cms, Cms = 1 / ((2 pi Fs)^2 Mms)
        const double cms = 1 / (std::pow(2 * pi * w.Fs, 2) * w.Mms);
        EXPECT_NEAR(w.Vas, rho * c * c * w.Sd * w.Sd * cms, 1e-4 * w.Vas);
        // Qe = Qm Re / (Zmax - Re); BxL^2 = 2 pi Fs Mms (Zmax - Re) / Qm = 2 pi Fs Mms Re / Qe
        EXPECT_NEAR(w.Qe, w.Qm * w.Re / (w.Zmax - w.Re), 1e-4 * w.Qe);
        const double bxl2 = 2 * pi * w.Fs * w.Mms * (w.Zmax - w.Re) / w.Qm;
        EXPECT_NEAR(bxl2, 2 * pi * w.Fs * w.Mms * w.Re / w.Qe, 1e-3 * bxl2);
        EXPECT_NEAR(w.Qt, w.Qm * w.Qe / (w.Qm + w.Qe), 1e-5);
    }
}

TEST(SeedExampleArchive, AnExistingTreeIsNeverTouched) {
    Program p;
    p.con.files.makeDirs("\\HFX");
    SeedExampleArchive(p);
    EXPECT_FALSE(p.con.files.exists("\\HFX\\Woofers"));
    EXPECT_FALSE(p.con.files.exists("\\HFX\\SPEAKERS"));

    Program q;
    WriteArchive(q, {Woofer("ACME", "ONE")});
    const std::string before = ArchiveBytes(q);
    SeedExampleArchive(q);
    EXPECT_EQ(ArchiveBytes(q), before);
}

}  // namespace
}  // namespace tvx
