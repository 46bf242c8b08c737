// Driver files as the Windows programs write them, from the fixture folder: a decimal comma,
// no maker or name, the older layout, a mass past the limit once derived, dual voice coils,
// names equal once cut, and the archive's extension lines kept through an import.
#include <gtest/gtest.h>

#include "archive/archive.h"
#include "archive/driver_extensions.h"
#include "archive/driver_import_names.h"
#include "archive/driver_listing.h"
#include "platform/files/files.h"
#include "tests/archive/driver_import_fixture.h"
#include "transducer/entry_rules.h"

namespace tvx {
namespace {

const std::filesystem::path Wdr = DriverFiles / "wdr";

TEST_F(DriverImport, WdrInTheWritersLocaleWithADecimalComma) {
    ASSERT_EQ(ImportIntoEmptyArchive(Wdr / "Peerless SLS-P830669.wdr"), 0) << err;
    EXPECT_EQ(out, "read 1, imported 1, skipped 0, already present 0\n");
    const TransducerParams w = Record(1);
    EXPECT_EQ(w.Fs, 19.3880024291992f);
    EXPECT_EQ(w.Qt, 0.469029158892523f);
    EXPECT_EQ(w.Vas, 0.0908000022172928f);
    EXPECT_EQ(w.Xmax, 0.0109999999403954f);
    EXPECT_EQ(ReadExtensions(p).at(1).data.Le, 0.00192000006791204f);
}

TEST_F(DriverImport, WdrWithoutMakerOrNameIsNamedAfterItsFile) {
    ASSERT_EQ(ImportIntoEmptyArchive(Wdr / "Dayton DCS205-4.wdr"), 0) << err;
    EXPECT_EQ(out,
              "note: Dayton DCS205-4 (line 1): maker and name taken from the file name \"Dayton DCS205-4.wdr\" "
              "(the file gives none), split at the first blank\n"
              "read 1, imported 1, skipped 0, already present 0\n");
    EXPECT_EQ(Record(1).Maker, "Dayton");
    EXPECT_EQ(Record(1).Name, "DCS205-4");

    // A name alone, and no blank in the file's name.
    std::filesystem::create_directories(p.con.files.root() / "one");
    Write("one/Tangband W8-1772.wdr", "[Driver]\nBrand=Tang Band\nModel=\nFs=30\nQms=5\nQes=0.4\nVas=0.1\n"
                                     "Sd=0.05\nZnom=8\nRe=6\nXmax=0.005\nPe=100\n");
    Write("one/W300.wdr", "[Driver]\nBrand=ACME\nFs=30\nQms=5\nQes=0.4\nVas=0.1\nSd=0.05\nZnom=8\nRe=6\n"
                          "Xmax=0.005\nPe=100\n");
    ASSERT_EQ(Import(p.con.files.root() / "one"), 0) << err;
    EXPECT_NE(out.find("note: Tang Band Tangband W8-1772 (Tangband W8-1772.wdr, line 1): name taken from the "
                       "file name \"Tangband W8-1772.wdr\" (the file gives none)\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("note: ACME W300 (W300.wdr, line 1): name taken from the file name \"W300.wdr\""),
              std::string::npos)
        << out;
}

// [Driver] gives Fs and zeros; [Main] and [Parameters] the rest, Vas in litres, Le in mH, Z.
TEST_F(DriverImport, WdrOlderLayoutFillsWhatDriverLeavesUnknown) {
    ASSERT_EQ(ImportIntoEmptyArchive(Wdr / "Seas L26RO4Y.wdr"), 0) << err;
    const TransducerParams w = Record(1);
    EXPECT_EQ(w.Maker, "Seas");
    EXPECT_EQ(w.Name, "L26RO4Y");
    EXPECT_EQ(w.Fs, 20.5f);  // [Driver]'s own
    EXPECT_EQ(w.Vas, 0.118f);
    EXPECT_EQ(w.Znom, 4.0f);
    EXPECT_EQ(w.Mms, 0.068f);
    EXPECT_EQ(ReadExtensions(p).at(1).data.Le, 0.0012f);

    // Without a [Driver] section at all.
    const auto older = Write("older.wdr", "[Main]\nBrand=ACME\nModel=W300\n[Parameters]\nFs=30\nQms=5\nQes=0.4\n"
                                          "Vas=100\nSd=0.05\nZ=8\nRe=6\nXmax=0.005\nPe=100\n");
    ASSERT_EQ(Import(older), 0) << err;
    EXPECT_EQ(Record(2).Vas, 0.1f);
}

TEST_F(DriverImport, WdrMassFromVasKeepsToTheLimitOfAGivenMass) {
    ASSERT_EQ(ImportIntoEmptyArchive(Wdr / "Audiobahn AW1051.wdr"), 0) << err;
    EXPECT_EQ(out,
              "skipped  Audiobahn AW1051 (line 1): Mms < 1 kg (Mms = 1.659974 from Vas and Sd)\n"
              "read 1, imported 0, skipped 1, already present 0\n");
}

// Two coils in series give Re above the Znom of one coil: the standard value above Re. A
// negative value is unknown, as 0; Brand wins over Manufacturer.
TEST_F(DriverImport, WdrDualCoilTakesTheNominalImpedanceAboveRe) {
    ASSERT_EQ(ImportIntoEmptyArchive(Wdr / "Sundown SA-12 D2.wdr"), 0) << err;
    EXPECT_NE(out.find("note: Sundown SA-12 D2 (line 1): Znom taken as 4 Ohm, the smallest of 2, 4, 8, 16 Ohm "
                       "above Re = 3.6 Ohm (the file gives Znom = 2)\n"),
              std::string::npos)
        << out;
    const TransducerParams w = Record(1);
    EXPECT_EQ(w.Maker, "Sundown");
    EXPECT_EQ(w.Znom, 4.0f);
    EXPECT_EQ(w.Xmax, 0.032f);  // past the old 20 mm
    EXPECT_EQ(w.Qt, TotalQ(5.2f, 0.41f));  // Qts -1: unknown
    EXPECT_EQ(ReadExtensions(p).at(1).data.Le, 0.0f);  // Le -1: unknown
    EXPECT_EQ(ReadExtensions(p).at(1).data.voiceCoils, 2);

    const auto heavy = Write("heavy.wdr", "[Driver]\nManufacturer=ACME\nModel=W16\nFs=30\nQms=5\nQes=0.4\n"
                                          "Vas=0.1\nSd=0.05\nRe=16\nXmax=0.005\nPe=100\n");
    ASSERT_EQ(Import(heavy), 0) << err;
    EXPECT_NE(out.find("skipped  ACME W16 (line 1): nominal impedance: the smallest of 2, 4, 8, 16 Ohm above Re "
                       "(Re = 16)\n"),
              std::string::npos)
        << out;
}

// Names equal once cut: "~N" free in the archive and in the import so far; the same name
// again in one import is named as such, in a later import as already in the archive.
TEST_F(DriverImport, NamesEqualOnceCutStayApartAcrossImports) {
    ASSERT_EQ(ImportIntoEmptyArchive(Wdr / "collide"), 0) << err;
    EXPECT_EQ(out,
              "name \"LP 318.65/1450 Alu Cone\" shortened to \"LP 318.65/1450 A\" (LP 318.65-1450 Alu Cone.wdr, "
              "line 1)\n"
              "skipped  Monacor LP 318.65/1450 Alu Cone (LP 318.65-1450 Alu Cone_2.wdr, line 1): an earlier "
              "driver of this import (LP 318.65-1450 Alu Cone.wdr, line 1) has the same maker and name; their "
              "data differ, the earlier one is kept\n"
              "name \"LP 318.65/1450 Aluminium\" shortened to \"LP 318.65/1450~2\" (LP 318.65-1450 Aluminium.wdr, "
              "line 1)\n"
              "read 3, imported 2, skipped 0, already present 1\n");
    ASSERT_EQ(Import(Wdr / "collide-later"), 0) << err;
    EXPECT_EQ(out,
              "skipped  Monacor LP 318.65/1450 Alu Cone (LP 318.65-1450 Alu Cone copy.wdr, line 1): already in "
              "the archive\n"
              "name \"LP 318.65/1450 Alu Dust Cap\" shortened to \"LP 318.65/1450~3\" (LP 318.65-1450 Alu Dust "
              "Cap.wdr, line 1)\n"
              "read 2, imported 1, skipped 0, already present 1\n");
    ASSERT_EQ(Records(), 3);
    const ExtensionTable lines = ReadExtensions(p);
    EXPECT_EQ(lines.at(1).data.fullName, "LP 318.65/1450 Alu Cone");
    EXPECT_EQ(lines.at(2).data.fullName, "LP 318.65/1450 Aluminium");
    EXPECT_EQ(lines.at(3).data.fullName, "LP 318.65/1450 Alu Dust Cap");

    // The archive's own export, imported into it: every driver is there already.
    std::ostringstream csv, errors;
    ASSERT_EQ(ExportDriversCommand(p, (p.con.files.root() / "all.csv").string(), csv, errors), 0) << errors.str();
    ASSERT_EQ(Import(p.con.files.root() / "all.csv"), 0) << err;
    EXPECT_EQ(out.substr(out.rfind("\nread") + 1), "read 3, imported 0, skipped 0, already present 3\n") << out;
}

// The database's siblings told apart by their impedance, in one import or in two.
TEST_F(DriverImport, AnImpedanceAtTheEndOfACutNameStaysShort) {
    const std::string sheet = "fs='40' qms='1.8' qes='0.5' vas='22' sd='0.012' xmax='6.5' pe='130' re='3'";
    const auto four = Write("four.xml", "<db><speaker vendor='DYNAUDIO' model='17 W LQ Esotec (4-ohm)' " + sheet +
                                            " z='4'/></db>");
    const auto eight = Write("eight.xml", "<db><speaker vendor='DYNAUDIO' model='17 W LQ Esotec (8-ohm)' " +
                                              sheet + " z='8'/></db>");
    ASSERT_EQ(ImportIntoEmptyArchive(four), 0) << err;
    ASSERT_EQ(Import(eight), 0) << err;
    EXPECT_EQ(out,
              "name \"17 W LQ Esotec (8-ohm)\" shortened to \"17 W LQ Esotec8Ω\" (line 1)\n"
              "read 1, imported 1, skipped 0, already present 0\n");
    EXPECT_EQ(Record(1).Name, "17 W LQ Esotec4Ω");
    EXPECT_EQ(Record(2).Name, "17 W LQ Esotec8Ω");
    ASSERT_EQ(Import(four), 0) << err;
    EXPECT_EQ(out, "skipped  DYNAUDIO 17 W LQ Esotec (4-ohm) (line 1): already in the archive\n"
                   "read 1, imported 0, skipped 0, already present 1\n");
}

TEST(ShortName, KeepsAnImpedanceAtTheEnd) {
    const std::pair<const char*, const char*> cases[] = {
        {"W300", "W300"},
        {"Woofer da 30 cm modello A", "Woofer da 30 cm"},
        {"17 W LQ Esotec (8-ohm)", "17 W LQ Esotec8Ω"},
        {"SW 12 Subwoofer 4 Ohms", "SW 12 Subwoofe4Ω"},
        {"RS225 Reference 8 ohm", "RS225 Referenc8Ω"},
        {"Long Throw 10 DVC 2R", "Long Throw 10 2Ω"},
        {"A very long name W300R", "A very long name"},  // no blank before the digits: plain cut
    };
    for (const auto& [name, cut] : cases) EXPECT_EQ(ShortName(name, 16), cut) << name;
}

// An archive whose records have lines already, one with a field of a later version: every old
// line is kept as it was.
TEST_F(DriverImport, OldExtensionLinesAreKeptThroughAnImport) {
    SeedExampleArchive(p);
    const long examples = Records();
    const std::string old =
        "# old header\n"
        "2\t" + Trim(Record(2).Maker) + "\t" + Trim(Record(2).Name) + "\t0.001\t\t\ttyped in 01-01-2026\n"
        "3\t" + Trim(Record(3).Maker) + "\t" + Trim(Record(3).Name) +
        "\t0.002\t1.2\t1\tfitted\tR2=2.5\tL2=0.0004\n";
    std::filesystem::path failing;
    WriteFilesTogether({{p.con.files.resolve(ExtensionFile), old}}, failing);
    ASSERT_EQ(Import(Wdr / "Peerless SLS-P830669.wdr"), 0) << err;
    std::string text;
    ASSERT_EQ(ReadHostFile(p.con.files.resolve(ExtensionFile), ExtensionFileLimit, text).outcome, HostFileRead::Read);
    EXPECT_NE(text.find(old.substr(old.find('\n') + 1)), std::string::npos) << text;
    EXPECT_EQ(ReadExtensions(p).at(3).data.Le, 0.002f);
    EXPECT_EQ(ReadExtensions(p).at(examples + 1).data.Le, 0.00192000006791204f);
}

}  // namespace
}  // namespace tvx
