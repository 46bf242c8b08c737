// The design report in a real browser: headless Chromium (Debian package chromium, installed by
// tools/install-deps) opens the page of four designs of a woofer whose Le is known, one named
// with <, & and ", which must render without one console message; every chart holds one curve
// per design and its limits as lines of their own; the value each chart's legend shows under
// the pointer at a chosen frequency, and the limit it says binds, is the export's CSV value of
// that design there; the warnings and the figures table show, the table's values the CSV's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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
#include "tests/testing/file_bytes.h"
#include "tests/testing/report_boxes.h"
#include "tests/testing/temp_dir.h"

namespace tvx {
namespace {

using namespace tvx::testing;
namespace fs = std::filesystem;

constexpr const char* Chromium = "/usr/bin/chromium";
constexpr int PointedRow = 70;  // about 50 Hz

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
    out.push("chart " + id + " " + (g.getLabels().length - 1) + " " + g.numRows());
    out.push("labels " + g.getLabels().slice(1).join("|"));
    out.push(document.getElementById("legend-" + id).innerText);
  }
  for (const section of document.querySelectorAll("section.design")) {
    out.push("section " + section.querySelector("h2").textContent);
    for (const li of section.querySelectorAll("li.warn")) out.push("warn " + li.textContent);
    for (const tr of section.querySelectorAll("table.figures tr"))
      out.push("figure " + tr.querySelector("th").textContent + "=" + tr.querySelector("td").textContent);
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
    return {FileBytes(dir / "dom"), FileBytes(dir / "log"), status};
}

// Names that are markup: the woofer's, and the symmetric load's box file (a file name takes no
// '<' or '"').
constexpr const char *OddWoofer = "<W&\"1>", *OddName = "S&Y.BX";

// The four boxes, the symmetric load's under the odd name, on a woofer of Le 1 mH.
std::vector<std::string> PutBoxes(Program& p) {
    std::vector<std::string> boxes = PutReportBoxes(p, OddWoofer);
    fs::rename(p.con.files.resolve("\\HFX\\SPEAKERS\\" + boxes.back()),
               p.con.files.resolve(std::string("\\HFX\\SPEAKERS\\") + OddName));
    boxes.back() = OddName;
    GiveInductance(p, OddWoofer, 0.001f);
    return boxes;
}

// The CSV of one stored box, as the export writes it.
ReadTable ExportedCsv(const std::string& box, const fs::path& dir) {
    Program p;
    PutBoxes(p);
    const fs::path csv = dir / "design.csv";
    std::ostringstream errors;
    EXPECT_EQ(ExportBox(p, {box, "", "", csv.string(), {}, {}, {}}, errors), 0) << errors.str();
    return ReadCsv(FileBytes(csv));
}

// What each chart shows of one CSV row: the columns the export writes, and from them the SPL at
// the test power and the least of the three power limits with the SPL it gives.
struct Shown {
    std::map<std::string, double> value;
    std::string binding;
};

Shown ShownOf(const std::vector<float>& row, double testPower, double Znom) {
    Shown s;
    s.value = {{"spl", row[1]},        {"impedance", row[3]}, {"impedancePhase", row[4]},
               {"groupDelay", row[5]}, {"excursion", row[8]}, {"ductVelocity", row[9]}};
    const std::pair<double, const char*> limits[] = {
        {row[10], "Xmax"}, {row[11], "Pe"}, {row[12], "duct velocity"}};
    double least = INFINITY;
    for (const auto& [power, name] : limits)
        if (!std::isnan(power) && power < least) least = power, s.binding = name;
    s.value["splTest"] = row[1] + 10 * std::log10(testPower * Znom / (2.83 * 2.83));
    s.value["maxPower"] = least;
    s.value["maxSpl"] = row[1] + 10 * std::log10(least * Znom / (2.83 * 2.83));
    return s;
}

std::string Unescaped(std::string text) {
    for (const auto& [entity, c] :
         {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, entity.size(), c);
    return text;
}

TEST(ReportInBrowser, EveryChartItsLimitsAndTheFiguresAreTheCsvs) {
    ASSERT_TRUE(fs::exists(Chromium))
        << Chromium << " is missing: run tools/install-deps (Debian package chromium)";
    TempDir dir;
    Program p;
    ReportRequest request;
    request.boxFiles = PutBoxes(p);
    const ReportRun report = RunReport(p, request);
    ASSERT_EQ(report.status, 0) << report.errors;
    std::string html = report.page;
    html.insert(html.rfind("</body>"), PointingScript());
    const fs::path file = dir.path / "report.html";
    std::ofstream(file, std::ios::binary) << html;

    const BrowserRun run = OpenInChromium(dir.path, file);
    ASSERT_EQ(run.status, 0) << run.log;
    std::smatch console;
    EXPECT_FALSE(std::regex_search(run.log, console, std::regex("CONSOLE[^\n]*"))) << console.str();

    const std::size_t start = run.dom.find("<pre id=\"pointed\">");
    ASSERT_NE(start, std::string::npos) << run.dom.substr(0, 2000);
    const std::string pointed =
        Unescaped(run.dom.substr(start + 18, run.dom.find("</pre>", start) - start - 18));
    std::istringstream lines(pointed);

    constexpr double TestPower = 80, Znom = 8;  // AW-200's Pe and Znom
    std::map<std::string, ReadTable> csv;
    std::map<std::string, Shown> shown;
    for (const std::string& box : request.boxFiles) {
        csv[box] = ExportedCsv(box, dir.path);
        ASSERT_GT(csv[box].rows.size(), std::size_t(PointedRow));
        shown[box] = ShownOf(csv[box].rows[PointedRow], TestPower, Znom);
    }
    const std::size_t points = csv.begin()->second.rows.size();
    EXPECT_FLOAT_EQ(csv.begin()->second.rows.back()[0], 20000) << "with Le the curves run to 20 kHz";

    int charts = 0, compared = 0;
    std::string chart, section, labels;
    std::map<std::string, std::string> labelsOf;
    std::map<std::string, std::vector<std::string>> warnings;
    std::map<std::string, std::string> headings;
    std::map<std::string, std::map<std::string, std::string>> figures;
    const std::regex chartLine(R"(chart (\w+) (\d+) (\d+))"),
        valueLine(R"((\S+):(?:&nbsp;| )(-?[0-9.e+-]+) \S+( \((.+) binds\))?)"),
        frequencyLine(R"(([0-9.]+) Hz:)"), figureLine(R"(figure ([^=]+)=(.*))");
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, chartLine)) {
            chart = m[1];
            ++charts;
            EXPECT_EQ(std::stoul(m[3]), points) << chart << ": the chart runs as far as the CSV";
        } else if (line.rfind("labels ", 0) == 0) {
            labelsOf[chart] = line.substr(7);
        } else if (line.rfind("section ", 0) == 0) {
            section = line.substr(8, line.find(':') - 8);
            headings[section] = line.substr(8);
        } else if (line.rfind("warn ", 0) == 0) {
            warnings[section].push_back(line.substr(5));
        } else if (std::regex_match(line, m, figureLine)) {
            figures[section][m[1]] = m[2];
        } else if (std::regex_match(line, m, frequencyLine)) {
            const float f = csv.begin()->second.rows[PointedRow][0];
            EXPECT_NEAR(std::stod(m[1]), f, 5e-4 * f) << chart << ": the pointer is at the chosen frequency";
        } else if (std::regex_match(line, m, valueLine) && shown.count(m[1])) {
            const Shown& want = shown.at(m[1]);
            ASSERT_TRUE(want.value.count(chart)) << chart;
            // The legend shows four significant digits.
            EXPECT_NEAR(std::stod(m[2]), want.value.at(chart), 5e-4 * std::abs(want.value.at(chart)))
                << chart << " of " << m[1];
            if (chart == "maxPower" || chart == "maxSpl") {
                EXPECT_EQ(m[4], want.binding) << chart << " of " << m[1];
            }
            ++compared;
        }
    }
    EXPECT_EQ(charts, 9);
    // Every design in every chart, but the closed box has no duct velocity.
    EXPECT_EQ(compared, 9 * 4 - 1) << pointed;

    // The limits, each a line of its own: Xmax, the velocity limit, Pe, and the B6 design's
    // Pe / |H|^2, which its filter's lift brings below Pe.
    EXPECT_NE(labelsOf["excursion"].find("|Xmax 5.00 mm"), std::string::npos) << labelsOf["excursion"];
    EXPECT_NE(labelsOf["ductVelocity"].find("|limit 17.25 m/s"), std::string::npos)
        << labelsOf["ductVelocity"];
    EXPECT_NE(labelsOf["maxPower"].find("|Pe 80 W"), std::string::npos) << labelsOf["maxPower"];
    EXPECT_NE(labelsOf["maxPower"].find("|Pe limit of B6.BX (Pe / |H|²)"), std::string::npos);
    EXPECT_NE(labelsOf["spl"].find(OddName), std::string::npos)
        << "the name shows as text: " << labelsOf["spl"];

    ASSERT_EQ(figures.size(), 4u) << pointed;
    EXPECT_TRUE(figures.count(OddName)) << pointed;
    for (const auto& [box, heading] : headings)
        EXPECT_EQ(heading.rfind(box + ": AURALIS " + OddWoofer + " in ", 0), 0u)
            << "names show as text: " << heading;
    for (const auto& [box, table] : figures) {
        // The grid point nearest 50 Hz is the pointed one, 50.1 Hz.
        ASSERT_TRUE(table.count("Max SPL at 50.1 Hz")) << box;
        const std::string& cell = table.at("Max SPL at 50.1 Hz");
        EXPECT_NEAR(std::stod(cell), shown.at(box).value.at("maxSpl"), 0.051) << box << ": " << cell;
        EXPECT_NE(cell.find(shown.at(box).binding + " binds"), std::string::npos) << box << ": " << cell;
        for (const char* name :
             {"Max SPL at 20.0 Hz", "Max SPL at 31.6 Hz", "Max SPL at 100.0 Hz", "Peak group delay"})
            EXPECT_TRUE(table.count(name)) << box << " " << name;
    }
    // At Pe the coil is at its limit, except behind the B6 filter, whose lift puts up to
    // |H|^2 = Q^2 / (1 - 1/(4 Q^2)) = 3.99 times the input's power into it (Q = 1.930).
    for (const auto& [box, warned] : warnings) {
        const bool pe = std::any_of(warned.begin(), warned.end(), [](const std::string& w) {
            return w.find("Pe at 80 W: exceeded") != std::string::npos;
        });
        EXPECT_EQ(pe, box == "B6.BX") << box << "\n" << pointed;
    }
    std::smatch times;
    std::string b6;
    for (const std::string& w : warnings["B6.BX"])
        if (w.find("Pe at") != std::string::npos) b6 = w;
    ASSERT_TRUE(std::regex_search(b6, times, std::regex(R"(W into the coil, ([0-9.]+) × Pe)"))) << b6;
    EXPECT_NEAR(std::stod(times[1]), 1.930 * 1.930 / (1 - 1 / (4 * 1.930 * 1.930)), 0.02) << b6;
}

}  // namespace
}  // namespace tvx
