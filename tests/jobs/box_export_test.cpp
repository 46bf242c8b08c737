// The export of a stored box: loaded as intro way 3 loads it, its files hold at every grid
// point what the graphs of the same box show; a failure writes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "archive/archive.h"
#include "archive/woofer_archive.h"
#include "archive/woofer_record.h"
#include "enclosure/box_file_format.h"
#include "jobs/box_export.h"
#include "platform/files/files.h"
#include "tests/shell/whole_program_fixture.h"
#include "tests/testing/export_files.h"
#include "tests/testing/file_bytes.h"
#include "tests/testing/plotted_values.h"

namespace tvx {
namespace {

using namespace tvx::testing;
namespace fs = std::filesystem;

// One box of the parameterised tests. From the instances below, kind 1 is a reflex, 2 a closed and
// 3 a symmetric load; label goes into the header after the woofer's name, and Ragg is the added
// resistance, 0 for none.
struct StoredBox {
    const char* name;
    int16_t kind;
    const char* label;
    float Ragg;
};

// Seeds the archive first, since the box file only names its woofer and the export looks AW-200 up
// there. Fb, the volumes and the vent are the same for every kind, so two stored boxes differ only
// by kind, label, Ragg and chain.
void PutBoxFile(Program& p, const StoredBox& b, const SignalChain& chain = {}) {
    SeedExampleArchive(p);
    BoxFileContents box;
    box.boxKind = b.kind;
    box.header = BoxFileHeader("AW-200", b.label);
    box.Fb = 35, box.Qb = 7, box.Vb = 0.05f, box.VentLength = 0.12f, box.VentArea = 0.0078f;
    box.Vab2 = 0.03f, box.Vb1 = 0.03f, box.Ragg = b.Ragg;
    box.date = "03-04-2026";
    box.chain = chain;
    WriteTextFile(p.con.files, "\\HFX\\SPEAKERS\\BOX.BX", ComposeBoxFile(box));
}

struct ExportedFiles {
    ReadTable frd, zma, csv;
};

ExportedFiles Export(const StoredBox& box) {
    Program p;
    PutBoxFile(p, box);
    const fs::path out = p.con.files.root();
    std::ostringstream errors;
    EXPECT_EQ(
        ExportBox(
            p,
            {"box.bx", (out / "a.frd").string(), (out / "a.zma").string(), (out / "a.csv").string(), {}, {}, {}},
            errors),
        0)
        << errors.str();
    // A warning does not change the status, so the empty stream is what shows that these boxes
    // export without one.
    EXPECT_EQ(errors.str(), "");
    return {ReadFrdOrZma(FileBytes(out / "a.frd")), ReadFrdOrZma(FileBytes(out / "a.zma")),
            ReadCsv(FileBytes(out / "a.csv"))};
}

// The chain a box file stores is in every value of the export and said in its comments; the
// command line's blocks take its place for the run.
TEST(BoxExport, StoredChainOrTheCommandLinesIsExported) {
    const StoredBox closed{"Closed", 2, "", 0};
    SignalChain stored;
    stored.count = 1;
    stored.blocks[0].kind = ChainBlockKind::Gain;
    stored.blocks[0].dB = 6;
    ChainBlock cut;
    cut.kind = ChainBlockKind::Gain;
    cut.dB = -10;
    // Returns the FRD of one run on a fresh drive. The stored chain goes into the box file and the
    // given one into the request, so each can be varied without the other.
    const auto frdOf = [&](const SignalChain& chain, const ChainOverride& given) {
        Program p;
        PutBoxFile(p, closed, chain);
        ExportRequest request{"BOX.BX", (p.con.files.root() / "a.frd").string(), "", "", {}, {}, given};
        std::ostringstream errors;
        EXPECT_EQ(ExportBox(p, request, errors), 0) << errors.str();
        return ReadFrdOrZma(FileBytes(p.con.files.root() / "a.frd"));
    };
    const ReadTable bare = frdOf({}, {}), boosted = frdOf(stored, {});
    ChainOverride given;
    // The given blocks replace the stored list and are not appended to it: the +6 dB gain has to
    // vanish from the result.
    given.blocks = std::vector<ChainBlock>{cut};
    given.space = RadiationSpace::EighthSpace;
    const ReadTable replaced = frdOf(stored, given);
    ASSERT_EQ(boosted.rows.size(), bare.rows.size());
    for (std::size_t i = 0; i < bare.rows.size(); i += 20) {
        EXPECT_NEAR(boosted.rows[i][1] - bare.rows[i][1], 6, 1e-3) << i;
        // Eighth space is a quarter of half space's solid angle, so the pressure is four times as
        // high: 20 log10(4) = 12.0412 dB. With the -10 dB gain the sum is +2.04 dB over the bare
        // box; had the stored 6 dB stayed in, it would be +8.04.
        EXPECT_NEAR(replaced.rows[i][1] - bare.rows[i][1], -10 + 12.0412, 1e-3) << i;
    }
    // Matches a whole comment line, and the leading space belongs to it; a line with more text
    // after the wording does not count.
    const auto says = [](const ReadTable& t, const std::string& line) {
        return std::find(t.comments.begin(), t.comments.end(), line) != t.comments.end();
    };
    EXPECT_TRUE(says(boosted, " Before the woofer: gain 6 dB"));
    EXPECT_TRUE(says(boosted, " Room: half space (2 pi)"));
    EXPECT_TRUE(says(replaced, " Before the woofer: gain -10 dB"));
    EXPECT_TRUE(says(replaced, " Room: eighth space (pi/2)"));
    EXPECT_FALSE(says(bare, " Room: half space (2 pi)")) << "a box without a chain exports as before";
}

// Blocks set on the command line say there what they make of the drive; the export goes on.
TEST(BoxExport, ChainOfTheCommandLineSaysItsBoostAndXmax) {
    Program p;
    PutBoxFile(p, {"Closed", 2, "", 0});
    ChainBlock boost;
    boost.kind = ChainBlockKind::Linkwitz;
    // Moving the corner from 60 to 15 Hz asks for (60/15)^2 = 16 times the voltage at the lowest
    // frequencies, 20 log10(16) = 24.08 dB. That is the 24.1 dB of the warning below.
    boost.F0 = 60, boost.Q0 = 0.7f, boost.Fp = 15, boost.Qp = 0.7f;
    ChainOverride given;
    given.blocks = std::vector<ChainBlock>{boost};
    ExportRequest request{"BOX.BX", (p.con.files.root() / "a.frd").string(), "", "", {}, {}, given};
    std::ostringstream errors;
    EXPECT_EQ(ExportBox(p, request, errors), 0);
    const std::string said = errors.str();
    // Searched for instead of compared whole, because the stream holds the Xmax warning as well.
    // That one is matched only up to its bracket, which leaves its figures open.
    EXPECT_NE(said.find("torvalex: BOX.BX: warning: a Linkwitz transform boosts the drive by 24.1 dB, past 12 dB\n"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("torvalex: BOX.BX: warning: the cone passes Xmax ("), std::string::npos) << said;
    EXPECT_TRUE(fs::exists(p.con.files.root() / "a.frd"));
}

class ExportedBox : public ::testing::TestWithParam<StoredBox> {};

// The CSV holds what the graphs show, added resistance included; FRD and ZMA describe the
// woofer in its box without it, so the FRD is the one of the same box stored without it.
TEST_P(ExportedBox, FilesHoldTheGraphs) {
    // The graphs: intro way 3, then graph 3 (which also sweeps the power columns).
    Program shown;
    PutBoxFile(shown, GetParam());
    RunUntilKeysEnd(shown,
                    "3"
                    "BOX.BX{ENTER}S"
                    "73");
    // Stops here if the keys no longer lead to graph 3: the MaxPower and MaxSpl comparisons below
    // need the columns it sweeps.
    ASSERT_NE(shown.table[0].PerPlot, 0) << "graph 3 was drawn";
    StoredBox bare = GetParam();
    bare.Ragg = 0;
    Program shownBare;
    PutBoxFile(shownBare, bare);
    RunUntilKeysEnd(shownBare, "3BOX.BX{ENTER}S73");

    const ExportedFiles files = Export(GetParam());
    const ReadTable &frd = files.frd, &zma = files.zma, &csv = files.csv;
    ASSERT_EQ(frd.rows.size(), 141u);
    ASSERT_EQ(zma.rows.size(), 141u);
    ASSERT_EQ(csv.rows.size(), 141u);
    // For a box stored with Ragg 0 this is the same export made twice. Only the two instances with
    // a resistance, 1.5 and 0.7, put the FRD's independence from it to the test.
    const ReadTable frdBare = Export(bare).frd;
    ASSERT_EQ(frdBare.rows.size(), 141u);
    const TransducerParams& w = shown.woofer;
    ASSERT_GE(frd.comments.size(), 4u);
    EXPECT_EQ(frd.comments[1], " Woofer: AURALIS AW-200" + shown.state.pushPullLabel);
    // The 34 characters end inside the bracket, so what follows there is not pinned. The line is
    // expected for boxes with Ragg 0 too.
    EXPECT_EQ(frd.comments[3].substr(0, 34), " Without the added resistance (Rag");
    // Lev is relative, so the level at 2.83 V is Spl plus the power in dB over 1 W. Into 8 Ohm in
    // total 2.83 V gives 1.001 W, hardly 0.01 dB; into 4 Ohm 2.002 W, about 3 dB. The CSV counts
    // Ragg into that total, the FRD only Re, hence the two constants.
    const double forVolts = shown.derived.Spl + 10 * std::log10(2.83 * 2.83 / (w.Re + w.Ragg));
    const double bareVolts = shownBare.derived.Spl + 10 * std::log10(2.83 * 2.83 / w.Re);
    for (int i = 0; i < 141; ++i) {
        const ResponseRow& row = shown.table[i];
        const std::vector<float>& c = csv.rows[i];
        // LogF is a base-ten logarithm: 2.4 stands for 251 Hz.
        EXPECT_FLOAT_EQ(frd.rows[i][0], std::pow(10.0f, row.LogF)) << i;
        EXPECT_NEAR(frd.rows[i][1], frdBare.rows[i][1], 1e-3) << i;
        EXPECT_NEAR(frd.rows[i][2], frdBare.rows[i][2], 1e-2) << i;
        EXPECT_EQ(c[2], row.Lev) << i;
        // The symmetric load's pressures have its vented chamber's loss, which graph 1 leaves
        // out (they are judged against its circuit in tests/simulation).
        if (GetParam().kind != 3) {
            EXPECT_NEAR(frd.rows[i][1], bareVolts + shownBare.table[i].Lev, 1e-3) << i;
            EXPECT_NEAR(c[1], forVolts + row.Lev, 1e-4) << i;
        }
        // Exact equality, so the text in the file needs enough digits to read back as the very
        // same value.
        EXPECT_EQ(zma.rows[i][1], Impedance(row)) << i;
        EXPECT_EQ(zma.rows[i][2], Phase(row)) << i;
        // The line before the last matched the ZMA to the box with Ragg, this one to the box
        // without, so Impedance() itself leaves Ragg out. The tolerance is relative: 0.0005 Ohm at
        // 50 Ohm.
        EXPECT_NEAR(zma.rows[i][1], Impedance(shownBare.table[i]), 1e-5 * zma.rows[i][1]) << i;
        EXPECT_EQ(c[3], Impedance(row)) << i;
        EXPECT_EQ(c[4], Phase(row)) << i;
        EXPECT_EQ(c[6], MaxPower(row)) << i;
        EXPECT_EQ(c[7], MaxSpl(row)) << i;
    }
}

// The names become part of the test names, so they have to be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Boxes, ExportedBox,
                         ::testing::Values(StoredBox{"Reflex", 1, "", 0}, StoredBox{"ReflexB6", 1, "B6", 0},
                                           StoredBox{"Closed", 2, "", 0}, StoredBox{"Symmetric", 3, "", 0},
                                           StoredBox{"ReflexPushPull", 1, " (PUSH P. SEPAR. PARALL.)", 0},
                                           StoredBox{"ClosedWithRagg", 2, "", 1.5f},
                                           StoredBox{"SymmetricPushPullRagg", 3, " (PUSH P. AFFR. SERIE)",
                                                     0.7f}),
                         [](const auto& info) { return std::string(info.param.name); });

// One way for an export to fail, with the exact message it has to give.
struct FailedExport {
    const char* name;
    bool seed;  // the example archive and BOX.BX on the drive
    const char* header;  // the woofer BOX.BX names
    const char* boxFile;
    const char* message;  // after "torvalex: BOXFILE: ", DRIVE standing for the drive root
};

class FailedExports : public ::testing::TestWithParam<FailedExport> {};

TEST_P(FailedExports, WriteNothing) {
    const FailedExport& c = GetParam();
    Program p;
    if (c.seed) {
        SeedExampleArchive(p);
        BoxFileContents box;
        box.boxKind = 2, box.header = c.header, box.Vb = 0.05f, box.date = "03-04-2026";
        WriteTextFile(p.con.files, "\\HFX\\SPEAKERS\\BOX.BX", ComposeBoxFile(box));
    }
    // A folder of its own, because the drive root already holds the seeded HFX tree and could
    // never be found empty.
    const fs::path out = p.con.files.root() / "out";
    fs::create_directories(out);
    std::ostringstream errors;
    EXPECT_EQ(
        ExportBox(p, {c.boxFile, (out / "a.frd").string(), (out / "a.zma").string(), "", {}, {}, {}}, errors), 1);
    std::string message = c.message;
    // Only the first DRIVE is replaced, 5 being its length, so a message may hold it once. The
    // lower-case --drive in the advice is left alone.
    if (const std::size_t drive = message.find("DRIVE"); drive != std::string::npos)
        message.replace(drive, 5, p.con.files.root().string());
    // Compares the whole stream, so a second line or a warning beside the message fails as well.
    EXPECT_EQ(errors.str(), std::string("torvalex: ") + c.boxFile + ": " + message + "\n");
    EXPECT_TRUE(fs::is_empty(out));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailedExports,
    ::testing::Values(
        FailedExport{"NoSuchBoxFile", true, "AW-200", "none.bx",
                     "no box file of that name in DRIVE/HFX/SPEAKERS, or it is damaged; check the name and "
                     "--drive DIR (error 53)"},
        FailedExport{"WooferNotInArchive", true, "NO-SUCH-WOOFER", "box.bx",
                     "woofer NO-SUCH-WOOFER is not in the archive; store it there or import it with --import "
                     "(error 53)"},
        FailedExport{"NoArchiveOnTheDrive", false, "", "box.bx",
                     "the drive has no folder DRIVE/HFX/SPEAKERS; check --drive DIR (error 76)"},
        FailedExport{"NameLeavingTheBoxDir", true, "AW-200", "..\\WOOFERS\\WOOFERS.NEW",
                     "not a file name the program takes; use up to 8 letters or digits, a dot and up to 3 "
                     "more (error 64)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A hand-edited extension file giving the woofer an Le beyond any voice coil: the value is no
// value, the export's files hold only finite numbers and say that Le is unknown.
TEST(BoxExport, AnLeBeyondItsRangeIsUnknownAndEveryNumberFinite) {
    Program p;
    PutBoxFile(p, {"", 1, "", 0});
    long record = 0;
    {
        // The inner scope destroys this RandomFile before the export opens the archive itself.
        RandomFile archive(p.con.files, WooferArchivePath, WooferRecordSize);
        // Records count from 1, which leaves 0 to mean not found and lets the search stop at the
        // first match. The length test admits only records that lie wholly within the archive.
        for (long n = 1; n * WooferRecordSize <= archive.lengthBytes() && record == 0; ++n)
            if (DecodeWooferRecord(archive.readRecord(n)).Name == "AW-200") record = n;
    }
    ASSERT_GT(record, 0);
    // Tab-separated: record number, maker, name, Le, then empty fields. 3e38 still fits a float,
    // whose limit is about 3.4e38, but multiplied by 2 pi f it would overflow to infinity. The
    // temporary stream closes at the end of the statement, so the line is on disk before the
    // export runs.
    std::ofstream(p.con.files.resolve("\\HFX\\Woofers\\Woofers.EXT"))
        << record << "\tAURALIS\tAW-200\t3e38\t\t\t\n";
    const fs::path out = p.con.files.root() / "out";
    fs::create_directories(out);
    std::ostringstream errors;
    ASSERT_EQ(ExportBox(p, {"BOX.BX", (out / "a.frd").string(), "", (out / "a.csv").string(), {}, {}, {}}, errors), 0)
        << errors.str();
    for (const char* file : {"a.frd", "a.csv"}) {
        // The search runs over the comments too, so no wording in them may contain these letters,
        // "infinite" for example.
        const std::string text = FileBytes(out / file);
        EXPECT_EQ(text.find("inf"), std::string::npos) << file;
        EXPECT_EQ(text.find("nan"), std::string::npos) << file;
    }
    EXPECT_NE(FileBytes(out / "a.frd").find("Le unknown"), std::string::npos);
}

// An extension file that is a FIFO is named as itself, not as a missing box or archive.
TEST(BoxExport, ABrokenExtensionFileIsNamedAsItself) {
    Program p;
    PutBoxFile(p, {"", 1, "", 0});
    const fs::path ext = p.con.files.resolve("\\HFX\\Woofers\\Woofers.EXT");
    // Opening a FIFO to read normally blocks until a writer comes, and none does here. The export
    // has to look at the kind of file before opening it, or this test would hang.
    ASSERT_EQ(::mkfifo(ext.c_str(), 0600), 0);
    const fs::path out = p.con.files.root() / "out";
    fs::create_directories(out);
    std::ostringstream errors;
    EXPECT_EQ(ExportBox(p, {"BOX.BX", (out / "a.frd").string(), "", "", {}, {}, {}}, errors), 1);
    EXPECT_EQ(errors.str(),
              "torvalex: BOX.BX: the woofer archive's extension file " + ext.string() + " is a FIFO; nothing written\n");
    EXPECT_TRUE(fs::is_empty(out));
}

// One output that cannot be written: the other keeps its old contents and no temporary file
// is left beside it.
TEST(BoxExport, AnUnwritableOutputLeavesEveryFileAsItWas) {
    Program p;
    PutBoxFile(p, {"", 1, "", 0});
    const fs::path out = p.con.files.root() / "out";
    fs::create_directories(out);
    std::ofstream(out / "a.frd") << "old";
    // The FRD alone could be written, the ZMA cannot. The old a.frd survives only if nothing is
    // replaced before every output is known to be writable.
    const std::string missing = (out / "no-dir" / "a.zma").string();
    std::ostringstream errors;
    EXPECT_EQ(ExportBox(p, {"BOX.BX", (out / "a.frd").string(), missing, "", {}, {}, {}}, errors), 1);
    EXPECT_EQ(errors.str(), "torvalex: BOX.BX: " + missing +
                                ": a folder on the path does not exist; check the path (error 76)\n");
    EXPECT_EQ(FileBytes(out / "a.frd"), "old");
    // The one entry is a.frd; a leftover temporary file would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
}

// With no output named, all three get the box's name without its extension. As soon as one is
// named, as x.csv is below, the others stay empty and are not filled in.
TEST(BoxExport, UnnamedOutputsAreNamedAfterTheBox) {
    const ExportRequest all = WithDefaultOutputs({"ROAD.BX", "", "", "", {}, {}, {}});
    EXPECT_EQ(all.frd, "ROAD.frd");
    EXPECT_EQ(all.zma, "ROAD.zma");
    EXPECT_EQ(all.csv, "ROAD.csv");
    const ExportRequest one = WithDefaultOutputs({"ROAD.BX", "", "", "x.csv", {}, {}, {}});
    EXPECT_EQ(one.frd, "");
    EXPECT_EQ(one.zma, "");
    EXPECT_EQ(one.csv, "x.csv");
}

}  // namespace
}  // namespace tvx
