// The design report of stored boxes: one page holding every design's data, curves and build
// plan, nothing fetched from elsewhere; a box or woofer that cannot be had writes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "archive/woofer_archive.h"
#include "archive/woofer_record.h"
#include "jobs/design_report.h"
#include "platform/files/files.h"
#include "tests/testing/designed_boxes.h"
#include "tests/testing/report_boxes.h"
#include "tests/testing/temp_dir.h"

namespace tvx {
namespace {

using namespace tvx::testing;

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(DesignReport, OnePageHoldsEveryDesignItsCurvesAndBuildPlan) {
    Program p;
    ReportRequest request;
    request.boxFiles = PutReportBoxes(p);
    const ReportRun run = RunReport(p, request);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string& page = run.page;
    EXPECT_EQ(run.errors, "");
    EXPECT_LT(page.size(), 1u << 20);
    for (const std::string& name : request.boxFiles)
        EXPECT_EQ(Count(page, "<h2><span class=\"swatch\""), 4u) << name;
    EXPECT_EQ(Count(page, "<div class=\"chart\" id=\"chart-"), 9u);
    EXPECT_EQ(Count(page, "<h3>Cut list</h3>"), 4u);
    EXPECT_EQ(Count(page, "divider (carries the woofer)"), 1u) << "the symmetric load's two chambers";
    EXPECT_NE(page.find("SYMM.BX: "), std::string::npos);
    // Offline: nothing is fetched, nothing linked.
    for (const char* fetching : {"<script src", "<link", "<img", "<iframe", "href=", "url(http"})
        EXPECT_EQ(page.find(fetching), std::string::npos) << fetching;
    EXPECT_EQ(page.find("sourceMappingURL"), std::string::npos);
}

// What the page says that its curves cannot show, and the holes each type needs.
TEST(DesignReport, EachTypeSaysWhatItNeedsAndWhereItsPartsGo) {
    Program p;
    ReportRequest request;
    request.boxFiles = PutReportBoxes(p);
    const ReportRun run = RunReport(p, request);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string& page = run.page;
    const struct {
        const char* text;
        std::size_t count;
    } said[] = {
        {"in BOX REFLEX B6 (with its active filter)", 2},  // the overview and its section
        {"it needs its active filter before the amplifier, a second-order high-pass at Faux = ", 1},
        {", Q = 1.930, gain +6.0 dB at its peak", 1},
        {", half space (dB)", 3},  // the three SPL charts
        {"<table class=\"figures\">", 4},
        {"; a closed box has no ducts.", 1},
        {"Cut the baffle&#39;s holes for the woofer", 0},
        {"Cut the baffle's holes for the woofer (about ", 2},
        {"Cut the woofer's hole in the divider (about ", 1},
        {"the front has no hole for it", 1},
        {"woofer on the divider: cut-out about ", 1},
        {"front (the ducts, in the vented chamber's part) and back", 1},
        {"with a 3 mm wall (--duct-wall MM, default 3)", 4},
        {"251 Hz (Le unknown)", 4},
        // The test boxes' 31 cm ducts in 24 cm of depth: REFLEX.BX and B6.BX.
        {"31.02 cm each, too long to fit straight: see the fit of the parts", 2},
    };
    for (const auto& s : said) EXPECT_EQ(Count(page, s.text), s.count) << s.text;

    // In another room the charts say so instead.
    request.chain.space = RadiationSpace::QuarterSpace;
    const ReportRun quarter = RunReport(p, request);
    ASSERT_EQ(quarter.status, 0) << quarter.errors;
    EXPECT_EQ(Count(quarter.page, ", half space (dB)"), 0u);
    EXPECT_EQ(Count(quarter.page, ", each design in its room (see its box data) (dB)"), 3u);
}

// With Le known the curves run to 20 kHz, or to --to; a woofer whose Le is unknown ends with
// the grid: its curves hold nothing past 251 Hz.
TEST(DesignReport, CurvesRunAsFarAsTheModelKnows) {
    Program p;
    PutReportBoxes(p);
    GiveInductance(p, "AW-200", 0.001f);
    BoxFileContents big;
    big.boxKind = 2, big.header = BoxFileHeader("BW12-SUB", ""), big.Vb = 0.1f, big.date = "03-04-2026";
    WriteTextFile(p.con.files, "\\HFX\\SPEAKERS\\BIG.BX", ComposeBoxFile(big));
    ReportRequest request;
    request.boxFiles = {"CLOSED.BX", "BIG.BX"};
    const ReportRun run = RunReport(p, request);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string& page = run.page;
    EXPECT_EQ(Count(page, "20000 Hz (Le 1 mH)"), 1u);
    EXPECT_EQ(Count(page, "251 Hz (Le unknown)"), 1u);
    const std::size_t frequencies = page.find("const frequencies = [");
    const std::size_t points =
        Count(page.substr(frequencies, page.find(']', frequencies) - frequencies), ",") + 1;
    EXPECT_EQ(points, 141u + 190u) << "the grid to 251 Hz, then 100 points a decade to 20 kHz";
    const std::size_t at = page.find("spl: [", page.find("{label: \"BIG.BX\""));
    const std::string curve = page.substr(at, page.find(']', at) - at);
    EXPECT_EQ(Count(curve, "null"), points - 141);

    // Each at its woofer's Pe, 80 and 300 W: the charts at the test power label each with its own.
    EXPECT_EQ(Count(page, "const powersDiffer = true;"), 1u);
    EXPECT_EQ(Count(page, "power: \"80 W\""), 1u);
    EXPECT_EQ(Count(page, "power: \"300 W\""), 1u);
    request.limits.testPower = 50;
    const ReportRun same = RunReport(p, request);
    ASSERT_EQ(same.status, 0) << same.errors;
    EXPECT_EQ(Count(same.page, "const powersDiffer = false;"), 1u);

    request.limits.testPower.reset();
    request.toHz = 1000;
    const ReportRun to = RunReport(p, request);
    ASSERT_EQ(to.status, 0) << to.errors;
    EXPECT_EQ(Count(to.page, "1000 Hz (Le 1 mH)"), 1u);
    EXPECT_EQ(Count(to.page, "1000 Hz (Le unknown)"), 1u);
}

// A coil with its losses known: the report says so, and its curves are the export's, which
// take them (the export is judged against the circuit in box_export_le_test.cpp).
TEST(DesignReport, CoilLossesAreSaidAndTaken) {
    Program p;
    PutReportBoxes(p);
    GiveInductance(p, "AW-200", 0.0005f, 4, 0.0012f);
    ReportRequest request;
    request.boxFiles = {"CLOSED.BX"};
    const ReportRun run = RunReport(p, request);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Count(run.page, "20000 Hz (Le 0.5 mH with R2 4 Ohm parallel L2 1.2 mH)"), 1u);
}

// Without --html the page is NAME.html of the first box in the current directory, named on
// standard error as a printout is; - stays standard output.
TEST(DesignReport, WithoutAFileThePageIsNamedAfterTheFirstBox) {
    TempDir dir;
    Program p;
    ReportRequest request;
    request.boxFiles = {"SYMM.BX", "CLOSED.BX"};
    PutReportBoxes(p);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    std::ostringstream out, errors;
    const int status = WriteDesignReport(p, request, out, errors);
    std::filesystem::current_path(before);
    EXPECT_EQ(status, 0) << errors.str();
    EXPECT_EQ(errors.str(), "report: SYMM.html\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path / "SYMM.html"));
}

// A duct fits straight when its length leaves one duct diameter to the back wall: a 7.36 cm
// duct in 40 cm of depth may be 32.64 cm long, not more; longer, it is flagged with the numbers
// and what would do.
TEST(DesignReport, ADuctFitsUpToOneDiameterFromTheBackWall) {
    auto p = ReflexProgram();
    p->box.VentArea = 0.0042545f, p->box.VentDucts = 1;
    ReportDesign d;
    d.type = ModelBox::Reflex;
    d.plan.innerDepthMm = 400, d.plan.innerWidthMm = 450, d.plan.innerHeightMm = 520;
    d.plan.ducts = {1, 73.6f, 79.6f, 326.4f};
    const std::vector<ReportCheck> atTheLimit = FitChecks(*p, d, 17.25f);
    ASSERT_FALSE(atTheLimit.empty());
    EXPECT_TRUE(atTheLimit[0].passes) << atTheLimit[0].text;
    EXPECT_EQ(atTheLimit.size(), 2u) << "a duct that fits and passes needs no other";
    d.plan.ducts.lengthMm = 327.4f;
    const std::vector<ReportCheck> past = FitChecks(*p, d, 17.25f);
    ASSERT_FALSE(past.empty());
    EXPECT_FALSE(past[0].passes);
    EXPECT_EQ(
        past[0].text,
        "ducts, 1 × 7.36 cm inside, 32.7 cm long: do not fit straight in 40.0 cm of inside depth less one duct "
        "diameter (32.6 cm); bend them, or run them along the height (44.6 cm less one diameter)");
    EXPECT_NE(past.back().text.find("standard ducts"), std::string::npos) << past.back().text;
    d.plan.ducts.lengthMm = 910;
    EXPECT_NE(FitChecks(*p, d, 17.25f)[0].text.find("not even along the longest inside side (44.6 cm"),
              std::string::npos);
}

// The symmetric load's woofer sits on the divider: its frame, 1.25 times the cone's effective
// diameter, must fit the divider's inside width and depth.
TEST(DesignReport, TheWoofersFrameFitsTheDivider) {
    for (const auto& [frameMm, fits] : {std::pair{299.5f, true}, std::pair{300.5f, false}}) {
        auto p = SymmetricProgram();
        const float cone = frameMm / 1.25f / 1000;
        p->woofer.Sd = 3.14159265f * cone * cone / 4;
        ReportDesign d;
        d.type = ModelBox::Symmetric;
        d.plan.innerDepthMm = 300, d.plan.innerWidthMm = 480;
        const std::vector<ReportCheck> checks = FitChecks(*p, d, 17.25f);
        ASSERT_EQ(checks.size(), 1u);
        EXPECT_EQ(checks[0].passes, fits) << checks[0].text;
    }
}

// A box tuned above the grid has no F3 on it: the report says it lies outside the grid.
TEST(DesignReport, AnF3AboveTheGridIsSaidToLieOutsideIt) {
    Program p;
    SeedExampleArchive(p);
    BoxFileContents box;
    box.boxKind = 2;
    box.header = BoxFileHeader("AW-200", "");
    box.Vb = 0.0001f;
    box.date = "03-04-2026";
    WriteTextFile(p.con.files, "\\HFX\\SPEAKERS\\TINY.BX", ComposeBoxFile(box));
    ReportRequest request;
    request.boxFiles = {"TINY.BX"};
    const ReportRun run = RunReport(p, request);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.page.find("<th>F3</th><td>outside the grid</td>"), std::string::npos)
        << run.page.substr(run.page.find("F3"), 80);
}

// A woofer Pe typed as 1e38 (manual entry takes it): the SPL at that power is no finite number,
// and the report names it instead of giving the page's script an "inf" it cannot draw.
TEST(DesignReport, AValueBeyondReachIsNamedAndNothingWritten) {
    Program p;
    ReportRequest request;
    request.boxFiles = {PutReportBoxes(p).front()};
    {
        RandomFile archive(p.con.files, WooferArchivePath, WooferRecordSize);
        for (long n = 1; n * WooferRecordSize <= archive.lengthBytes(); ++n) {
            TransducerParams w = DecodeWooferRecord(archive.readRecord(n));
            if (w.Name != "AW-200") continue;
            w.Pe = 1e38f;
            archive.writeRecord(n, EncodeWooferRecord(w));
        }
    }
    std::ostringstream out, errors;
    EXPECT_EQ(WriteDesignReport(p, request, out, errors), 1);
    EXPECT_EQ(errors.str(),
              "torvalex: REFLEX.BX: the SPL at the test power, 1 m at 10 Hz is not a finite number: "
              "the woofer's data or the test power are beyond the model's reach; nothing written\n");
    EXPECT_EQ(out.str(), "");
}

// A target that is no file is refused before anything is read: a folder, a FIFO, a device.
TEST(DesignReport, ATargetThatIsNoFileIsRefused) {
    TempDir dir;
    Program p;
    ReportRequest request;
    request.boxFiles = PutReportBoxes(p);
    for (const std::string& target : {dir.path.string(), std::string("/dev/null")}) {
        request.html = target;
        std::ostringstream out, errors;
        EXPECT_EQ(WriteDesignReport(p, request, out, errors), 1) << target;
        EXPECT_EQ(errors.str().rfind("torvalex: " + target + " ", 0), 0u) << errors.str();
        EXPECT_NE(errors.str().find("; nothing written"), std::string::npos) << errors.str();
        EXPECT_EQ(out.str(), "");
    }
}

TEST(DesignReport, BoxFilesOfOneNameKeepCurvesOfTheirOwn) {
    Program p;
    PutReportBoxes(p);
    ReportRequest request;
    request.boxFiles = {"CLOSED.BX", "CLOSED.BX"};
    const ReportRun run = RunReport(p, request);
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.page.find("{label: \"CLOSED.BX (2)\""), std::string::npos);
}

TEST(DesignReport, AFileIsWrittenWholeAndAFailureWritesNothing) {
    TempDir dir;
    const std::string html = (dir.path / "report.html").string();
    struct Case {
        const char* name;
        std::vector<std::string> boxes;
        bool archive;
        const char* message;
    };
    const Case cases[] = {
        {"NoSuchBox", {"CLOSED.BX", "NONE.BX"}, true, "torvalex: NONE.BX: no box file of that name in "},
        {"WooferNotInArchive",
         {"CLOSED.BX"},
         false,
         "torvalex: CLOSED.BX: woofer AW-200 is not in the archive"},
    };
    for (const Case& c : cases) {
        Program p;
        PutReportBoxes(p);
        if (!c.archive) std::filesystem::remove(p.con.files.resolve("\\HFX\\Woofers\\Woofers.NEW"));
        std::ostringstream out, errors;
        EXPECT_EQ(WriteDesignReport(p, {c.boxes, html, {}, {}, 0, {}}, out, errors), 1) << c.name;
        EXPECT_EQ(errors.str().rfind(c.message, 0), 0u) << c.name << ": " << errors.str();
        EXPECT_EQ(out.str(), "") << c.name;
        EXPECT_FALSE(std::filesystem::exists(html)) << c.name;
    }
    Program p;
    ReportRequest request;
    request.boxFiles = PutReportBoxes(p);
    request.html = html;
    std::ostringstream out, errors;
    ASSERT_EQ(WriteDesignReport(p, request, out, errors), 0) << errors.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(errors.str(), "report: " + html + "\n") << "named as a printout is";
    EXPECT_GT(std::filesystem::file_size(html), 100000u);
}

}  // namespace
}  // namespace tvx
