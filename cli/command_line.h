#pragma once
// The command line of the program: every option is declared once, with its help text, and the
// parsing, the help and the messages about a wrong command line all come from those declarations.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "archive/driver_listing.h"
#include "cli/jobs.h"
#include "jobs/box_export.h"
#include "jobs/design_report.h"
#include "jobs/woofer_fit.h"
#include "platform/hosts/headless_host.h"
#include "platform/hosts/window_host.h"
#include "platform/printer/printer_destinations.h"

namespace tvx {

// What the command line asks for.
struct CommandLine {
    const Job* job = &WindowJob();
    DriveUse driveUse = DriveUse::Writes;  // the job's, as its options make it
    std::string drive;  // the default drive when none is given
    std::string date;  // "" = today
    PrinterChoice printer;
    std::vector<std::string> printCommand;  // run on each finished PDF
    std::string paper;  // "a4" or "letter"; "" = the system's
    WindowOptions window;
    bool headless = false;
    std::string keysFile;
    HeadlessOutputs outputs;
    ExportRequest exportRequest;
    std::string importFile;
    bool dryRun = false;
    bool listing = false;
    DriverFilter listFilter;
    std::string listCsv;  // "" = the aligned table on standard output
    std::string exportDriversFile;
    float ductVelocityLimit = DefaultDuctVelocityLimit;  // m/s peak, for every run
    ReportRequest report;
    FitRequest fit;
};

// Reads argv into `into`. Returns the exit status when the program must end at once: 0 after
// the help or the version on `out`, 2 after one line on `err` naming what is wrong and
// pointing at --help.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, CommandLine& into, std::ostream& out,
                                    std::ostream& err);

}  // namespace tvx
