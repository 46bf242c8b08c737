// Entry point: chooses the drive root and the printer, then runs the program in a window or,
// with --headless, from a key script with the page, grid and sound written to files.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "archive/driver_import.h"
#include "archive/driver_listing.h"
#include "cli/command_line.h"
#include "jobs/box_export.h"
#include "jobs/woofer_fit.h"
#include "platform/errors/error_text.h"
#include "platform/errors/numbered_error.h"
#include "platform/errors/shown_text.h"
#include "platform/files/file_writer.h"
#include "platform/hosts/headless_host.h"
#include "platform/hosts/window_host.h"
#include "platform/modules/backend_module.h"
#include "platform/printer/printer_destinations.h"
#include "shell/shell.h"

namespace {

// The drive root the program works under, made unless the job only reads it (the export);
// false after a message when it cannot be made.
bool PrepareDrive(tvx::FileSystem& files, const std::string& drive, bool make) {
    std::error_code ec;
    if (make) std::filesystem::create_directories(drive, ec);
    if (ec) {
        std::cerr << "torvalex: " << drive << ": cannot make the drive folder (" << ec.message()
                  << "); check --drive DIR\n";
        return false;
    }
    files.driveRoot = std::filesystem::absolute(drive);
    // The HFX tree is left to the program: its first start fills it with example woofers.
    return true;
}

int RunHeadless(tvx::Program& p, const tvx::CommandLine& o) {
    std::ifstream in(o.keysFile, std::ios::binary);
    if (!in) {
        std::cerr << "torvalex: " << o.keysFile << ": cannot read the key file; check --keys FILE\n";
        return 1;
    }
    std::ostringstream script;
    script << in.rdbuf();
    p.con.visualBell = o.window.visualBell;
    tvx::RunHeadless(p.con, script.str(), o.outputs, [&] { tvx::StartProgram(p); });
    return 0;
}

// The window host is loaded only now, so that a headless run never maps SDL; a missing module
// ends the run with a message naming it.
int RunWindow(tvx::Program& p, const tvx::WindowOptions& options) {
    const auto runInWindow = reinterpret_cast<tvx::WindowEntry>(
        tvx::LoadBackendEntry(tvx::WindowModuleFile, tvx::WindowEntrySymbol));
    runInWindow(p.con, options, [&] { tvx::StartProgram(p); });
    return 0;
}

// Whether the job writes to standard output: the import's report, the listing, the fit's
// report, the page of the report and any output named "-".
bool WritesToStandardOutput(const tvx::CommandLine& o) {
    const tvx::ExportRequest& e = o.exportRequest;
    if (o.exporting) return e.frd == "-" || e.zma == "-" || e.csv == "-";
    return (o.reporting && (o.report.html.empty() || o.report.html == "-")) || !o.importFile.empty() ||
           o.listing || o.fitting || o.exportDriversFile == "-";
}

}  // namespace

int main(int argc, char** argv) {
    const tvx::EscapedStandardError escaped;  // no name in a message can steer the terminal
    tvx::CommandLine options;
    if (const auto status = tvx::ParseCommandLine(argc, argv, options, std::cout, std::cerr)) return *status;
    if (WritesToStandardOutput(options) && tvx::StandardOutputClosed()) {
        std::cerr << "torvalex: standard output is closed; nothing done (name a file for the output, or run the "
                     "job with its standard output open)\n";
        return 1;
    }
    try {
        auto p = std::make_unique<tvx::Program>();
        const bool onlyReads = options.exporting || (options.fitting && !options.fit.store);
        if (!PrepareDrive(p->con.files, options.drive, !onlyReads)) return 1;
        p->con.fixedDate = options.date;
        p->state.ductVelocityLimit = options.ductVelocityLimit;
        if (options.exporting)
            return tvx::ExportBox(*p, tvx::WithDefaultOutputs(options.exportRequest), std::cerr);
        if (options.reporting) return tvx::WriteDesignReport(*p, options.report, std::cout, std::cerr);
        if (!options.importFile.empty())
            return tvx::ImportDrivers(*p, options.importFile, options.dryRun, std::cout, std::cerr);
        if (options.listing)
            return tvx::ListCommand(*p, options.listFilter, options.listCsv, std::cout, std::cerr);
        if (options.fitting) return tvx::FitWoofer(*p, options.fit, std::cout, std::cerr);
        if (!options.exportDriversFile.empty())
            return tvx::ExportDriversCommand(*p, options.exportDriversFile, std::cout, std::cerr);
        tvx::ConnectPrinter(p->con, options.printer, options.printCommand,
                            options.paper.empty() ? tvx::Paper::System : tvx::PaperNamed(options.paper));
        return options.headless ? RunHeadless(*p, options) : RunWindow(*p, options.window);
    } catch (const tvx::NumberedError& e) {
        std::cerr << "torvalex: " << tvx::ErrorInEnglish(e.number) << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "torvalex: " << e.what() << "\n";
        return 1;
    }
}
