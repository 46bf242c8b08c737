#pragma once
// The design report: one self-contained HTML page for one to four stored boxes, with their
// woofer and box data, their curves overlaid on logarithmic frequency axes (the values of every
// design under the pointer) and, for each, the build plan and the cut list.
#include <ostream>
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
    std::string html;  // the page's file; "" or "-": standard output
    LimitSettings limits;  // the test power (each woofer's Pe when none) and the duct limit
    BuildAllowances allowances;
    float toHz = 0;  // the charts' last frequency; 0 = 20 kHz with the woofer's Le known, else the grid's end
    ChainOverride chain;  // in place of every design's stored chain and room
};

// Returns the exit status: 0 when the page is written. A box file that cannot be loaded or a
// woofer not in the archive: the message on `errors`, status 1, nothing written.
int WriteDesignReport(Program& p, const ReportRequest& request, std::ostream& out, std::ostream& errors);

// One design as the page shows it.
struct ReportDesign {
    std::string label;  // the box file's name, unique on the page
    std::string title;  // maker, woofer, push-pull, box type
    std::vector<std::pair<std::string, std::string>> woofer, box;  // name, value with unit
    ExportSheet sheet;
    BuildPlan plan;
    float Pe = 0, Znom = 0;
    bool driverEstimated = false;  // the driver's volume comes from its cone, not a given figure
};

struct ReportPageInfo {
    std::string version, date;
    float ductVelocityLimit = 0;
    BuildAllowances allowances;
};

// The gathering of one evaluated design of `p`.
ReportDesign ReportDesignOf(const Program& p, const std::string& label, const ReportRequest& request,
                            const ExportReach& reach);
std::string DesignReportPage(const std::vector<ReportDesign>& designs, const ReportPageInfo& info);

}  // namespace tvx
