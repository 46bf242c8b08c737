// Entry point: chooses the drive root and the printer, then runs the program in a window or,
// with --headless, from a key script with the page, grid and sound written to files.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "archive/driver_import.h"
#include "platform/backend_module.h"
#include "platform/hosts/headless_host.h"
#include "platform/hosts/window_host.h"
#include "platform/printer_destinations.h"
#include "shell/box_export.h"
#include "shell/shell.h"

namespace {

constexpr const char* Usage =
    "usage: torvalex [--drive DIR] [--printer FILE | --printer-device PATH | --print-command CMD]\n"
    "                [--date MM-DD-YYYY] [--scale N] [--mute]\n"
    "       torvalex --headless --keys FILE [--screenshot FILE] [--text FILE] [--sound-log FILE]\n"
    "                [--wav FILE] [--drive DIR] [--printer FILE] [--date MM-DD-YYYY]\n"
    "       torvalex --export BOXFILE [--frd FILE] [--zma FILE] [--csv FILE] [--drive DIR]\n"
    "                [--date MM-DD-YYYY]\n"
    "       torvalex --import FILE [--drive DIR] [--dry-run] [--date MM-DD-YYYY]\n"
    "\n"
    "  --drive DIR            the drive holding \\HFX\\Woofers, \\HFX\\SPEAKERS and PRINTOUT\n"
    "                         (default: $XDG_DATA_HOME/torvalex or ~/.local/share/torvalex)\n"
    "  --printer FILE         printer output as raw bytes appended to FILE (default: PDF\n"
    "                         documents in PRINTOUT on the drive)\n"
    "  --printer-device PATH  printer output straight to a printer device, FIFO or socket,\n"
    "                         e.g. /dev/usb/lp0\n"
    "  --print-command CMD    run CMD (words split at blanks, no shell) with each finished\n"
    "                         PDF as its last argument, e.g. --print-command \"lp -d Office\"\n"
    "  --date MM-DD-YYYY      the date the program sees (default: today)\n"
    "  --scale N              window size: the page times N (default: the largest that fits)\n"
    "  --mute                 no sound\n"
    "  --headless             no window and no sound: keys come from --keys FILE (one key a\n"
    "                         character, a line end is ENTER, {ESC} {BKSP} {TAB} {ENTER}\n"
    "                         {F1}..{F10} {UP} {DOWN} {LEFT} {RIGHT} {HOME} {END} {PGUP}\n"
    "                         {PGDN} {INS} {DEL} name the others, {{ is a {); when the keys\n"
    "                         are used up the run ends and writes what was asked:\n"
    "  --screenshot FILE      the page as PNG (also --png)\n"
    "  --text FILE            the 30 rows of the text grid, UTF-8 (also --grid)\n"
    "  --sound-log FILE       one line per cue or tone played\n"
    "  --wav FILE             the speaker's sound\n"
    "  --export BOXFILE       no window: the box file of \\HFX\\SPEAKERS with its woofer from\n"
    "                         the archive, evaluated as the graphs show it, written as\n"
    "  --frd FILE             frequency, SPL for 2.83 V at 1 m and phase\n"
    "  --zma FILE             frequency, impedance and its phase\n"
    "  --csv FILE             every column of the three graphs and the group delay\n"
    "                         (none of the three: BOX.frd, BOX.zma and BOX.csv here)\n"
    "  --import FILE          no window: append the drivers of FILE (an XML driver database\n"
    "                         or a CSV table, see README) to the woofer archive, list those\n"
    "                         skipped and why, and sum up; --dry-run: the same, nothing written\n"
    "  --help                 this text\n";

struct Options {
    std::string drive;
    tvx::PrinterChoice printer;
    std::vector<std::string> printCommand;  // run on each finished PDF
    std::string date;
    tvx::WindowOptions window;
    bool headless = false;
    std::string keysFile;
    tvx::HeadlessOutputs outputs;
    bool exporting = false;
    tvx::ExportRequest exportRequest;
    std::string importFile;
    bool dryRun = false;
};

// "MM-DD-YYYY" with a month 1..12 and a day 1..31.
bool IsDateText(const std::string& text) {
    static const std::regex form(R"((0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])-[0-9]{4})");
    return std::regex_match(text, form);
}

bool ReadScale(const std::string& text, int& scale) {
    static const std::regex form(R"([1-9][0-9]?)");
    if (!std::regex_match(text, form)) return false;
    scale = std::stoi(text);
    return true;
}

// The words of a command line given as one text, split at blanks; false when there are none.
bool SplitWords(const std::string& text, std::vector<std::string>& words) {
    std::istringstream in(text);
    words.clear();
    for (std::string word; in >> word;) words.push_back(word);
    return !words.empty();
}

std::string DefaultDrive() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return (std::filesystem::path(data) / "torvalex").string();
    const char* home = std::getenv("HOME");
    return (std::filesystem::path(home && *home ? home : ".") / ".local/share/torvalex").string();
}

// Returns false (after a message) when the command line cannot be used.
bool ParseOptions(int argc, char** argv, Options& o, bool& help) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                std::cerr << "torvalex: " << arg << " needs a value\n";
                return false;
            }
            into = argv[++i];
            return true;
        };
        bool ok = true;
        std::string scale, printCommand;
        if (arg == "--help" || arg == "-h")
            help = true;
        else if (arg == "--headless")
            o.headless = true;
        else if (arg == "--mute")
            o.window.mute = true;
        else if (arg == "--drive")
            ok = value(o.drive);
        else if (arg == "--printer")
            ok = value(o.printer.rawFile);
        else if (arg == "--printer-device")
            ok = value(o.printer.device);
        else if (arg == "--print-command") {
            ok = value(printCommand) && SplitWords(printCommand, o.printCommand);
            if (!ok) std::cerr << "torvalex: --print-command wants a command\n";
        } else if (arg == "--keys")
            ok = value(o.keysFile);
        else if (arg == "--screenshot" || arg == "--png")
            ok = value(o.outputs.pngPath);
        else if (arg == "--text" || arg == "--grid")
            ok = value(o.outputs.gridPath);
        else if (arg == "--sound-log")
            ok = value(o.outputs.soundLogPath);
        else if (arg == "--wav")
            ok = value(o.outputs.wavPath);
        else if (arg == "--export")
            ok = o.exporting = value(o.exportRequest.boxFile);
        else if (arg == "--frd")
            ok = value(o.exportRequest.frd);
        else if (arg == "--zma")
            ok = value(o.exportRequest.zma);
        else if (arg == "--csv")
            ok = value(o.exportRequest.csv);
        else if (arg == "--import")
            ok = value(o.importFile);
        else if (arg == "--dry-run")
            o.dryRun = true;
        else if (arg == "--date") {
            ok = value(o.date) && IsDateText(o.date);
            if (!ok) std::cerr << "torvalex: --date wants MM-DD-YYYY\n";
        } else if (arg == "--scale") {
            ok = value(scale) && ReadScale(scale, o.window.scale);
            if (!ok) std::cerr << "torvalex: --scale wants a whole number from 1 to 99\n";
        } else {
            std::cerr << "torvalex: unknown option " << arg << "\n";
            ok = false;
        }
        if (!ok) return false;
    }
    if (!o.printer.rawFile.empty() && !o.printer.device.empty()) {
        std::cerr << "torvalex: choose either --printer or --printer-device\n";
        return false;
    }
    if (!o.exporting && !(o.exportRequest.frd + o.exportRequest.zma + o.exportRequest.csv).empty()) {
        std::cerr << "torvalex: --frd, --zma and --csv go with --export BOXFILE\n";
        return false;
    }
    if (!o.printCommand.empty() && (!o.printer.rawFile.empty() || !o.printer.device.empty())) {
        std::cerr
            << "torvalex: --print-command prints the PDF printouts: it cannot go with --printer or --printer-device\n";
        return false;
    }
    if (!o.printer.device.empty() && !tvx::CanBePrinterDevice(o.printer.device)) {
        std::cerr
            << "torvalex: " << o.printer.device
            << " is not a printer device, FIFO or socket; to write the printer's bytes to a file use --printer FILE\n";
        return false;
    }
    if (!o.printer.rawFile.empty() && !tvx::CanBePrinterFile(o.printer.rawFile)) {
        std::cerr << "torvalex: " << o.printer.rawFile
                  << " is a FIFO or socket; to send the printer's bytes to it use --printer-device "
                  << o.printer.rawFile << "\n";
        return false;
    }
    if (o.headless && o.keysFile.empty()) {
        std::cerr << "torvalex: --headless needs --keys FILE\n";
        return false;
    }
    if (o.dryRun && o.importFile.empty()) {
        std::cerr << "torvalex: --dry-run goes with --import FILE\n";
        return false;
    }
    if (!o.importFile.empty() && o.headless) {
        std::cerr << "torvalex: --import runs without a window; --headless does not go with it\n";
        return false;
    }
    if (o.drive.empty()) o.drive = DefaultDrive();
    return true;
}

// The drive root the program works under.
void PrepareDrive(tvx::FileSystem& files, const std::string& drive) {
    std::filesystem::create_directories(drive);
    files.driveRoot = std::filesystem::absolute(drive);
    // The HFX tree is left to the program: its first start fills it with example woofers.
}

int RunHeadless(tvx::Program& p, const Options& o) {
    std::ifstream in(o.keysFile, std::ios::binary);
    if (!in) {
        std::cerr << "torvalex: cannot read " << o.keysFile << "\n";
        return 1;
    }
    std::ostringstream script;
    script << in.rdbuf();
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

}  // namespace

int main(int argc, char** argv) {
    Options options;
    bool help = false;
    if (!ParseOptions(argc, argv, options, help)) {
        std::cerr << Usage;
        return 2;
    }
    if (help) {
        std::cout << Usage;
        return 0;
    }
    try {
        auto p = std::make_unique<tvx::Program>();
        PrepareDrive(p->con.files, options.drive);
        p->con.fixedDate = options.date;
        if (options.exporting)
            return tvx::ExportBox(*p, tvx::WithDefaultOutputs(options.exportRequest), std::cerr);
        if (!options.importFile.empty())
            return tvx::ImportDrivers(*p, options.importFile, options.dryRun, std::cout, std::cerr);
        tvx::ConnectPrinter(p->con, options.printer, options.printCommand);
        return options.headless ? RunHeadless(*p, options) : RunWindow(*p, options.window);
    } catch (const std::exception& e) {
        std::cerr << "torvalex: " << e.what() << "\n";
        return 1;
    }
}
