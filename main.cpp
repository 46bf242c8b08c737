// Entry point: chooses the drive root and the printer, then runs the program in a window or,
// with --headless, from a key script with the page, grid and sound written to files.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/hosts/headless_host.h"
#include "platform/hosts/window_host.h"
#include "platform/printer_destinations.h"
#include "shell/shell.h"

namespace {

constexpr const char* Usage =
    "usage: torvalex [--drive DIR] [--printer FILE | --printer-device PATH]\n"
    "                [--headless --keys FILE [--png FILE] [--grid FILE] [--wav FILE]]\n"
    "\n"
    "  --drive DIR            the drive holding \\HFX\\Woofers, \\HFX\\SPEAKERS and PRINTOUT\n"
    "                         (default: $XDG_DATA_HOME/torvalex or ~/.local/share/torvalex)\n"
    "  --printer FILE         printer output as raw bytes into FILE (default: PDF documents\n"
    "                         in PRINTOUT on the drive)\n"
    "  --printer-device PATH  printer output straight to a printer device, e.g. /dev/usb/lp0\n"
    "  --headless             no window: keys from --keys; at the end the page is written to\n"
    "                         --png, the text grid to --grid and the sound to --wav\n"
    "  --help                 this text\n";

struct Options {
    std::string drive;
    tvx::PrinterChoice printer;
    bool headless = false;
    std::string keysFile;
    tvx::HeadlessOutputs outputs;
};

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
        if (arg == "--help" || arg == "-h") help = true;
        else if (arg == "--headless") o.headless = true;
        else if (arg == "--drive") ok = value(o.drive);
        else if (arg == "--printer") ok = value(o.printer.rawFile);
        else if (arg == "--printer-device") ok = value(o.printer.device);
        else if (arg == "--keys") ok = value(o.keysFile);
        else if (arg == "--png") ok = value(o.outputs.pngPath);
        else if (arg == "--grid") ok = value(o.outputs.gridPath);
        else if (arg == "--wav") ok = value(o.outputs.wavPath);
        else {
            std::cerr << "torvalex: unknown option " << arg << "\n";
            ok = false;
        }
        if (!ok) return false;
    }
    if (!o.printer.rawFile.empty() && !o.printer.device.empty()) {
        std::cerr << "torvalex: choose either --printer or --printer-device\n";
        return false;
    }
    if (o.headless && o.keysFile.empty()) {
        std::cerr << "torvalex: --headless needs --keys FILE\n";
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
    tvx::RunHeadless(p, script.str(), o.outputs, tvx::StartProgram);
    return 0;
}

int RunWindow(tvx::Program& p) {
    tvx::WindowHost window;
    window.attach(p.con);
    try {
        tvx::StartProgram(p);
    } catch (const tvx::WindowClosed&) {
    }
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
        tvx::ConnectPrinter(p->con, options.printer);
        return options.headless ? RunHeadless(*p, options) : RunWindow(*p);
    } catch (const std::exception& e) {
        std::cerr << "torvalex: " << e.what() << "\n";
        return 1;
    }
}
