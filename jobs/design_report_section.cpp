// One design's section of the report: its data, what it passes at its test power, the table of
// its figures, the build plan with the fit of its parts, and the cut list.
#include "jobs/design_report.h"
#include "platform/numbers/number_text.h"

namespace tvx {

namespace {

// Colours told apart also by colour-blind readers (Okabe and Ito), one per design.
constexpr const char* DesignColours[MaxReportDesigns] = {"#0072B2", "#D55E00", "#009E73", "#CC79A7"};

// Whole millimetres without the unit, so that callers can join several into one measure before
// adding it. This rounds the text alone; the plan keeps its fractions.
std::string Mm(float x) {
    return FixedNumber(x, 0);
}

std::string Litres(float x) {
    return Fixed(x, 2, "l");
}

// The class is tested by its first character, so "" means no class and a null pointer is not
// allowed. It goes into the tag unescaped and must be a plain literal; names and values are
// escaped.
std::string Table(const ReportRows& rows, const char* htmlClass = "") {
    std::string text = *htmlClass ? "<table class=\"" + std::string(htmlClass) + "\">\n" : "<table>\n";
    for (const auto& [name, value] : rows)
        text += "<tr><th>" + Escaped(name) + "</th><td>" + Escaped(value) + "</td></tr>\n";
    return text + "</table>\n";
}

// The classes "pass" and "warn" are coloured by the page's style. The word "Warning" is written
// out as well, so a failed check can still be told apart in a black and white print.
std::string CheckList(const std::vector<ReportCheck>& checks) {
    std::string text = "<ul class=\"checks\">\n";
    for (const ReportCheck& c : checks)
        text += std::string("<li class=\"") + (c.passes ? "pass" : "warn") + "\">" +
                (c.passes ? "" : "<strong>Warning:</strong> ") + Escaped(c.text) + "</li>\n";
    return text + "</ul>\n";
}

// Height : width : depth with the width as 1.
std::string Proportions(float height, float width, float depth) {
    // An inside of 809 by 500 by 309 mm gives "1.618 : 1 : 0.618". The width is the divisor and
    // must not be 0.
    return FixedNumber(height / width, 3) + " : 1 : " + FixedNumber(depth / width, 3);
}

// The number of designs affects the wording alone: with more than one, a volume given by hand is
// said to apply to all of them.
std::string AllowancesText(const ReportDesign& d, const ReportPageInfo& info, std::size_t designs) {
    // By the formula printed below, a cone of 0.02 m² gives 0.3 × 0.00283 m³, or about 0.85 l.
    std::string driver;
    if (d.driverEstimated)
        driver =
            "the driver " + Litres(d.driverLitres) +
            ", estimated from its cone as 0.3·Sd^1.5 (set the data sheet's figure with --driver-volume LITRES)";
    else
        driver = "the driver " + Litres(d.driverLitres) + " as given with --driver-volume" +
                 (designs > 1 ? ", one figure for every design on this page whatever its woofer" : "");
    return "<p>Allowances: the ducts' own volume, of their outer diameter with a " +
           ShortestNumber(info.allowances.ductWallMm) +
           " mm wall (--duct-wall MM, default 3) over their length; " + driver + "; bracing and damping " +
           ShortestNumber(info.allowances.bracingPercent) +
           " % of the net volume (--bracing PERCENT, default 5).</p>\n";
}

// More than one chamber means that there is a divider, and the sentences about it depend on that
// count. Names and notes are escaped here, while the formatted numbers go in directly.
std::string BuildPlanSection(const ReportDesign& d, const ReportPageInfo& info, std::size_t designs) {
    const BuildPlan& plan = d.plan;
    std::string text = "<h3>Build plan</h3>\n<p>Outer dimensions for " + Mm(plan.panelMm) +
                       " mm panels: <strong>" + Mm(plan.outerHeightMm) + " × " + Mm(plan.outerWidthMm) +
                       " × " + Mm(plan.outerDepthMm) + " mm</strong> (height × width × depth, " +
                       Proportions(plan.outerHeightMm, plan.outerWidthMm, plan.outerDepthMm) + "); inside " +
                       Mm(plan.innerHeightMm) + " × " + Mm(plan.innerWidthMm) + " × " +
                       Mm(plan.innerDepthMm) + " mm (" +
                       Proportions(plan.innerHeightMm, plan.innerWidthMm, plan.innerDepthMm) +
                       "). The gross volume is shaped inside in the golden proportions 1.618 : 1 : 0.618" +
                       (plan.chambers.size() > 1 ? ", the divider added to its height" : "") + ".</p>\n";
    // DescribeBuild fills these notes for the symmetric box; for the other types the loop adds
    // nothing.
    for (const std::string& note : d.buildNotes) text += "<p>" + Escaped(note) + "</p>\n";
    text +=
        "<table>\n<tr><th>Chamber</th><th>Net</th><th>Ducts</th><th>Driver</th><th>Bracing</th><th>Gross</th>"
        "<th>Inner height</th></tr>\n";
    for (const Chamber& c : plan.chambers)
        text += "<tr><td>" + Escaped(c.name) + "</td><td class=\"n\">" + Litres(c.netLitres) +
                "</td><td class=\"n\">" + Litres(c.ductLitres) + "</td><td class=\"n\">" +
                Litres(c.driverLitres) + "</td><td class=\"n\">" + Litres(c.bracingLitres) +
                "</td><td class=\"n\"><strong>" + Litres(c.grossLitres) + "</strong></td><td class=\"n\">" +
                Mm(c.innerHeightMm) + " mm</td></tr>\n";
    text += "</table>\n" + AllowancesText(d, info, designs);
    // The heading goes with the list, so a design without fit checks shows neither.
    if (!d.fitChecks.empty()) text += "<h3>Fit of the parts</h3>\n" + CheckList(d.fitChecks);
    text +=
        "<h3>Cut list</h3>\n<table>\n<tr><th>Panel</th><th>Count</th><th>Length</th><th>Width</th>"
        "<th>Thickness</th></tr>\n";
    // One thickness serves the whole list, because the plan holds a single panel thickness.
    for (const Panel& panel : plan.panels)
        text += "<tr><td>" + Escaped(panel.name) + "</td><td class=\"n\">" + std::to_string(panel.count) +
                "</td><td class=\"n\">" + Mm(panel.lengthMm) + " mm</td><td class=\"n\">" +
                Mm(panel.widthMm) + " mm</td><td class=\"n\">" + Mm(plan.panelMm) + " mm</td></tr>\n";
    text +=
        "</table>\n<p>The sides run the full height; top and bottom fit between the sides, front and back "
        "between those" +
        std::string(plan.chambers.size() > 1 ? "; the divider parts the chambers and carries the woofer"
                                             : "") +
        ". " + Escaped(d.closing) + "</p>\n";
    // The loop prints nothing when the plan lists no cut-outs. The woofer's own hole is described
    // in the closing text instead, and the wording here is for radiators.
    for (const CutOut& hole : plan.cutOuts)
        text += "<p>Cut-outs: " + std::to_string(hole.count) + " × " + Escaped(hole.name) + ", about " +
                Mm(hole.diameterMm) +
                " mm across (a circle of its Sd); take the hole and the screw circle from its maker's drawing "
                "and give each radiator a panel of its own or room beside the woofer.</p>\n";
    return text;
}

}  // namespace

// The space is added only in front of a unit: 0.383 with 3 decimals gives "0.383", and 6.2 with 2
// decimals and "mm" gives "6.20 mm". The unit may be empty but not null.
std::string Fixed(float x, int decimals, const char* unit) {
    return FixedNumber(x, decimals) + (*unit ? " " : "") + unit;
}

// Each character is replaced once in a single pass, so the ampersands of new entities are not
// escaped again. Calling it twice on one text would show the entities to the reader. The single
// quote is left alone, so attributes holding such text need double quotes.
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

// Returns finished markup, which must not go through Escaped. The index is not checked here and
// must be below MaxReportDesigns.
std::string Swatch(std::size_t index) {
    return "<span class=\"swatch\" style=\"background:" + std::string(DesignColours[index]) + "\"></span>";
}

// Gives the script the same colour as Swatch for the same index, under the same bound.
const char* DesignColour(std::size_t index) {
    return DesignColours[index];
}

// The index is the design's place on the page and selects its colour; the count of designs is
// passed on for the wording of the allowances.
std::string DesignSection(const ReportDesign& d, std::size_t index, const ReportPageInfo& info,
                          std::size_t designs) {
    std::string text = "<section class=\"design\">\n<h2>" + Swatch(index) + Escaped(d.label) + ": " +
                       Escaped(d.title) + "</h2>\n";
    if (!d.filterNote.empty())
        text += "<p class=\"filter\"><strong>" + Escaped(d.filterNote) + "</strong></p>\n";
    text += "<h3>At its test power</h3>\n" + CheckList(d.limitChecks);
    // The class "figures" right-aligns the values through the page's style; the woofer and box
    // tables below keep the default alignment.
    text += "<h3>Figures</h3>\n" + Table(d.figures, "figures");
    text += "<h3>Woofer</h3>\n" + Table(d.woofer) + "<h3>Box</h3>\n" + Table(d.box);
    return text + BuildPlanSection(d, info, designs) + "</section>\n";
}

}  // namespace tvx
