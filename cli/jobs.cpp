// The table of jobs and what runs each.
#include "cli/jobs.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "archive/driver_import.h"
#include "archive/driver_listing.h"
#include "archive/program_files.h"
#include "cli/command_line.h"
#include "jobs/box_export.h"
#include "jobs/design_report.h"
#include "jobs/woofer_fit.h"
#include "platform/hosts/headless_host.h"
#include "platform/hosts/window_host.h"
#include "platform/modules/backend_module.h"
#include "platform/printer/printer_destinations.h"
#include "shell/shell.h"

namespace tvx {

namespace {

// The window needs a display; a run without one ends at once.
std::string DisplayToOpen(const CommandLine&) {
    // An empty string means the window can be opened; any other text is the reason it cannot.
    if (!WindowVideoDrivers().empty()) return "";
    return std::string(
               "there is no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set)") +
           NoDisplayAdvice;
}

// The printer the window and the headless run print on.
void ConnectPrinterOf(Program& p, const CommandLine& c) {
    // No --paper leaves the choice to the system; only a name that was given is looked up.
    ConnectPrinter(p.con, c.printer, c.printCommand, c.paper.empty() ? Paper::System : PaperNamed(c.paper));
}

// The printer's file and the headless run's files never land on the drive's own data: true
// after a message naming the first that would.
bool OutputOnOwnData(Program& p, const CommandLine& c, std::ostream& err) {
    // A new option that makes the window or the headless run write a file needs its path here, or
    // it is not checked against the drive's data.
    const std::string* files[] = {&c.printer.rawFile, &c.outputs.pngPath, &c.outputs.gridPath,
                                  &c.outputs.soundLogPath, &c.outputs.wavPath};
    for (const std::string* file : files) {
        if (file->empty()) continue;
        // The answer is the reason the path is refused, worded to follow the file's name in the
        // message; empty means the path may be used.
        if (const std::string why = ProgramFileNamed(p, *file); !why.empty()) {
            err << "torvalex: " << *file << " " << why << "; nothing done (give the name of another file)\n";
            return true;
        }
    }
    return false;
}

// The window is loaded only now, so that a run without one never maps SDL; a missing module
// ends the run with a message naming it.
int RunWindow(Program& p, const CommandLine& c, std::ostream&, std::ostream& err) {
    // This comes before the printer is connected and the program started, so that a refused run
    // has really done nothing.
    if (OutputOnOwnData(p, c, err)) return 1;
    ConnectPrinterOf(p, c);
    // The cast is not checked by the compiler: the function the module exports under this symbol
    // must have exactly the WindowEntry signature.
    const auto runInWindow =
        reinterpret_cast<WindowEntry>(LoadBackendEntry(WindowModuleFile, WindowEntrySymbol));
    // The start of the program is handed over as a callback, so the window's side decides when it
    // runs.
    runInWindow(p.con, c.window, [&] { StartProgram(p); });
    return 0;
}

// Opens the file only to see whether that works and reads nothing; an empty answer means it can be
// read.
std::string KeyFileToRead(const CommandLine& c) {
    if (std::ifstream(c.keysFile, std::ios::binary)) return "";
    return c.keysFile + ": cannot read the key file; check --keys FILE";
}

int RunHeadless(Program& p, const CommandLine& c, std::ostream&, std::ostream& err) {
    if (OutputOnOwnData(p, c, err)) return 1;
    // The file is opened again for the run itself, as it may have gone since an earlier check; the
    // message is then the same one.
    std::ifstream in(c.keysFile, std::ios::binary);
    if (!in) {
        err << "torvalex: " << KeyFileToRead(c) << "\n";
        return 1;
    }
    // The whole script is read in before the start, byte for byte because of the binary mode. An
    // empty key file gives an empty script, not an error.
    std::ostringstream script;
    script << in.rdbuf();
    ConnectPrinterOf(p, c);
    // There is no window to take the window options here, so the one that also counts without a
    // window is set on the console directly.
    p.con.visualBell = c.window.visualBell;
    // Not a recursion: the argument types select the headless host's function of the same name.
    RunHeadless(p.con, script.str(), c.outputs, [&] { StartProgram(p); });
    return 0;
}

// This and the jobs below share one signature so that the table can hold them; each picks its part
// of the command line and returns the job's own exit status.
int Import(Program& p, const CommandLine& c, std::ostream& out, std::ostream& err) {
    return ImportDrivers(p, c.importFile, c.dryRun, out, err);
}

int Export(Program& p, const CommandLine& c, std::ostream&, std::ostream& err) {
    // The command line is const, so the defaults go into the request passed on and c stays as
    // parsed.
    return ExportBox(p, WithDefaultOutputs(c.exportRequest), err);
}

int Report(Program& p, const CommandLine& c, std::ostream& out, std::ostream& err) {
    return WriteDesignReport(p, c.report, out, err);
}

int List(Program& p, const CommandLine& c, std::ostream& out, std::ostream& err) {
    return ListCommand(p, c.listFilter, c.listCsv, out, err);
}

int ExportDrivers(Program& p, const CommandLine& c, std::ostream& out, std::ostream& err) {
    return ExportDriversCommand(p, c.exportDriversFile, out, err);
}

int Fit(Program& p, const CommandLine& c, std::ostream& out, std::ostream& err) {
    return FitWoofer(p, c.fit, out, err);
}

// Names are written with their dashes, because JobTakes compares whole strings. The rows only
// refer to these arrays, which therefore live as long as the table.
constexpr std::string_view ScreenOptions[] = {"--scale",          "--mute",  "--visual-bell",  "--printer",
                                              "--printer-device", "--paper", "--print-command"};
// Repeats the window's options and adds its own; an option meant for both runs must be put in both
// lists.
constexpr std::string_view HeadlessOptions[] = {"--scale",          "--mute",  "--visual-bell",   "--printer",
                                                "--printer-device", "--paper", "--print-command", "--keys",
                                                "--screenshot",     "--text",  "--sound-log",     "--wav"};
// The options of the job that name a file to write. They stand in its full list too, since
// JobTakes looks only there.
constexpr std::string_view HeadlessOutputs[] = {"--screenshot", "--text", "--sound-log", "--wav"};
constexpr std::string_view ImportOptions[] = {"--dry-run"};
constexpr std::string_view ExportOptions[] = {"--frd",   "--zma",     "--csv",      "--to",
                                              "--power", "--voltage", "--highpass", "--linkwitz",
                                              "--eq",    "--gain",    "--space",    "--room"};
constexpr std::string_view ExportOutputs[] = {"--frd", "--zma", "--csv"};
constexpr std::string_view ReportOptions[] = {
    "--html",    "--power",    "--voltage",  "--to", "--panel", "--driver-volume", "--duct-wall",
    "--bracing", "--highpass", "--linkwitz", "--eq", "--gain",  "--space",         "--room"};
constexpr std::string_view ReportOutputs[] = {"--html"};
// An option name may belong to several jobs: --csv is also in the export's list, and --maker,
// --name, --sd and --diameter are also in the fit's.
constexpr std::string_view ListOptions[] = {"--maker", "--name", "--fs", "--sd", "--diameter", "--csv"};
constexpr std::string_view ListOutputs[] = {"--csv"};
// Here the verb itself names the file to write, so the job has an output but an empty list of
// options.
constexpr std::string_view ExportDriversOutputs[] = {"--export-drivers"};
constexpr std::string_view FitOptions[] = {"--added-mass", "--added-volume", "--sd",  "--diameter",
                                           "--znom",       "--xmax",         "--pe",  "--wdr",
                                           "--store",      "--maker",        "--name"};
constexpr std::string_view FitOutputs[] = {"--wdr"};

// A new job is a row here and its verb declared in the command line; a new option of a job
// is declared there and named in the rows of the jobs it goes with.
constexpr Job JobTable[] = {
    {"", DriveUse::Writes, "", true, ScreenOptions, {}, DisplayToOpen, RunWindow},
    {"--headless", DriveUse::Writes, "", true, HeadlessOptions, HeadlessOutputs, KeyFileToRead, RunHeadless},
    {"--import", DriveUse::Writes, "", false, ImportOptions, {}, nullptr, Import},
    {"--export", DriveUse::ReadOnly, "", false, ExportOptions, ExportOutputs, nullptr, Export},
    {"--report", DriveUse::ReadOnly, "", false, ReportOptions, ReportOutputs, nullptr, Report},
    {"--list", DriveUse::ReadOnly, "", false, ListOptions, ListOutputs, nullptr, List},
    {"--export-drivers", DriveUse::ReadOnly, "", false, {}, ExportDriversOutputs, nullptr, ExportDrivers},
    {"--fit", DriveUse::None, "--store", false, FitOptions, FitOutputs, nullptr, Fit},
};

}  // namespace

std::span<const Job> Jobs() {
    // The span refers to the constant table, so it stays valid for the whole run.
    return JobTable;
}

const Job& WindowJob() {
    // The window's row must stay first: it is found by position, and a CommandLine starts out with
    // it as its job.
    return JobTable[0];
}

bool JobTakes(const Job& job, std::string_view option) {
    // The verb itself does not count: asking the --headless row for --keys gives true, for
    // --headless false. A job with an empty list takes nothing.
    return std::find(job.options.begin(), job.options.end(), option) != job.options.end();
}

}  // namespace tvx
