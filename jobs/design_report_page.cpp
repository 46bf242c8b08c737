// The report's HTML: a page with its own style and script and the charting library inlined,
// so that it opens offline in any browser and prints. The curves travel as JSON; the script
// draws one chart per quantity with one curve per design.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "charting_library.h"
#include "jobs/design_report.h"
#include "platform/numbers/number_text.h"

namespace tvx {

namespace {

// Colours told apart also by colour-blind readers (Okabe and Ito), one per design.
constexpr const char* DesignColours[MaxReportDesigns] = {"#0072B2", "#D55E00", "#009E73", "#CC79A7"};

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// A JSON string that is also safe inside a <script> element.
std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Mm(float x) {
    return FixedNumber(x, 0);
}

std::string Litres(float x) {
    return FixedNumber(x, 2) + " l";
}

// ---- the curves ----

struct Quantity {
    const char* id;
    const char* title;
    const char* unit;
};

constexpr Quantity Quantities[] = {
    {"spl", "SPL for 2.83 V at 1 m", "dB"},
    {"splTest", "SPL at the test power, 1 m", "dB"},
    {"impedance", "Impedance", "Ohm"},
    {"impedancePhase", "Impedance phase", "deg"},
    {"groupDelay", "Group delay", "ms"},
    {"excursion", "Cone excursion at the test power (peak)", "mm"},
    {"ductVelocity", "Duct air velocity at the test power (peak)", "m/s"},
    {"maxPower", "Maximum input power (the least of the Xmax, Pe and duct velocity limits)", "W"},
};

std::optional<float> ValueOf(const ReportDesign& d, const ExportPoint& e, const std::string& id) {
    if (id == "spl") return e.spl;
    if (id == "splTest") return e.spl + 10.0f * std::log10(d.sheet.testPower * d.Znom / (2.83f * 2.83f));
    if (id == "impedance") return e.impedance;
    if (id == "impedancePhase") return e.impedancePhase;
    if (id == "groupDelay") return e.groupDelayMs;
    if (id == "excursion") return e.excursionMm;
    if (id == "ductVelocity") return d.sheet.hasDuct ? std::optional<float>(e.ductVelocity) : std::nullopt;
    const float byVelocity = d.sheet.hasDuct ? e.maxPowerVelocity : std::numeric_limits<float>::infinity();
    return std::min({e.maxPowerXmax, e.maxPowerPe, byVelocity});
}

// A design whose data end sooner (no Le known) has no values past its end. A value that is no
// finite number ends the report, named (a script given "inf" draws no chart).
std::string CurveArray(const ReportDesign& d, const Quantity& q, std::size_t points) {
    std::string text = "[";
    for (std::size_t i = 0; i < points; ++i) {
        if (text.size() > 1) text += ',';
        const std::optional<float> v =
            i < d.sheet.points.size() ? ValueOf(d, d.sheet.points[i], q.id) : std::nullopt;
        if (v && !std::isfinite(*v))
            throw ValueNotFinite(d.label + ": the " + q.title + " at " +
                                 ShortestNumber(d.sheet.points[i].frequency) + " Hz is not a finite number");
        text += ShortestNumber(v, "null");
    }
    return text + "]";
}

// Every design's points start on the same grid and go on with its step: the longest holds
// the others'.
const ReportDesign& LongestReach(const std::vector<ReportDesign>& designs) {
    return *std::max_element(designs.begin(), designs.end(), [](const ReportDesign& a, const ReportDesign& b) {
        return a.sheet.points.size() < b.sheet.points.size();
    });
}

std::string DataScript(const std::vector<ReportDesign>& designs) {
    const std::vector<ExportPoint>& axis = LongestReach(designs).sheet.points;
    std::string text = "const frequencies = [";
    for (const ExportPoint& e : axis) {
        if (text.back() != '[') text += ',';
        if (!std::isfinite(e.frequency)) throw ValueNotFinite("a frequency of the curves is not a finite number");
        text += ShortestNumber(e.frequency);
    }
    text += "];\nconst designs = [\n";
    for (std::size_t i = 0; i < designs.size(); ++i) {
        const ReportDesign& d = designs[i];
        text +=
            "{label: " + JsonString(d.label) + ", colour: " + JsonString(DesignColours[i]) + ", curves: {";
        for (const Quantity& q : Quantities)
            text += std::string(q.id) + ": " + CurveArray(d, q, axis.size()) + ",\n";
        text += "}},\n";
    }
    text += "];\nconst quantities = [\n";
    for (const Quantity& q : Quantities)
        text += "{id: " + JsonString(q.id) + ", unit: " + JsonString(q.unit) + "},\n";
    return text + "];\n";
}

// Draws every chart; keeps them in window.torvalexCharts by quantity.
constexpr const char* ChartScript = R"js(
const significant = v => (v === null || isNaN(v)) ? "" : String(Number(v.toPrecision(4)));
window.torvalexCharts = {};
for (const q of quantities) {
  const rows = frequencies.map((f, i) => [f].concat(designs.map(d => d.curves[q.id][i])));
  window.torvalexCharts[q.id] = new Dygraph(document.getElementById("chart-" + q.id), rows, {
    labels: ["Frequency"].concat(designs.map(d => d.label)),
    colors: designs.map(d => d.colour),
    labelsDiv: document.getElementById("legend-" + q.id),
    legend: "always",
    labelsSeparateLines: true,
    strokeWidth: 1.6,
    ylabel: q.unit,
    xlabel: "Hz",
    axes: {
      x: {logscale: true, valueFormatter: f => significant(f) + " Hz",
          axisLabelFormatter: f => significant(f)},
      y: {valueFormatter: v => significant(v) + " " + q.unit},
    },
  });
}
)js";

constexpr const char* PageStyle = R"css(
body { font: 14px/1.4 sans-serif; margin: 1.5em; color: #222; }
h1 { font-size: 1.5em; } h2 { font-size: 1.25em; margin-top: 1.5em; } h3 { font-size: 1.05em; }
table { border-collapse: collapse; margin: 0.5em 0 1em; }
th, td { border: 1px solid #bbb; padding: 0.2em 0.6em; text-align: left; }
td.n { text-align: right; font-variant-numeric: tabular-nums; }
.swatch { display: inline-block; width: 1.6em; height: 0.6em; margin-right: 0.4em; }
.charts { display: grid; grid-template-columns: repeat(auto-fill, minmax(30em, 1fr)); gap: 1em; }
.chart-block { break-inside: avoid; border: 1px solid #ddd; padding: 0.5em; }
.chart { width: 100%; height: 260px; }
.legend { min-height: 5.5em; font-size: 0.9em; }
.design { break-before: page; }
@media print { body { margin: 0; } .charts { display: block; } .chart-block { margin-bottom: 0.5em; } }
)css";

std::string Table(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::string text = "<table>\n";
    for (const auto& [name, value] : rows)
        text += "<tr><th>" + Escaped(name) + "</th><td>" + Escaped(value) + "</td></tr>\n";
    return text + "</table>\n";
}

std::string Swatch(std::size_t i) {
    return "<span class=\"swatch\" style=\"background:" + std::string(DesignColours[i]) + "\"></span>";
}

std::string Overview(const std::vector<ReportDesign>& designs) {
    std::string text = "<table>\n<tr><th>Design</th><th>Woofer and box</th><th>Test power</th></tr>\n";
    for (std::size_t i = 0; i < designs.size(); ++i) {
        const ReportDesign& d = designs[i];
        const std::string power =
            ShortestNumber(d.sheet.testPower) + " W" + (d.sheet.testPower == d.Pe ? " (Pe)" : "");
        text += "<tr><td>" + Swatch(i) + Escaped(d.label) + "</td><td>" + Escaped(d.title) +
                "</td><td class=\"n\">" + Escaped(power) + "</td></tr>\n";
    }
    return text + "</table>\n";
}

std::string Charts() {
    std::string text = "<div class=\"charts\">\n";
    for (const Quantity& q : Quantities)
        text += "<div class=\"chart-block\"><h3>" + Escaped(q.title) + " (" + Escaped(q.unit) +
                ")</h3><div class=\"chart\" id=\"chart-" + q.id +
                "\"></div><div class=\"legend\" id=\"legend-" + q.id + "\"></div></div>\n";
    return text + "</div>\n";
}

std::string BuildPlanSection(const ReportDesign& d, const ReportPageInfo& info) {
    const BuildPlan& plan = d.plan;
    std::string text = "<h3>Build plan</h3>\n<p>Outer dimensions for " + Mm(plan.panelMm) +
                       " mm panels: <strong>" + Mm(plan.outerHeightMm) + " × " + Mm(plan.outerWidthMm) +
                       " × " + Mm(plan.outerDepthMm) + " mm</strong> (height × width × depth); inside " +
                       Mm(plan.innerHeightMm) + " × " + Mm(plan.innerWidthMm) + " × " +
                       Mm(plan.innerDepthMm) +
                       " mm, in the proportions height : width : depth = 1.618 : 1 : 0.618.</p>\n";
    text +=
        "<table>\n<tr><th>Chamber</th><th>Net</th><th>Ducts</th><th>Driver</th><th>Bracing</th><th>Gross</th>"
        "<th>Inner height</th></tr>\n";
    for (const Chamber& c : plan.chambers)
        text += "<tr><td>" + Escaped(c.name) + "</td><td class=\"n\">" + Litres(c.netLitres) +
                "</td><td class=\"n\">" + Litres(c.ductLitres) + "</td><td class=\"n\">" +
                Litres(c.driverLitres) + "</td><td class=\"n\">" + Litres(c.bracingLitres) +
                "</td><td class=\"n\"><strong>" + Litres(c.grossLitres) + "</strong></td><td class=\"n\">" +
                Mm(c.innerHeightMm) + " mm</td></tr>\n";
    text +=
        "</table>\n<p>Allowances: the ducts' own volume (their area times their length); the driver " +
        std::string(d.driverEstimated ? "estimated from its cone as 0.3·Sd^1.5 (set the data sheet's figure "
                                        "with --driver-volume LITRES)"
                                      : "as given with --driver-volume") +
        "; bracing and damping " + ShortestNumber(info.allowances.bracingPercent) +
        " % of the net volume (--bracing PERCENT, default 5).</p>\n";
    text +=
        "<h3>Cut list</h3>\n<table>\n<tr><th>Panel</th><th>Count</th><th>Length</th><th>Width</th>"
        "<th>Thickness</th></tr>\n";
    for (const Panel& panel : plan.panels)
        text += "<tr><td>" + Escaped(panel.name) + "</td><td class=\"n\">" + std::to_string(panel.count) +
                "</td><td class=\"n\">" + Mm(panel.lengthMm) + " mm</td><td class=\"n\">" +
                Mm(panel.widthMm) + " mm</td><td class=\"n\">" + Mm(plan.panelMm) + " mm</td></tr>\n";
    text +=
        "</table>\n<p>The sides run the full height; top and bottom fit between the sides, front and back "
        "between those" +
        std::string(plan.chambers.size() > 1 ? "; the divider parts the chambers and carries the woofer"
                                             : "") +
        ". Cut the baffle's holes for the woofer and the ducts from the maker's drawings.</p>\n";
    return text;
}

std::string DesignSection(const ReportDesign& d, std::size_t i, const ReportPageInfo& info) {
    return "<section class=\"design\">\n<h2>" + Swatch(i) + Escaped(d.label) + ": " + Escaped(d.title) +
           "</h2>\n<h3>Woofer</h3>\n" + Table(d.woofer) + "<h3>Box</h3>\n" + Table(d.box) +
           BuildPlanSection(d, info) + "</section>\n";
}

}  // namespace

std::string DesignReportPage(const std::vector<ReportDesign>& designs, const ReportPageInfo& info) {
    std::string labels;
    for (const ReportDesign& d : designs) labels += (labels.empty() ? "" : ", ") + d.label;
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                       Escaped("TORVALEX design report: " + labels) + "</title>\n<style>";
    page += ChartingStyle;
    page += PageStyle;
    page += "</style>\n<script>";
    page += ChartingScript;
    page +=
        "</script>\n</head>\n<body>\n<h1>TORVALEX design report</h1>\n<p>TORVALEX vers. " +
        Escaped(info.version) + ", " + Escaped(info.date) +
        ". Every power on this page is rated on the woofer's Znom and taken at the input of the design's "
        "active filter where it has one (a B6 design: the filter stands before the amplifier), else at "
        "the woofer; the duct velocity limit is " +
        ShortestNumber(info.ductVelocityLimit) + " m/s peak" +
        (info.ductVelocityLimit == DefaultDuctVelocityLimit
             ? " (the default: 5 % of the speed of sound, above which a duct is heard)"
             : "") +
        ". Point at a chart to read every design's value at that frequency.</p>\n";
    page += Overview(designs);
    page += "<h2>Curves</h2>\n" + Charts();
    for (std::size_t i = 0; i < designs.size(); ++i) page += DesignSection(designs[i], i, info);
    page += "<script>\n" + DataScript(designs) + ChartScript + "</script>\n</body>\n</html>\n";
    return page;
}

}  // namespace tvx
