#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>

#include "cli/chain_declarations.h"
#include "cli/fit_options.h"
#include "cli/option_values.h"
#include "core/program_state.h"
#include "platform/files/files.h"
#include "platform/numbers/number_text.h"

namespace tvx {

namespace {

// The groups of the help. The window, headless and printer options belong to the program's
// screens, which a job without a window never shows: such a job refuses all of them.
constexpr const char* GeneralGroup = "General";
constexpr const char* WindowGroup = "Window";
constexpr const char* PrinterGroup = "Printer";
constexpr const char* HeadlessGroup = "Headless run";
constexpr const char* VerbGroup = "Jobs without a window";

// The first lines of the help; the jobs without a window are named from the table.
std::string Description() {
    std::vector<std::string_view> verbs;
    for (const Job& job : Jobs())
        if (!job.window) verbs.push_back(job.verb);
    std::string sentence = "Without a job it opens its window;";
    for (std::size_t i = 0; i < verbs.size(); ++i)
        sentence += std::string(i == 0 ? " " : i + 1 == verbs.size() ? " and " : ", ") + std::string(verbs[i]);
    sentence += " do their job without one.";
    std::string text = "torvalex: a keyboard-driven design aid for the bass box of a loudspeaker.\n", line;
    std::istringstream words(sentence);
    for (std::string word; words >> word;) {
        if (!line.empty() && line.size() + 1 + word.size() > 80) text += line + "\n", line.clear();
        line += (line.empty() ? "" : " ") + word;
    }
    return text + line + "\n";
}

// The program, the version its screens show and the package's.
std::string VersionText() {
    return std::string("torvalex ") + TVX_PACKAGE_VERSION + " (TORVALEX vers. " + ScreenVersion + ")";
}

constexpr const char* Examples =
    "Examples:\n"
    "  torvalex --drive ~/speakers --print-command \"lp -d Office\"\n"
    "  torvalex --headless --keys road.keys --screenshot page.png --text page.txt\n"
    "  torvalex --export ROAD.BX --frd ~/crossover/road.frd --zma ~/crossover/road.zma\n"
    "  torvalex --import /usr/share/qspeakers/qspeakers_db.xml --dry-run\n"
    "  torvalex --import ~/winisd/drivers --dry-run\n"
    "  torvalex --list --maker seas --fs 20-40\n"
    "  torvalex --report ROAD.BX SMALL.BX --html ~/speakers/compare.html --power 50\n"
    "  torvalex --fit free.zma --added-mass 20 mass.zma --diameter 17 --wdr w300.wdr\n"
    "\nIn a key file each character is one key and a line end is ENTER; {ESC} {BKSP} {TAB}\n"
    "{ENTER} {F1}..{F10} {UP} {DOWN} {LEFT} {RIGHT} {HOME} {END} {PGUP} {PGDN} {INS} {DEL}\n"
    "name the other keys and {{ is a {. The drive is $XDG_DATA_HOME/torvalex, or\n"
    "~/.local/share/torvalex, unless --drive names another. Exit status: 0 done, 1 the job\n"
    "failed, 2 a wrong command line. More in man torvalex.\n";

// The help names each option with its value; how options combine is told by the help texts
// and by the messages about a wrong command line. One blank line parts the groups.
struct HelpLayout : CLI::Formatter {
    std::string make_option_opts(const CLI::Option* option) const override {
        return option->get_items_expected_min() == 0 ? "" : " " + option->get_type_name();
    }
    std::string make_usage(const CLI::App* app, std::string name) const override {
        return CLI::Formatter::make_usage(app, name) + "\n";
    }
    std::string make_group(std::string group, bool positional,
                           std::vector<const CLI::Option*> options) const override {
        std::string text = group + ":\n";
        for (const CLI::Option* option : options) text += make_option(option, positional);
        return text;
    }
};

// The declarations and what they read before it is put into the command line's own form.
struct Declarations {
    CLI::App app{Description(), "torvalex"};
    std::vector<CLI::Option*> noWindowVerbs;
    std::string scale;
    std::string printCommand;
    std::string power, voltage, velocityLimit, panel, driverVolume, bracing, ductWall;
    std::string fsRange, toHz;
    FitOptions fit;
    ChainOptions chain;
    CLI::Option* headless = nullptr;
    CLI::Option* listVerb = nullptr;
    CLI::Option* reportVerb = nullptr;

    // `everyJob` false: only the general options and those of the screens (the window, the
    // printer and the headless run).
    Declarations(CommandLine& c, bool everyJob) {
        app.set_help_flag("-h,--help", "list the options and end")->group(GeneralGroup);
        app.set_version_flag("--version", VersionText(),
                             "print the program's version, and the one its screens show, and end")
            ->group(GeneralGroup);
        app.footer(Examples);
        app.allow_extras();  // an unknown option is reported in the program's own words
        app.formatter(std::make_shared<HelpLayout>());
        app.get_formatter()->column_width(26);
        declare(c, everyJob);
        for (CLI::Option* option : app.get_options()) {
            if (option->get_items_expected_min() == 0) {
                option->disable_flag_override();  // a flag takes no value: --mute=3 is refused
                continue;
            }
            // An empty value is a mistake, never a way to ask for the default; it is named
            // before any other check of the value. A value given twice: the last one counts.
            option->transform(CLI::Validator(
                [type = option->get_type_name()](std::string& value) {
                    return value.empty() ? "the value is empty; give a " + type : std::string();
                },
                ""));
            option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        }
        // The report's boxes are one list, not a value given again; each block is one more.
        if (reportVerb) reportVerb->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        chain.takeEveryBlock();
    }

    // A verb that does its job and ends without a window; it refuses every other such verb.
    CLI::Option* noWindowVerb(CLI::Option* verb) {
        for (CLI::Option* other : noWindowVerbs) verb->excludes(other);
        noWindowVerbs.push_back(verb);
        return verb->group(VerbGroup);
    }

    // An option whose number has limits: they are stated at the end of its help.
    CLI::Option* ranged(const char* name, std::string& into, std::string help, const char* unit,
                        const NumberRange& range, const char* group = VerbGroup) {
        return app.add_option(name, into, help + "\nlimits: " + RangeText(range))
            ->type_name(unit)
            ->group(group)
            ->check(InRange(range));
    }

    void declare(CommandLine& c, bool everyJob) {
        app.add_option("--drive", c.drive,
                       "the drive holding HFX/Woofers, HFX/SPEAKERS and PRINTOUT\n"
                       "(default: $XDG_DATA_HOME/torvalex or ~/.local/share/torvalex)")
            ->type_name("DIR")
            ->group(GeneralGroup);
        app.add_option("--date", c.date, "the date the program sees (default: today)")
            ->type_name("MM-DD-YYYY")
            ->check(Wants(IsCalendarDate, "a date MM-DD-YYYY"))
            ->group(GeneralGroup);
        ranged("--velocity-limit", velocityLimit,
               "the peak air velocity a duct may reach: graph 5, the vent\n"
               "screen's marks, the export and the report (default 17.25,\n"
               "5 % of the speed of sound, above which a duct is heard)",
               "M/S", VelocityLimitRange, GeneralGroup);

        app.add_option("--scale", scale,
                       "window size: the page times N, 1 to 99\n(default: the largest that fits)")
            ->type_name("N")
            ->check(Wants([](const std::string& v) { return Matches(v, "[1-9][0-9]?"); },
                          "a whole number from 1 to 99"))
            ->group(WindowGroup);
        app.add_flag("--mute", c.window.mute, "no sound")->group(WindowGroup);
        app.add_flag("--visual-bell", c.window.visualBell,
                     "flash the page at every refusal, as a window without sound always does\n"
                     "(a headless run too)")
            ->group(WindowGroup);

        CLI::Option* raw =
            app.add_option("--printer", c.printer.rawFile,
                           "append the printer's raw bytes to FILE\n"
                           "(default: a PDF for each print job in PRINTOUT on the drive)")
                ->type_name("FILE")
                ->check(Wants(CanBePrinterFile,
                              "a file or character device; to send the printer's bytes to a FIFO "
                              "or socket use --printer-device PATH"))
                ->group(PrinterGroup);
        CLI::Option* device =
            app.add_option("--printer-device", c.printer.device,
                           "send the printer's bytes to a printer device, FIFO or socket,\ne.g. /dev/usb/lp0")
                ->type_name("PATH")
                ->check(Wants(CanBePrinterDevice,
                              "a printer device, FIFO or socket; to write the printer's bytes to a file use "
                              "--printer FILE"))
                ->group(PrinterGroup)
                ->excludes(raw);
        app.add_option("--paper", c.paper,
                       "the paper of the PDF printouts: letter, or a4 (the form at its true size,\n"
                       "centred across, at the top) (default: the system's, as libpaper tells it)")
            ->type_name("a4|letter")
            ->check(CLI::IsMember({"a4", "letter"}))
            ->group(PrinterGroup);
        app.add_option("--print-command", printCommand,
                       "run CMD (split at blanks, no shell) with each finished PDF as its\n"
                       "last argument, e.g. --print-command \"lp -d Office\"")
            ->type_name("CMD")
            ->check(CLI::Validator(
                [](std::string& v) {
                    return SplitWords(v).empty() ? "the command is blank; give a program and its arguments"
                                                 : std::string();
                },
                ""))
            ->group(PrinterGroup)
            ->excludes(raw)
            ->excludes(device);

        headless = app.add_flag("--headless", c.headless,
                                "no window and no sound: the keys come from --keys FILE; when they\n"
                                "are used up the run ends and writes the files asked for")
                       ->group(HeadlessGroup);
        headless->needs(app.add_option("--keys", c.keysFile, "the key file of a headless run (see below)")
                            ->type_name("FILE")
                            ->group(HeadlessGroup));
        const std::tuple<const char*, std::string*, const char*> written[] = {
            {"--screenshot,--png", &c.outputs.pngPath, "write the last page as PNG"},
            {"--text,--grid", &c.outputs.gridPath, "write the 30 rows of the last page, UTF-8"},
            {"--sound-log", &c.outputs.soundLogPath, "write one line for each cue or tone played"},
            {"--wav", &c.outputs.wavPath, "write the speaker's sound as WAV"},
        };
        for (const auto& [names, into, help] : written)
            app.add_option(names, *into, help)->type_name("FILE")->group(HeadlessGroup);
        if (!everyJob) return;
        declareExport(c);
        declareDrivers(c);
        declareReport(c);
        chain.declare(app, VerbGroup);
        fit.declare(app, c, VerbGroup, [this](CLI::Option* verb) { return noWindowVerb(verb); }, listVerb);
    }

    void declareExport(CommandLine& c) {
        noWindowVerb(app.add_option("--export", c.exportRequest.boxFile,
                                    "write the response of box file BOXFILE of HFX/SPEAKERS, with its\n"
                                    "woofer from the archive, as FRD, ZMA and CSV (none of the three\n"
                                    "named: BOX.frd, BOX.zma and BOX.csv in the current folder)")
                         ->type_name("BOXFILE"));
        const std::tuple<const char*, std::string*, const char*> exported[] = {
            {"--frd", &c.exportRequest.frd, "with --export: frequency, SPL for 2.83 V at 1 m and phase"},
            {"--zma", &c.exportRequest.zma, "with --export: frequency, impedance and its phase"},
        };
        for (const auto& [name, into, help] : exported)
            app.add_option(name, *into, help)->type_name("FILE")->group(VerbGroup);
        // With --export the table of the box, with --list the listing: the two never meet.
        app.add_option("--csv", c.exportRequest.csv,
                       "with --export: every column of the three graphs and the group\n"
                       "delay; with --list: the listing as CSV (- for standard output)")
            ->type_name("FILE")
            ->group(VerbGroup);
        ranged("--to", toHz,
               "with --export or --report: the last frequency (default: 20000\n"
               "when the woofer's Le is known, else the grid's end, 251 Hz)",
               "HZ", ExportEndRange);
        CLI::Option* powerOption = ranged("--power", power,
                                    "with --report or --export: the test power of the excursion, duct\n"
                                    "velocity and SPL curves, rated on Znom (default: the woofer's Pe)",
                                    "W", PowerRange);
        ranged("--voltage", voltage,
               "with --report or --export: instead of --power, the test drive as\n"
               "an rms voltage: the power it gives in each woofer's Znom",
               "V", VoltageRange)
            ->excludes(powerOption);
    }

    void declareDrivers(CommandLine& c) {
        noWindowVerb(app.add_option("--import", c.importFile,
                                    "append the drivers of FILE (an XML driver database, a CSV table,\n"
                                    "a .wdr driver file or a folder of them) to the woofer archive,\n"
                                    "listing those skipped and why")
                         ->type_name("FILE"));
        app.add_flag("--dry-run", c.dryRun,
                     "with --import: the same list, nothing written; the drive and its\n"
                     "archive are only read, and need not be there")
            ->group(VerbGroup);

        listVerb = noWindowVerb(app.add_flag("--list", c.listing,
                                             "print the woofer archive, one driver a line (maker, name, Fs, Qt,\n"
                                             "Vas, Sd, diameter, Re, Xmax, Pe, Le when known, verified, full\n"
                                             "name), as a table"));
        const std::tuple<const char*, std::string*, const char*> filters[] = {
            {"--maker", &c.listFilter.maker,
             "with --list: only makers holding TEXT, in any case; with --fit: the\n"
             "fitted woofer's maker"},
            {"--name", &c.listFilter.name,
             "with --list: only names holding TEXT, in any case; with --fit: the\n"
             "fitted woofer's name"},
        };
        for (const auto& [name, into, help] : filters)
            app.add_option(name, *into, help)->type_name("TEXT")->group(VerbGroup);
        app.add_option("--fs", fsRange, "with --list: only Fs from MIN to MAX Hz, both taken, e.g. 20-40")
            ->type_name("MIN-MAX")
            ->check(Wants(
                [](const std::string& v) {
                    ValueRange range;
                    return ReadRange(v, range);
                },
                "a range MIN-MAX of Fs in Hz, e.g. 20-40"))
            ->group(VerbGroup);
        noWindowVerb(app.add_option("--export-drivers", c.exportDriversFile,
                                    "write every driver of the archive, with its Le, as a CSV in the\n"
                                    "columns --import reads (- for standard output)")
                         ->type_name("FILE.csv"));
    }

    void declareReport(CommandLine& c) {
        reportVerb =
            noWindowVerb(app.add_option("--report", c.report.boxFiles,
                                        "write one HTML page comparing one to four box files of\n"
                                        "HFX/SPEAKERS: their data, their curves overlaid, and for each\n"
                                        "a build plan with outer dimensions and a cut list")
                             ->type_name("BOXFILE...")
                             ->expected(1, static_cast<int>(MaxReportDesigns)));
        app.add_option("--html", c.report.html,
                       "with --report: the page's file (-: standard output; default:\n"
                       "NAME.html of the first box in the current directory)")
            ->type_name("FILE")
            ->group(VerbGroup);
        ranged("--panel", panel, "with --report: the panel thickness of the build plan (default 18)", "MM",
               PanelRange);
        ranged("--driver-volume", driverVolume,
               "with --report: the woofer's own volume in the box (default: an\n"
               "estimate from its cone, 0.3 Sd^1.5)",
               "LITRES", DriverVolumeRange);
        ranged("--duct-wall", ductWall,
               "with --report: the ducts' wall thickness (default 3, a plastic\n"
               "tube), counted in their volume",
               "MM", DuctWallRange);
        ranged("--bracing", bracing,
               "with --report: the room of braces and damping, in % of the net\nvolume (default 5)",
               "PERCENT", BracingRange);
    }

    // Whether the option is declared and given.
    bool Given(std::string_view name) const {
        const CLI::Option* option = app.get_option_no_throw(std::string(name));
        return option && option->count() > 0;
    }

    // Whether every option of argv is declared here (the help aside, which lists them all).
    bool declaresEvery(int argc, const char* const* argv) const {
        for (int i = 1; i < argc; ++i) {
            const std::string_view word = argv[i];
            if (word.size() < 2 || word[0] != '-') continue;
            const std::string name(word.substr(0, word.find('=')));
            if (name == "-h" || name == "--help" || !app.get_option_no_throw(name)) return false;
        }
        return true;
    }

    // The job the verbs given ask for: a verb without a window, else the headless run, else
    // the window.
    const Job& chosenJob() const {
        for (const Job& job : Jobs())
            if (!job.window && Given(job.verb)) return job;
        if (headless->count() == 0) return WindowJob();
        return *std::find_if(Jobs().begin(), Jobs().end(), [](const Job& job) { return job.verb == "--headless"; });
    }

    // What the job needs of the drive, with the options given.
    DriveUse driveUse(const Job& job) const {
        if (Given("--dry-run")) return DriveUse::ReadIfThere;
        if (!job.writesWith.empty() && Given(job.writesWith)) return DriveUse::Writes;
        return job.drive;
    }

    // The one line about an option given that the job cannot use, or "".
    std::string strayOption(const Job& chosen, const CommandLine& c) const {
        if (c.report.boxFiles.size() > MaxReportDesigns)
            return "--report takes one to " + std::to_string(MaxReportDesigns) + " box files, not " +
                   std::to_string(c.report.boxFiles.size());
        for (const CLI::Option* option : app.get_options()) {
            const std::string name = option->get_name();
            if (option->count() == 0 || name == chosen.verb || JobTakes(chosen, name)) continue;
            std::vector<std::string_view> takers;
            bool screens = false;
            for (const Job& job : Jobs()) {
                if (job.verb == name || JobTakes(job, name)) {
                    takers.push_back(job.verb);
                    screens = screens || job.window;
                }
            }
            if (takers.empty()) continue;  // a general option
            if (screens && !chosen.window)
                return std::string(chosen.verb) + " opens no window: " + name + " does not go with it";
            std::string line = name + " requires ";
            for (std::size_t i = 0; i < takers.size(); ++i) line += (i ? " or " : "") + std::string(takers[i]);
            return line;
        }
        return twiceStandardOutput(chosen);
    }

    // Standard output takes one of a job's outputs.
    std::string twiceStandardOutput(const Job& chosen) const {
        std::vector<std::string> dashes;
        for (std::string_view name : chosen.outputs) {
            const CLI::Option* option = app.get_option(std::string(name));
            if (option->count() > 0 && option->as<std::string>() == StandardOutputName)
                dashes.push_back(std::string(name));
        }
        if (dashes.size() < 2) return "";
        std::string line = "only one of ";
        for (std::size_t i = 0; i < chosen.outputs.size(); ++i)
            line += std::string(i == 0 ? "" : i + 1 == chosen.outputs.size() ? " and " : ", ") +
                    std::string(chosen.outputs[i]);
        return line + " can be - (standard output)";
    }
};

std::string ParseErrorLine(const CLI::ParseError& e, const CLI::App& app) {
    const std::string what = e.what();
    // The library's words for a missing value, or a value given to a flag, are replaced by the
    // program's; they start with the option's name ("--keys: ..." or "mute was given ...").
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
        const std::string name = what.substr(0, what.find_first_of(": "));
        const CLI::Option* option = app.get_option_no_throw(name.starts_with("-") ? name : "--" + name);
        if (option && option->get_items_expected_min() == 0) return option->get_name() + " takes no value";
        if (option) return option->get_name() + " needs a value: " + option->get_type_name();
    }
    return what;
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, const char* const* argv, CommandLine& into, std::ostream& out,
                                    std::ostream& err) {
    // A run of the screens alone declares their options alone: each declaration is checked
    // against every one before it, a cost that grows with the square of their number and that
    // every start would pay.
    auto declared = std::make_unique<Declarations>(into, false);
    if (!declared->declaresEvery(argc, argv)) declared = std::make_unique<Declarations>(into, true);
    Declarations& d = *declared;
    std::string wrong = ValueThatIsAnOption(d.app, argc, argv);
    try {
        if (wrong.empty()) d.app.parse(argc, argv);
        if (!wrong.empty()) {
        } else if (!d.app.remaining().empty()) {
            const std::string first = d.app.remaining().front();
            wrong = (first.starts_with("-") ? "unknown option " : "unexpected argument ") + first;
        } else {
            into.job = &d.chosenJob();
            into.driveUse = d.driveUse(*into.job);
            wrong = d.strayOption(*into.job, into);
            if (wrong.empty()) wrong = d.fit.stray(d.app);
            if (wrong.empty()) wrong = d.chain.read(d.app, into.exportRequest.chain);
            into.report.chain = into.exportRequest.chain;
        }
    } catch (const CLI::CallForHelp&) {
        out << d.app.help();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        wrong = ParseErrorLine(e, d.app);
    }
    if (!wrong.empty()) {
        err << "torvalex: " << wrong << "; try --help\n";
        return 2;
    }
    if (!d.scale.empty()) into.window.scale = std::stoi(d.scale);
    into.printCommand = SplitWords(d.printCommand);
    if (!d.toHz.empty()) into.exportRequest.toHz = into.report.toHz = *ReadNumber(d.toHz);
    if (!d.fsRange.empty()) ReadRange(d.fsRange, into.listFilter.fs);
    if (into.listing && !d.fit.sdCm2.empty()) ReadRange(d.fit.sdCm2, into.listFilter.sd);
    if (into.listing && !d.fit.diameterCm.empty()) ReadRange(d.fit.diameterCm, into.listFilter.diameter);
    if (into.listing) std::swap(into.listCsv, into.exportRequest.csv);
    LimitSettings limits;
    if (!d.power.empty()) limits.testPower = *ReadNumber(d.power);
    if (!d.voltage.empty()) limits.testVolts = *ReadNumber(d.voltage);
    if (!d.velocityLimit.empty()) into.ductVelocityLimit = *ReadNumber(d.velocityLimit);
    limits.ductVelocityLimit = into.ductVelocityLimit;
    into.exportRequest.limits = into.report.limits = limits;
    if (!d.panel.empty()) into.report.allowances.panelMm = *ReadNumber(d.panel);
    if (!d.driverVolume.empty()) into.report.allowances.driverLitres = *ReadNumber(d.driverVolume);
    if (!d.bracing.empty()) into.report.allowances.bracingPercent = *ReadNumber(d.bracing);
    if (!d.ductWall.empty()) into.report.allowances.ductWallMm = *ReadNumber(d.ductWall);
    d.fit.fill(into);
    if (const std::string shared = SharedOutput(into); !shared.empty()) {
        err << "torvalex: " << shared << "; try --help\n";
        return 2;
    }
    if (into.drive.empty()) into.drive = DefaultDrive();
    return std::nullopt;
}

}  // namespace tvx
