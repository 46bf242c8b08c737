// The fit job from outside: impedance files written by the woofer's circuit solved here, the
// table, the .wdr file read back by the import's reader, the archive after a store, the
// refusals; and the program's own export of a closed box of a huge volume read back as its woofer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "archive/archive.h"
#include "archive/driver_extensions.h"
#include "archive/driver_import_sources.h"
#include "archive/woofer_archive.h"
#include "enclosure/box_file_format.h"
#include "jobs/box_export.h"
#include "jobs/woofer_fit.h"
#include "platform/files/files.h"
#include "tests/testing/file_bytes.h"
#include "tests/testing/woofer_circuit.h"

namespace tvx {
namespace {

using testing::Off;
using testing::WooferCircuit;
using testing::ZmaText;
namespace fs = std::filesystem;

// What one call of the job gave back. The table is in out, except when the .wdr file goes to
// standard output: then out holds that file and the table is in err.
struct FitRun {
    int status = 0;
    std::string out, err;
};

// Each test starts from a request that works, a free-air curve and one with an added mass, and
// changes the fields it is about before it calls run(). The files lie in the drive's root, outside
// HFX, so that the presence of HFX tells whether the job touched the drive's own folders.
class WooferFitJob : public ::testing::Test {
protected:
    Program p;
    WooferCircuit circuit;
    FitRequest request;

    // Writes a file into the root, replacing one of the same name, and returns its full path in
    // the form the request's fields take.
    std::string put(const std::string& name, const std::string& text) {
        const fs::path path = p.con.files.root() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    void SetUp() override {
        request.freeFile = put("free.zma", ZmaText(circuit, 400, 0.01));
        WooferCircuit loaded = circuit;
        loaded.addedMass = 0.015;
        request.second = FitRequest::Second::AddedMass;
        // In grams, the same load as the circuit's addedMass of 0.015 kg. Change both together, or
        // the fitted Mms no longer matches the circuit's.
        request.secondAmount = 15;
        request.secondFile = put("mass.zma", ZmaText(loaded, 400, 0.01, 10, 20000, 7));
        // Square metres, as in the circuit; the added mass alone gives no Vas without it.
        request.sd = float(circuit.Sd);
    }
    // Calls share the fixture's Program, so a second run sees what the first one stored.
    FitRun run() {
        std::ostringstream out, err;
        FitRun r;
        r.status = FitWoofer(p, request, out, err);
        r.out = out.str(), r.err = err.str();
        return r;
    }
    // The value of a row of the table in its unit, or -1 when it reads "unknown".
    static double Row(const std::string& table, const std::string& label) {
        // The label must begin a line, so "Le" can't match inside another word. The number pattern
        // takes no minus sign, so -1 can't be mistaken for a value of the table.
        std::smatch m;
        const std::regex row("(^|\n)" + label + " +([0-9.]+|unknown)");
        if (!std::regex_search(table, m, row)) ADD_FAILURE() << "no row " << label << " in\n" << table;
        return m[2] == "unknown" ? -1 : std::stod(m[2]);
    }
    // A missing archive counts as 0 records and is not opened, so the refusal tests can ask on a
    // drive where nothing was ever stored.
    long records() {
        if (!p.con.files.exists(WooferArchivePath)) return 0;
        WooferArchive archive(p);
        return archive.recordCount();
    }
};

TEST_F(WooferFitJob, TableHoldsEveryParameterInItsUnit) {
    const FitRun r = run();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_LE(Off(Row(r.out, "Fs"), circuit.Fs()), 0.005);
    EXPECT_LE(Off(Row(r.out, "Re"), circuit.Re), 0.005);
    EXPECT_LE(Off(Row(r.out, "Qms"), circuit.Qms()), 0.02);
    EXPECT_LE(Off(Row(r.out, "Qes"), circuit.Qes()), 0.02);
    // The table gives Le in mH, Mms in grams and Vas in litres, while the circuit is in SI units;
    // hence the factor 1e3 here and below.
    EXPECT_LE(Off(Row(r.out, "Le"), circuit.Le * 1e3), 0.05);
    EXPECT_LE(Off(Row(r.out, "Mms"), circuit.Mms * 1e3), 0.02);
    EXPECT_LE(Off(Row(r.out, "Vas"), circuit.Vas() * 1e3), 0.03);
    EXPECT_LE(Off(Row(r.out, "BL"), circuit.BL), 0.02);
    EXPECT_NE(r.out.find("LR-2"), std::string::npos);
    EXPECT_NE(r.out.find("rms error"), std::string::npos);
    EXPECT_EQ(r.err, "") << "no check fails";
    EXPECT_FALSE(fs::exists(p.con.files.root() / "HFX")) << "printing only touches no drive";
}

TEST_F(WooferFitJob, WdrToStandardOutputHoldsTheFileAlone) {
    request.wdrFile = "-";
    request.second = FitRequest::Second::None;
    request.maker = "ACME", request.name = "W220";
    const FitRun r = run();
    ASSERT_EQ(r.status, 0) << r.err;
    SourceDriver read;
    // The reader hands over what it finds through the callback, which copies it out. Text of the
    // table mixed into standard output would reach this reader as well, so the job has to print
    // the table on standard error here.
    ReadWdrDriver(r.out, {[&](const SourceDriver& d) { read = d; }, nullptr});
    EXPECT_EQ(read.sheet.Maker, "ACME");
    EXPECT_LE(Off(read.sheet.Fs, circuit.Fs()), 0.005);
    EXPECT_LE(Off(read.extension.Le, circuit.Le), 0.05);
    EXPECT_GT(read.extension.R2, 0);
    EXPECT_EQ(read.sheet.Znom, 8) << "by the nominal-impedance rule above Re 6.2";
    // 0 stands for "not known" in the sheet; the table says "unknown" for the same parameter,
    // which Row turns into -1.
    EXPECT_EQ(read.sheet.Mms, 0);
    EXPECT_EQ(read.sheet.Vas, 0);
    EXPECT_EQ(Row(r.err, "Mms"), -1);
    EXPECT_NE(r.err.find("needs a second measurement"), std::string::npos) << r.err;
}

TEST_F(WooferFitJob, StoreMakesAVerifiedRecordWithItsCoilAndSource) {
    // Xmax is in metres, 6 mm here, and Pe in watts.
    request.maker = "ACME", request.name = "W220", request.xmax = 0.006f, request.pe = 80;
    request.store = true;
    const FitRun r = run();
    ASSERT_EQ(r.status, 0) << r.err;
    WooferArchive archive(p);
    // Records are numbered from 1, so the count is also the number of the last record, where the
    // new woofer is expected.
    const long n = archive.recordCount();
    const TransducerParams w = DecodeWooferRecord(archive.readImage(n));
    EXPECT_EQ(w.Name, "W220");
    EXPECT_EQ(w.Verified, "SI");
    EXPECT_LE(Off(w.Mms, circuit.Mms), 0.02);
    EXPECT_EQ(w.Znom, 8);
    // The coil's values and the source text are read through the extension, not from the decoded
    // record.
    const DriverExtension e = ExtensionOf(p, n, w);
    EXPECT_LE(Off(e.Le, circuit.Le), 0.05);
    EXPECT_GT(e.R2, 0);
    EXPECT_GT(e.L2, 0);
    EXPECT_NE(e.source.find("free.zma and mass.zma"), std::string::npos) << e.source;

    // The same maker and name again: nothing stored.
    const FitRun again = run();
    // Unlike a failed check of the fit, which leaves the status 0, a store that adds nothing ends
    // with 1, and the record count stays at n.
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.out.find("skipped  ACME W220: already in the archive\n"), std::string::npos) << again.out;
    EXPECT_NE(again.err.find("not stored"), std::string::npos) << again.err;
    EXPECT_EQ(records(), n);
}

TEST_F(WooferFitJob, StoreBreakingAnEntryRuleWritesNothing) {
    request.maker = "ACME", request.name = "W220", request.xmax = 0.061f, request.pe = 80;  // past Xmax's 60 mm
    request.store = true;
    // A .wdr file is asked for as well, to show that the broken rule stops both outputs: the rules
    // must be checked before either is written.
    request.wdrFile = (p.con.files.root() / "w.wdr").string();
    const FitRun r = run();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Xmax"), std::string::npos) << r.err;
    EXPECT_EQ(records(), 0);
    EXPECT_FALSE(fs::exists(request.wdrFile));
}

TEST_F(WooferFitJob, SecondResonanceMovedTheWrongWayIsSaid) {
    WooferCircuit boxed = circuit;
    // The air of a closed 20 litre box stiffens the suspension and raises the resonance, whereas
    // the request still names an added mass, which must lower it. The fit stands with status 0,
    // but Mms stays unknown.
    boxed.boxM3 = 0.02;
    request.secondFile = put("box.zma", ZmaText(boxed));  // named an added mass
    const FitRun r = run();
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("warning: its resonance"), std::string::npos) << r.err;
    EXPECT_EQ(Row(r.out, "Mms"), -1);
}

// The checks that fail are said on standard error and leave the status 0.
TEST_F(WooferFitJob, FailedChecksAreWarned) {
    // Without this the mass curve from SetUp would be fitted too and could add warnings of its
    // own.
    request.second = FitRequest::Second::None;
    // Coarse points: files with 7 and with 8 points from f1 to f2, the least a fit is sound with.
    std::string seven, eight;
    // Raises the number of points in the whole file until 7 and then 8 of them fall around the
    // resonance. Counting with ClosedFormStartOf puts the two files right on either side of the
    // limit, whatever the circuit's Fs and Q are.
    for (int points = 20; points < 200 && (seven.empty() || eight.empty()); ++points) {
        const std::string text = ZmaText(circuit, points);
        const std::size_t around = ClosedFormStartOf(ReadZma(text)).pointsAroundResonance;
        if (around == 7 && seven.empty()) seven = text;
        if (around == 8 && eight.empty()) eight = text;
    }
    request.freeFile = put("seven.zma", seven);
    FitRun r = run();
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("seven.zma: warning: only 7 points from "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("around the resonance, fewer than 8"), std::string::npos) << r.err;
    request.freeFile = put("eight.zma", eight);
    r = run();
    // Exactly 8 points are enough, so the limit itself gives no warning.
    EXPECT_EQ(r.err, "");
    // A coil so large that the phase crosses zero far above Fs.
    WooferCircuit heavy = circuit;
    // The crossing lies about 8 % above Fs (32.8 / 30.35 = 1.081). That gap brings the warning,
    // though the fitted Fs is right, as the last check shows.
    heavy.R2 = 0, heavy.Le = 0.006, heavy.BL = 4, heavy.Rms = 3;  // crossing at 32.8 Hz, Fs 30.35
    // The curve ends at 1 kHz, below the 2 kHz from which the fit tries a lossy coil, so the plain
    // Le model is the one fitted.
    request.freeFile = put("heavy.zma", ZmaText(heavy, 400, 0, 10, 1000));
    r = run();
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("heavy.zma: warning: the fitted Fs"), std::string::npos) << r.err;
    EXPECT_LE(Off(Row(r.out, "Fs"), heavy.Fs()), 0.001) << "the fit itself holds";
}

TEST_F(WooferFitJob, WdrOverAnInputIsRefused) {
    // The same arguments as in SetUp give the same text, noise included, so this equals the file's
    // content before the run.
    const std::string kept = ZmaText(circuit, 400, 0.01);
    request.wdrFile = request.freeFile;
    FitRun r = run();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(request.freeFile + " is an impedance file the fit reads; nothing written"), std::string::npos)
        << r.err;
    EXPECT_EQ(testing::FileBytes(request.freeFile), kept);
}

TEST_F(WooferFitJob, BadFilesAreRefusedWithNothingWritten) {
    const std::pair<const char*, std::string> cases[] = {
        {"missing", "no such file"},
        {"few.zma", "19 points"},
        {"flat.zma", "no resonance"},
        {"words.zma", "line 2"},
    };
    std::string few, flat;
    for (int i = 1; i <= 19; ++i) few += std::to_string(10 * i) + " 8 0\n";
    // A constant 8 ohm with no phase. Its 40 points get it past the refusal for too few points
    // that stops few.zma at 19, so it reaches the search for a resonance.
    for (int i = 1; i <= 40; ++i) flat += std::to_string(10 * i) + " 8 0\n";
    put("few.zma", few), put("flat.zma", flat), put("words.zma", "10 8 0\nsome words\n");
    request.wdrFile = (p.con.files.root() / "w.wdr").string();
    for (const auto& [file, says] : cases) {
        request.freeFile = (p.con.files.root() / file).string();
        const FitRun r = run();
        EXPECT_EQ(r.status, 1) << file;
        EXPECT_NE(r.err.find(request.freeFile + ": "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
        // A refused file gives no table at all, not a partial one.
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(fs::exists(request.wdrFile));
    }
}

// The program's own ZMA of a closed box so large that its air adds no stiffness is the
// woofer's impedance in free air: the fit gives the woofer of the box file back, with its
// coil as the extension file holds it (plain, or with its losses).
struct HugeBoxCase {
    // Also the test's name, so it must be unique and hold no spaces or punctuation.
    const char* name;
    // Henry, ohm and henry. An R2 of 0 means a plain coil, and L2 is then 0 too.
    float Le, R2, L2;
};

class HugeBoxExport : public ::testing::TestWithParam<HugeBoxCase> {};

TEST_P(HugeBoxExport, ReadsBackAsItsWoofer) {
    const HugeBoxCase& c = GetParam();
    Program p;
    SeedExampleArchive(p);
    BoxFileContents box;
    box.boxKind = 2, box.header = BoxFileHeader("AW-200", "HUGE"), box.Vb = 500, box.date = "03-04-2026";
    WriteTextFile(p.con.files, "\\HFX\\SPEAKERS\\BOX.BX", ComposeBoxFile(box));
    {
        // The block ends the archive object before the export opens the drive's files for itself.
        WooferArchive archive(p);
        for (long n = 1; n <= archive.recordCount(); ++n) {
            const TransducerParams w = DecodeWooferRecord(archive.readImage(n));
            // An extension belongs to a record number, so the woofer's record is looked up by name
            // first.
            if (w.Name == "AW-200") StoreExtensionLine(p, archive, n, w, {c.Le, 0, 0, "", "", c.R2, c.L2});
        }
    }
    const fs::path zma = p.con.files.root() / "huge.zma";
    std::ostringstream errors;
    ASSERT_EQ(ExportBox(p, {"BOX.BX", "", zma.string(), "", 0, {}, {}}, errors), 0) << errors.str();
    FitRequest request;
    request.freeFile = zma.string();
    std::ostringstream out, err;
    // A Program of its own keeps the fit away from the archive the curve came from, and leaves
    // p.woofer as the export loaded it for the comparison below.
    Program fitting;
    ASSERT_EQ(FitWoofer(fitting, request, out, err), 0) << err.str();
    const std::string table = out.str();
    const TransducerParams& w = p.woofer;
    const auto row = [&](const char* label) {
        std::smatch m;
        // EXPECT rather than ASSERT, since gtest's ASSERT macros can't be used in a function that
        // returns a value. A missing row fails the test and reads as 0.
        EXPECT_TRUE(std::regex_search(table, m, std::regex(std::string("\n") + label + " +([0-9.]+)"))) << table;
        return m.empty() ? 0.0 : std::stod(m[1]);
    };
    EXPECT_LE(Off(row("Fs"), w.Fs), 0.005) << table;
    EXPECT_LE(Off(row("Re"), w.Re), 0.005);
    EXPECT_LE(Off(row("Qms"), w.Qm), 0.02);
    EXPECT_LE(Off(row("Qes"), w.Qe), 0.02);
    EXPECT_LE(Off(row("Le"), c.Le * 1e3), 0.05);
    if (c.R2 > 0) {
        EXPECT_LE(Off(row("R2"), c.R2), 0.05);
        EXPECT_LE(Off(row("L2"), c.L2 * 1e3), 0.05);
    } else {
        // For a plain coil the table must leave the R2 row out, not show it as 0.
        EXPECT_EQ(table.find("\nR2 "), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Coils, HugeBoxExport,
                         ::testing::Values(HugeBoxCase{"PlainLe", 0.8e-3f, 0, 0},
                                           HugeBoxCase{"LossyCoil", 0.4e-3f, 4, 1.2e-3f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tvx
