#pragma once
// The design report: one self-contained HTML page for one to four stored boxes, with their
// woofer and box data, their curves overlaid on logarithmic frequency axes (the values of every
// design under the pointer, the limits drawn on their charts) and, for each, what it passes at
// its test power, a table of its figures, the build plan with the fit of its parts and the cut
// list.
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/program.h"
#include "enclosure/build_plan.h"
#include "jobs/stored_box_job.h"
#include "simulation/response_export.h"

namespace tvx {

constexpr std::size_t MaxReportDesigns = 4;

struct ReportRequest {
    std::vector<std::string> boxFiles;  // files of HFX/SPEAKERS, 1 to MaxReportDesigns
    std::string html;  // the page's file; "-": standard output; "": NAME.html of the first box here
    LimitSettings limits;  // the test power (each woofer's Pe when none) and the duct limit
    BuildAllowances allowances;
    float toHz = 0;  // the charts' last frequency; 0 = 20 kHz with the woofer's Le known, else the grid's end
    ChainOverride chain;  // in place of every design's stored chain and room
};

// Returns the exit status: 0 when the page is written, a file named on `errors` ("report: PATH").
// A box file that cannot be loaded or a woofer not in the archive: the message on `errors`,
// status 1, nothing written.
int WriteDesignReport(Program& p, const ReportRequest& request, std::ostream& out, std::ostream& errors);

// The limit that allows the least input power at a frequency.
enum class Limit { Xmax, Pe, Duct, RadiatorXmax };
const char* LimitName(Limit limit);
struct LeastLimit {
    float power = 0;  // W at the filter's input
    Limit limit = Limit::Pe;
};
LeastLimit LeastLimitAt(const ExportPoint& e, const ExportSheet& sheet);
// dB at 1 m into half space for `power` W rated on Znom at the filter's input.
float SplAtPower(const ExportPoint& e, float power, float Znom);

using ReportRows = std::vector<std::pair<std::string, std::string>>;  // name, value with unit

// A line of what a design passes, or a part that does not fit, with its numbers.
struct ReportCheck {
    bool passes = true;
    std::string text;
};

// A value the page would show that is no finite number: what it is, the design and where.
struct ValueNotFinite : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One design as the page shows it.
struct ReportDesign {
    std::string label;  // the box file's name, unique on the page
    std::string title;  // maker, woofer, push-pull, box type (a B6 design named as one)
    ReportRows woofer, box;
    ExportSheet sheet;
    BuildPlan plan;
    ModelBox type = ModelBox::None;
    float Pe = 0, Znom = 0, XmaxMm = 0;
    float Le = 0;  // H, the voice coil's inductance the curves include; 0 = unknown
    float R2 = 0, L2 = 0;  // Ohm, H: its losses, R2 parallel L2 in series with Le; 0 = unknown
    float sensitivity = 0;  // dB for 2.83 V at 1 m: the line the response falls from (graph 1's 0 dB)
    bool halfSpace = true;  // radiated into half space, without a room profile
    bool driverEstimated = false;  // the driver's volume comes from its cone, not a given figure
    float driverLitres = 0;
    std::string filterNote;  // what the page cannot show: the active filter a B6 design needs
    std::vector<ReportCheck> limitChecks;  // Xmax, Pe and the duct air at the test power
    std::vector<ReportCheck> fitChecks;  // the ducts and, for the symmetric load, the woofer's cut-out
    ReportRows figures;  // the numbers a printout keeps
    std::vector<std::string> buildNotes;  // where the chambers, cut-outs and ducts go
    std::string closing;  // the holes to cut, for this type
};

struct ReportPageInfo {
    std::string version, date;
    float ductVelocityLimit = 0;
    BuildAllowances allowances;
};

// A woofer's cut-out and frame diameter estimated from its cone, for want of the maker's drawing.
float WooferCutOutMm(float Sd);
float WooferFrameMm(float Sd);

// The checks and figures of a gathered design (its sheet, plan and type set).
std::vector<ReportCheck> LimitChecks(const ReportDesign& d, float velocityLimit);
std::vector<ReportCheck> FitChecks(const Program& p, const ReportDesign& d, float velocityLimit);
ReportRows Figures(const Program& p, const ReportDesign& d);
// The chambers, cut-outs and ducts where they are built, and the closing line of the plan.
void DescribeBuild(const Program& p, ReportDesign& d);
// The design's section of the page: data, checks, figures, build plan and cut list.
std::string DesignSection(const ReportDesign& d, std::size_t index, const ReportPageInfo& info,
                          std::size_t designs);
std::string Escaped(const std::string& text);
// `x` with `decimals` places, then its unit after a blank when there is one: "35.0 Hz".
std::string Fixed(float x, int decimals, const char* unit = "");
std::string Swatch(std::size_t index);
const char* DesignColour(std::size_t index);

// The gathering of one evaluated design of `p`.
ReportDesign ReportDesignOf(const Program& p, const std::string& label, const ReportRequest& request,
                            const ExportReach& reach);
std::string DesignReportPage(const std::vector<ReportDesign>& designs, const ReportPageInfo& info);

}  // namespace tvx
