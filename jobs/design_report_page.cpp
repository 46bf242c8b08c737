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

// A JSON string that is also safe inside a <script> element.
std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
            // An escape is six characters and a terminating zero, so eight bytes are enough for
            // any byte value.
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// ---- the curves ----

struct Quantity {
    // The id links several places: ValueOf compares it, the data script uses it as an unquoted
    // object key, and the chart and legend elements carry it in their names. It must be a valid
    // JavaScript identifier and unique.
    const char* id;
    const char* title;
    // Charts compares this text with "dB" to decide which headings name the radiation space.
    const char* unit;
    bool logarithmic = false;  // the vertical axis
    bool atTestPower = false;  // each design's curve is at its own test power
};

// The order here is the order of the charts on the page. A new entry also needs its own branch in
// ValueOf, which treats an id it does not test for as the maximum SPL.
constexpr Quantity Quantities[] = {
    {"spl", "SPL for 2.83 V at 1 m", "dB"},
    {"splTest", "SPL at the test power, 1 m", "dB", false, true},
    {"impedance", "Impedance", "Ohm"},
    {"impedancePhase", "Impedance phase", "deg"},
    {"groupDelay", "Group delay", "ms"},
    {"excursion", "Cone excursion at the test power (peak), with Xmax", "mm", false, true},
    {"ductVelocity", "Duct air velocity at the test power (peak), with the limit", "m/s", false, true},
    {"maxPower",
     "Maximum input power, the least of the Xmax, Pe, duct velocity and radiator Xmax limits, with Pe", "W",
     true},
    {"maxSpl", "Maximum SPL at 1 m, at the maximum input power", "dB"},
};

// An empty result means that the design has no such quantity; it becomes null in the data and
// leaves a gap in the chart. That is how a box without ducts appears on the duct velocity chart.
std::optional<float> ValueOf(const ReportDesign& d, const ExportPoint& e, const std::string& id) {
    if (id == "spl") return e.spl;
    if (id == "splTest") return SplAtPower(e, d.sheet.testPower, d.Znom);
    if (id == "impedance") return e.impedance;
    if (id == "impedancePhase") return e.impedancePhase;
    if (id == "groupDelay") return e.groupDelayMs;
    if (id == "excursion") return e.excursionMm;
    if (id == "ductVelocity") return d.sheet.hasDuct ? std::optional<float>(e.ductVelocity) : std::nullopt;
    // The last two quantities share one least limit, so the maximum SPL is the SPL at exactly the
    // power drawn on the maximum power chart.
    const LeastLimit least = LeastLimitAt(e, d.sheet);
    if (id == "maxPower") return least.power;
    // Reached for "maxSpl", and for any id not tested above.
    return SplAtPower(e, least.power, d.Znom);
}

// A design whose data end sooner (no Le known) has no values past its end. A value that is no
// finite number ends the report, named (a script given "inf" draws no chart).
std::string CurveArray(const ReportDesign& d, const Quantity& q, std::size_t points) {
    // The result has exactly "points" entries, one for each frequency of the longest design,
    // because the script pairs values with frequencies by index. A design with two points on an
    // axis of three gives [a,b,null].
    std::string text = "[";
    for (std::size_t i = 0; i < points; ++i) {
        if (text.size() > 1) text += ',';
        const std::optional<float> v =
            i < d.sheet.points.size() ? ValueOf(d, d.sheet.points[i], q.id) : std::nullopt;
        // An empty value is allowed and becomes null; the check is for infinities and NaN, which
        // the sheet or a logarithm of zero could bring. The exception leaves DesignReportPage, so
        // no half-written page is returned.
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
    // The list must not be empty, because the iterator is dereferenced without a test. The
    // reference points into the caller's vector and is valid as long as that vector is unchanged.
    return *std::max_element(designs.begin(), designs.end(),
                             [](const ReportDesign& a, const ReportDesign& b) {
                                 return a.sheet.points.size() < b.sheet.points.size();
                             });
}

// Which limit binds at each point: X, P or D, a blank past the design's end.
std::string BindingString(const ReportDesign& d, std::size_t points) {
    // One ASCII character for each frequency, so the script can index the string with the same
    // number as the curves.
    std::string text;
    for (std::size_t i = 0; i < points; ++i) {
        if (i >= d.sheet.points.size()) {
            text += ' ';
            continue;
        }
        const Limit limit = LeastLimitAt(d.sheet.points[i], d.sheet).limit;
        // Indexed by the numeric value of Limit, so the letters must keep the order of the
        // enumerators. The script's limitNames must know each letter too.
        constexpr char Letters[] = {'X', 'P', 'D', 'R'};
        text += Letters[static_cast<int>(limit)];
    }
    return text;
}

// The limits drawn as dashed lines on their charts, one line for each value they take.
struct LimitLine {
    // The label is also the series' name in the chart, where the script uses it as the key for the
    // dashed style.
    std::string label;
    // One value for each frequency of the common axis, empty where the line has none.
    std::vector<std::optional<float>> values;
};

// Lines are compared by their values and not their labels: two woofers with an Xmax of 5 mm share
// one line. When values agree but labels differ, the label added first stays.
void AddLine(std::vector<LimitLine>& lines, LimitLine line) {
    for (const LimitLine& l : lines)
        if (l.values == line.values) return;
    lines.push_back(std::move(line));
}

std::vector<LimitLine> LimitLines(const std::vector<ReportDesign>& designs, const std::string& id,
                                  std::size_t points, float velocityLimit) {
    std::vector<LimitLine> lines;
    // A flat limit runs over the whole axis, even past the end of its design's own data, so that
    // equal limits of designs of different reach still compare as equal.
    const auto flat = [&](const std::string& label, float value) {
        AddLine(lines, {label, std::vector<std::optional<float>>(points, value)});
    };
    for (const ReportDesign& d : designs) {
        if (id == "excursion") flat("Xmax " + FixedNumber(d.XmaxMm, 2) + " mm", d.XmaxMm);
        if (id == "ductVelocity" && d.sheet.hasDuct)
            flat("limit " + ShortestNumber(velocityLimit) + " m/s", velocityLimit);
        // Quantities other than these three draw no limit lines, and the steps below are for the
        // maximum power alone.
        if (id != "maxPower") continue;
        // Through the B6 filter the Pe limit is Pe / |H|^2 at the filter's input.
        LimitLine pe{"Pe limit of " + d.label + " (Pe / |H|²)", {}};
        // Set when any point's Pe limit differs from the woofer's Pe. The comparison is exact, so
        // the sheet must carry Pe through unchanged for designs without a filter. If no point
        // differs, one flat line replaces the curve and can be shared by designs with the same Pe.
        bool varies = false;
        for (std::size_t i = 0; i < points; ++i) {
            const bool has = i < d.sheet.points.size();
            pe.values.push_back(has ? std::optional<float>(d.sheet.points[i].maxPowerPe) : std::nullopt);
            varies = varies || (has && d.sheet.points[i].maxPowerPe != d.Pe);
        }
        if (varies)
            AddLine(lines, std::move(pe));
        else
            flat("Pe " + ShortestNumber(d.Pe) + " W", d.Pe);
    }
    return lines;
}

// A limit that is no finite number ends the report as a curve's would.
std::string ValuesArray(const LimitLine& line) {
    // The same form as CurveArray, with null for an empty value, so that limits and curves line up
    // row by row in the chart's data.
    std::string text = "[";
    for (const std::optional<float>& v : line.values) {
        if (text.size() > 1) text += ',';
        if (v && !std::isfinite(*v))
            throw ValueNotFinite("the limit line " + line.label + " is not a finite number");
        text += ShortestNumber(v, "null");
    }
    return text + "]";
}

// Comparing each design with the first is enough: if none differs from it, they are all equal. The
// script adds the power to the curve names only when this is true.
bool TestPowersDiffer(const std::vector<ReportDesign>& designs) {
    for (const ReportDesign& d : designs)
        if (d.sheet.testPower != designs.front().sheet.testPower) return true;
    return false;
}

std::string DataScript(const std::vector<ReportDesign>& designs, float velocityLimit) {
    // The longest design supplies the frequencies for all of them, and its count is passed on as
    // the length of each array below.
    const std::vector<ExportPoint>& axis = LongestReach(designs).sheet.points;
    std::string text = "const frequencies = [";
    for (const ExportPoint& e : axis) {
        // The opening bracket is the last character only before the first number, so this puts
        // commas between the numbers and none in front.
        if (text.back() != '[') text += ',';
        if (!std::isfinite(e.frequency))
            throw ValueNotFinite("a frequency of the curves is not a finite number");
        text += ShortestNumber(e.frequency);
    }
    text += "];\nconst designs = [\n";
    for (std::size_t i = 0; i < designs.size(); ++i) {
        const ReportDesign& d = designs[i];
        // The colour comes from the same table and index as the swatch in the headings, which ties
        // a curve to its section. Texts pass through JsonString, while numbers are written bare.
        text += "{label: " + JsonString(d.label) + ", colour: " + JsonString(DesignColour(i)) +
                ", power: " + JsonString(ShortestNumber(d.sheet.testPower) + " W") +
                ", binding: " + JsonString(BindingString(d, axis.size())) + ", curves: {";
        // The commas left after the last entry here and in the lists below are legal in JavaScript
        // object and array literals; they would not be in strict JSON.
        for (const Quantity& q : Quantities)
            text += std::string(q.id) + ": " + CurveArray(d, q, axis.size()) + ",\n";
        text += "}},\n";
    }
    text += "];\nconst powersDiffer = " + std::string(TestPowersDiffer(designs) ? "true" : "false") +
            ";\nconst quantities = [\n";
    for (const Quantity& q : Quantities) {
        text += "{id: " + JsonString(q.id) + ", unit: " + JsonString(q.unit) +
                ", log: " + (q.logarithmic ? "true" : "false") +
                ", atTestPower: " + (q.atTestPower ? "true" : "false") + ", limits: [";
        // The limits are built once per quantity over all designs together, which lets AddLine
        // merge equal ones.
        for (const LimitLine& l : LimitLines(designs, q.id, axis.size(), velocityLimit))
            text += "{label: " + JsonString(l.label) + ", values: " + ValuesArray(l) + "},";
        text += "]},\n";
    }
    return text + "];\n";
}

// Draws every chart; keeps them in window.torvalexCharts by quantity.
// Draws every chart, its limits as dashed grey lines; keeps them in window.torvalexCharts by
// quantity. On the maximum power and SPL charts the limit that binds is named along each curve
// where it takes over, and in the legend beside each value.
constexpr const char* ChartScript = R"js(
const significant = v => (v === null || isNaN(v)) ? "" : String(Number(v.toPrecision(4)));
const limitNames = {X: "Xmax", P: "Pe", D: "duct velocity", R: "radiator Xmax"};
// The place of a value on an axis, logarithmic or not, from the plotting area and the range.
const place = (v, [low, high], log) => log ? Math.log(v / low) / Math.log(high / low) : (v - low) / (high - low);
function nameBindingLimits(ctx, area, g, q) {
  const xRange = g.xAxisRange(), yRange = g.yAxisRange();
  ctx.save();
  ctx.font = "11px sans-serif";
  designs.forEach((d, k) => {
    ctx.fillStyle = d.colour;
    let last = "", lastX = -Infinity;
    frequencies.forEach((f, i) => {
      const v = d.curves[q.id][i], limit = d.binding[i];
      if (v === null || limit === " " || limit === last) return;
      last = limit;
      const x = area.x + area.w * place(f, xRange, true);
      const y = area.y + area.h * (1 - place(v, yRange, q.log));
      // A limit that takes over again within a few pixels is named once.
      if (x - lastX < 36) return;
      lastX = x;
      if (x >= area.x && x <= area.x + area.w && y >= area.y && y <= area.y + area.h)
        ctx.fillText(limitNames[limit], x + 2, y - 3 - 11 * k);
    });
  });
  ctx.restore();
}
window.torvalexCharts = {};
for (const q of quantities) {
  const names = designs.map(d => q.atTestPower && powersDiffer ? d.label + " at " + d.power : d.label);
  const rows = frequencies.map((f, i) =>
      [f].concat(designs.map(d => d.curves[q.id][i]), q.limits.map(l => l.values[i])));
  const series = {};
  for (const l of q.limits) series[l.label] = {strokePattern: [6, 4], strokeWidth: 1.2};
  const binds = q.id === "maxPower" || q.id === "maxSpl";
  window.torvalexCharts[q.id] = new Dygraph(document.getElementById("chart-" + q.id), rows, {
    labels: ["Frequency"].concat(names, q.limits.map(l => l.label)),
    colors: designs.map(d => d.colour).concat(q.limits.map(() => "#555555")),
    series: series,
    labelsDiv: document.getElementById("legend-" + q.id),
    legend: "always",
    labelsSeparateLines: true,
    strokeWidth: 1.6,
    ylabel: q.unit,
    xlabel: "Hz",
    underlayCallback: binds ? (ctx, area, g) => nameBindingLimits(ctx, area, g, q) : null,
    axes: {
      x: {logscale: true, valueFormatter: f => significant(f) + " Hz",
          axisLabelFormatter: f => significant(f)},
      y: {logscale: q.log, axisLabelFormatter: v => significant(v),
          valueFormatter: (v, opts, name, g, row) => {
            const k = names.indexOf(name);
            const limit = binds && k >= 0 && row !== undefined ? designs[k].binding[row] : " ";
            return significant(v) + " " + q.unit + (limit !== " " ? " (" + limitNames[limit] + " binds)" : "");
          }},
    },
  });
}
)js";

// The class names are those written by the table, check list, chart and section builders, so a
// rename must be made on both sides. The chart's fixed height matters because Dygraphs takes its
// size from the element. Printing drops the grid, and break-inside keeps a chart together with its
// legend.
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
.checks li.warn { color: #a00; } .checks li.pass { color: #164; }
.filter { border-left: 4px solid #D55E00; padding-left: 0.6em; }
table.figures td { text-align: right; font-variant-numeric: tabular-nums; }
@media print { body { margin: 0; } .charts { display: block; } .chart-block { margin-bottom: 0.5em; } }
)css";

// Designs are numbered by their place in the vector; that index chooses the swatch here and the
// colour in the charts and sections, so the three agree.
std::string Overview(const std::vector<ReportDesign>& designs) {
    std::string text =
        "<table>\n<tr><th>Design</th><th>Woofer and box</th><th>Test power</th><th>Curves up to</th></tr>\n";
    for (std::size_t i = 0; i < designs.size(); ++i) {
        const ReportDesign& d = designs[i];
        // "(Pe)" appears when the test power equals the woofer's rating exactly. A design with a
        // filter note adds that the power is taken at the filter's input, not at the woofer.
        const std::string power = ShortestNumber(d.sheet.testPower) + " W" +
                                  (d.sheet.testPower == d.Pe ? " (Pe)" : "") +
                                  (d.filterNote.empty() ? "" : " at the filter's input");
        // Without the voice coil's inductance the model ends with the graphs' grid, unless asked on.
        const std::string end =
            d.sheet.points.empty()
                ? ""
                : FixedNumber(d.sheet.points.back().frequency, 0) + " Hz" +
                      (d.Le <= 0 ? " (Le unknown)"
                       : d.R2 > 0
                           ? " (Le " + ShortestNumberIn(d.Le, 3) + " mH with R2 " + ShortestNumber(d.R2) +
                                 " Ohm parallel L2 " + ShortestNumberIn(d.L2, 3) + " mH)"
                           : " (Le " + ShortestNumberIn(d.Le, 3) + " mH)");
        // Swatch returns markup and goes in as it is; the other cells are plain text and must be
        // escaped here.
        text += "<tr><td>" + Swatch(i) + Escaped(d.label) + "</td><td>" + Escaped(d.title) +
                "</td><td class=\"n\">" + Escaped(power) + "</td><td class=\"n\">" + Escaped(end) +
                "</td></tr>\n";
    }
    return text + "</table>\n";
}

// The sound pressures are radiated into half space unless a design's room says otherwise.
std::string Charts(const std::vector<ReportDesign>& designs) {
    // One heading serves all the curves of a chart, so a single design in another room changes the
    // wording for the whole page.
    const bool halfSpace =
        std::all_of(designs.begin(), designs.end(), [](const ReportDesign& d) { return d.halfSpace; });
    const std::string space = halfSpace ? ", half space" : ", each design in its room (see its box data)";
    std::string text = "<div class=\"charts\">\n";
    // The script finds the elements by "chart-" and "legend-" followed by the id, so an entry
    // without its block here would leave Dygraphs with no element to draw in.
    for (const Quantity& q : Quantities)
        text += "<div class=\"chart-block\"><h3>" + Escaped(q.title) +
                (std::string(q.unit) == "dB" ? space : "") + " (" + Escaped(q.unit) +
                ")</h3><div class=\"chart\" id=\"chart-" + q.id +
                "\"></div><div class=\"legend\" id=\"legend-" + q.id + "\"></div></div>\n";
    return text + "</div>\n";
}

}  // namespace

// The order of the parts is what makes the page work: the charting library loads in the head, the
// chart elements come next, and the script that fills them stands last. At least one design is
// needed, since the common axis is taken from the longest.
std::string DesignReportPage(const std::vector<ReportDesign>& designs, const ReportPageInfo& info) {
    std::string labels;
    for (const ReportDesign& d : designs) labels += (labels.empty() ? "" : ", ") + d.label;
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                       Escaped("TORVALEX design report: " + labels) + "</title>\n<style>";
    // The page's own style follows the library's, so that at equal specificity its rules win.
    page += ChartingStyle;
    page += PageStyle;
    page += "</style>\n<script>";
    page += ChartingScript;
    page += "</script>\n</head>\n<body>\n<h1>TORVALEX design report</h1>\n<p>TORVALEX vers. " +
            Escaped(info.version) + ", " + Escaped(info.date) +
            ". Every power on this page is rated on the woofer's Znom and taken at the input of the design's "
            "active filter or chain where it has one (they stand before the amplifier), else at "
            "the woofer; the duct velocity limit is " +
            ShortestNumber(info.ductVelocityLimit) + " m/s peak" +
            (info.ductVelocityLimit == DefaultDuctVelocityLimit
                 ? " (the default: 5 % of the speed of sound, above which a duct is heard)"
                 : "") +
            ". A limit passed by less than 1 % counts as met. "
            "Point at a chart to read every design's value at that frequency.</p>\n";
    page += Overview(designs);
    page += "<h2>Curves</h2>\n" + Charts(designs);
    for (std::size_t i = 0; i < designs.size(); ++i)
        page += DesignSection(designs[i], i, info, designs.size());
    // The data must precede the chart script, which reads frequencies, designs and quantities as
    // constants as soon as it runs. Both stand after the chart elements because getElementById
    // finds only what has already been parsed.
    page += "<script>\n" + DataScript(designs, info.ductVelocityLimit) + ChartScript +
            "</script>\n</body>\n</html>\n";
    return page;
}

}  // namespace tvx
