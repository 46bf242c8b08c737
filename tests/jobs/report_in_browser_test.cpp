// The design report in a real browser: headless Chromium (Debian package chromium, installed by
// tools/install-deps) opens the page of four designs, which must render without one console
// message; every chart holds one curve per design; and the value a chart's legend shows under
// the pointer at a chosen frequency is the export's CSV value of that design there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "jobs/box_export.h"
#include "jobs/design_report.h"
#include "tests/testing/export_files.h"
#include "tests/testing/report_boxes.h"
#include "tests/testing/temp_dir.h"

namespace tvx {
namespace {

using namespace tvx::testing;
namespace fs = std::filesystem;

constexpr const char* Chromium = "/usr/bin/chromium";
constexpr int PointedRow = 70;  // about 50 Hz

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Put after the page's own scripts: points at every chart at the chosen grid frequency, as a
// user's mouse would, and writes what the charts hold and what their legends show.
std::string PointingScript() {
    return R"js(<script>
(() => {
  const out = [];
  for (const [id, g] of Object.entries(window.torvalexCharts)) {
    const canvas = g.mouseEventElement_;  // the canvas that takes the pointer's moves
    canvas.scrollIntoView();
    const box = canvas.getBoundingClientRect();
    // The chart's own toDomXCoord maps linearly even on a logarithmic axis: the place of a
    // frequency is taken from the plotting area and the axis range instead.
    const area = g.getArea(), [low, high] = g.xAxisRange(), f = frequencies[)js" +
           std::to_string(PointedRow) + R"js(];
    const x = box.left + area.x + area.w * Math.log(f / low) / Math.log(high / low);
    const y = box.top + area.y + area.h / 2;
    canvas.dispatchEvent(
        new MouseEvent("mousemove", {clientX: x, clientY: y, bubbles: true}));
    out.push("chart " + id + " " + (g.getLabels().length - 1));
    out.push(document.getElementById("legend-" + id).innerText);
  }
  const pre = document.createElement("pre");
  pre.id = "pointed";
  pre.textContent = out.join("\n");
  document.body.appendChild(pre);
})();
</script>
)js";
}

struct BrowserRun {
    std::string dom, log;
    int status;
};

BrowserRun OpenInChromium(const fs::path& dir, const fs::path& page) {
    std::string command =
        std::string("timeout 120 ") + Chromium +
        " --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking"
        " --disable-component-update --disable-sync --enable-logging=stderr --v=0 --dump-dom"
        " --user-data-dir=" +
        (dir / "profile").string();
    if (geteuid() == 0) command += " --no-sandbox";  // Chromium refuses to run as root otherwise
    command += " file://" + page.string() + " >" + (dir / "dom").string() + " 2>" + (dir / "log").string();
    const int status = std::system(command.c_str());
    return {Read(dir / "dom"), Read(dir / "log"), status};
}

// The CSV of one stored box, as the export writes it.
ReadTable ExportedCsv(const std::string& box, const fs::path& dir) {
    Program p;
    PutReportBoxes(p);
    const fs::path csv = dir / (box + ".csv");
    std::ostringstream errors;
    EXPECT_EQ(ExportBox(p, {box, "", "", csv.string(), {}, {}, {}}, errors), 0) << errors.str();
    return ReadCsv(Read(csv));
}

TEST(ReportInBrowser, OneCurvePerDesignAndTheCsvUnderThePointer) {
    ASSERT_TRUE(fs::exists(Chromium))
        << Chromium << " is missing: run tools/install-deps (Debian package chromium)";
    TempDir dir;
    Program p;
    ReportRequest request;
    request.boxFiles = PutReportBoxes(p);
    std::ostringstream page, errors;
    ASSERT_EQ(WriteDesignReport(p, request, page, errors), 0) << errors.str();
    std::string html = page.str();
    html.insert(html.rfind("</body>"), PointingScript());
    const fs::path file = dir.path / "report.html";
    std::ofstream(file, std::ios::binary) << html;

    const BrowserRun run = OpenInChromium(dir.path, file);
    ASSERT_EQ(run.status, 0) << run.log;
    std::smatch console;
    EXPECT_FALSE(std::regex_search(run.log, console, std::regex("CONSOLE[^\n]*"))) << console.str();

    const std::size_t start = run.dom.find("<pre id=\"pointed\">");
    ASSERT_NE(start, std::string::npos) << run.dom.substr(0, 2000);
    const std::string pointed = run.dom.substr(start + 18, run.dom.find("</pre>", start) - start - 18);
    std::istringstream lines(pointed);

    // The CSV columns each chart reads.
    const std::map<std::string, int> columnOf = {{"spl", 1},        {"impedance", 3}, {"impedancePhase", 4},
                                                 {"groupDelay", 5}, {"excursion", 8}, {"ductVelocity", 9}};
    std::map<std::string, ReadTable> csv;
    for (const std::string& box : request.boxFiles) csv[box] = ExportedCsv(box, dir.path);

    int charts = 0, compared = 0;
    std::string chart;
    const std::regex chartLine(R"(chart (\w+) (\d+))"), valueLine(R"((\S+):(?:&nbsp;| )(-?[0-9.e+-]+) .*)"),
        frequencyLine(R"(([0-9.]+) Hz:)");
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, chartLine)) {
            chart = m[1];
            ++charts;
            EXPECT_EQ(std::stoul(m[2]), request.boxFiles.size()) << "curves of chart " << chart;
        } else if (std::regex_match(line, m, frequencyLine)) {
            const float f = csv.begin()->second.rows[PointedRow][0];
            EXPECT_NEAR(std::stod(m[1]), f, 5e-4 * f) << chart << ": the pointer is at the chosen frequency";
        } else if (std::regex_match(line, m, valueLine) && columnOf.count(chart)) {
            const float want = csv.at(m[1]).rows[PointedRow][columnOf.at(chart)];
            // The legend shows four significant digits.
            EXPECT_NEAR(std::stod(m[2]), want, 5e-4 * std::abs(want)) << chart << " of " << m[1];
            ++compared;
        }
    }
    EXPECT_EQ(charts, 8);
    // Every design in the six charts read from the CSV, but the closed box has no duct velocity.
    EXPECT_EQ(compared, 6 * 4 - 1) << pointed;
}

}  // namespace
}  // namespace tvx
