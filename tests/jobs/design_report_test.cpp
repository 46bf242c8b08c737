// The design report of stored boxes: one page holding every design's data, curves and build
// plan, nothing fetched from elsewhere; a box or woofer that cannot be had writes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "jobs/design_report.h"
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
    std::ostringstream out, errors;
    ASSERT_EQ(WriteDesignReport(p, request, out, errors), 0) << errors.str();
    const std::string page = out.str();
    EXPECT_EQ(errors.str(), "");
    EXPECT_LT(page.size(), 1u << 20);
    for (const std::string& name : request.boxFiles)
        EXPECT_EQ(Count(page, "<h2><span class=\"swatch\""), 4u) << name;
    EXPECT_EQ(Count(page, "<div class=\"chart\" id=\"chart-"), 8u);
    EXPECT_EQ(Count(page, "<h3>Cut list</h3>"), 4u);
    EXPECT_EQ(Count(page, "divider (carries the woofer)"), 1u) << "the symmetric load's two chambers";
    EXPECT_NE(page.find("SYMM.BX: "), std::string::npos);
    // Offline: nothing is fetched, nothing linked.
    for (const char* fetching : {"<script src", "<link", "<img", "<iframe", "href=", "url(http"})
        EXPECT_EQ(page.find(fetching), std::string::npos) << fetching;
    EXPECT_EQ(page.find("sourceMappingURL"), std::string::npos);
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
    std::ostringstream out, errors;
    ASSERT_EQ(WriteDesignReport(p, request, out, errors), 0);
    EXPECT_NE(out.str().find("{label: \"CLOSED.BX (2)\""), std::string::npos);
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
    EXPECT_GT(std::filesystem::file_size(html), 100000u);
}

}  // namespace
}  // namespace tvx
