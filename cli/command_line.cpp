#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

#include "cli/chain_options.h"
#include "platform/files/file_writer.h"
#include "platform/numbers/number_text.h"

namespace tvx {

namespace {

// The groups of the help. The window, headless and printer options belong to the program's
// screens, which a verb that opens no window never shows: such a verb refuses all of them.
constexpr const char* GeneralGroup = "General";
constexpr const char* WindowGroup = "Window";
constexpr const char* PrinterGroup = "Printer";
constexpr const char* HeadlessGroup = "Headless run";
constexpr const char* VerbGroup = "Jobs without a window";
constexpr const char* ScreenGroups[] = {WindowGroup, PrinterGroup, HeadlessGroup};

constexpr const char* Description =
    "torvalex: a keyboard-driven design aid for the bass box of a loudspeaker.\n"
    "Without a job it opens its window; --import, --export, --report, --list,\n"
    "--export-drivers and --fit do their job without one.\n";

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

// A check of an option's value: the message that follows "OPTION: " when it fails.
CLI::Validator Wants(std::function<bool(const std::string&)> good, std::string wanted) {
    return CLI::Validator(
        [good = std::move(good), wanted = std::move(wanted)](std::string& value) {
            return good(value) ? std::string() : value + " is not " + wanted;
        },
        "");
}

bool Matches(const std::string& text, const char* form) {
    return std::regex_match(text, std::regex(form));
}

// A decimal number written whole, e.g. "18", "+0.5", "2e1"; never hexadecimal.
std::optional<float> Number(const std::string& text) {
    return ReadNumber(text);
}

// MM-DD-YYYY naming a day of the calendar: 02-29 only in a leap year, no 04-31.
bool IsCalendarDate(const std::string& text) {
    if (!Matches(text, "(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])-[0-9]{4}")) return false;
    const int month = std::stoi(text.substr(0, 2)), day = std::stoi(text.substr(3, 2)),
              year = std::stoi(text.substr(6));
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return day <= Days[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool Positive(const std::string& text) {
    const std::optional<float> v = Number(text);
    return v && *v > 0;
}

// The words of a command given as one text, split at blanks.
std::vector<std::string> SplitWords(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::string DefaultDrive() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return (std::filesystem::path(data) / "torvalex").string();
    const char* home = std::getenv("HOME");
    return (std::filesystem::path(home && *home ? home : ".") / ".local/share/torvalex").string();
}

// The declarations and what they read before it is put into the command line's own form.
struct Declarations {
    CLI::App app{Description, "torvalex"};
    std::vector<CLI::Option*> noWindowVerbs;
    std::string scale;
    std::string printCommand;
    std::string power, voltage, velocityLimit, panel, driverVolume, bracing, ductWall;
    std::string fsRange, toHz;
    std::vector<std::string> addedMass, addedVolume;
    std::string sdCm2, diameterCm, znom, xmaxMm, pe;
    CLI::Option* csv = nullptr;
    CLI::Option* exportVerb = nullptr;
    CLI::Option* listVerb = nullptr;
    CLI::Option* fitVerb = nullptr;
    CLI::Option* storeFlag = nullptr;
    std::vector<CLI::Option*> listOrFit;  // --maker, --name, --sd and --diameter
    CLI::Option* reportVerb = nullptr;
    CLI::Option* powerOption = nullptr;
    CLI::Option* voltageOption = nullptr;
    // The chain before the woofer: each block option may be given again, the blocks stand in
    // the order of the command line.
    std::vector<std::string> highpass, linkwitz, eq, gain;
    std::string space, room;
    std::vector<std::pair<CLI::Option*, std::vector<std::string>*>> blockOptions;
    std::vector<CLI::Option*> chainOptions;
    CLI::Option* toOption = nullptr;

    explicit Declarations(CommandLine& c) {
        app.set_help_flag("-h,--help", "list the options and end")->group(GeneralGroup);
        app.footer(Examples);
        app.allow_extras();  // an unknown option is reported in the program's own words
        app.formatter(std::make_shared<HelpLayout>());
        app.get_formatter()->column_width(26);
        declare(c);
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
        reportVerb->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        for (const auto& [option, values] : blockOptions) option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    }

    // A verb that does its job and ends without a window: it refuses the window, headless and
    // printer options, and every other such verb.
    CLI::Option* noWindowVerb(CLI::Option* verb) {
        for (CLI::Option* other : noWindowVerbs) verb->excludes(other);
        noWindowVerbs.push_back(verb);
        return verb->group(VerbGroup);
    }

    void declare(CommandLine& c) {
        app.add_option("--drive", c.drive,
                       "the drive holding HFX/Woofers, HFX/SPEAKERS and PRINTOUT\n"
                       "(default: $XDG_DATA_HOME/torvalex or ~/.local/share/torvalex)")
            ->type_name("DIR")
            ->group(GeneralGroup);
        app.add_option("--date", c.date, "the date the program sees (default: today)")
            ->type_name("MM-DD-YYYY")
            ->check(Wants(IsCalendarDate, "a date MM-DD-YYYY"))
            ->group(GeneralGroup);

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

        CLI::Option* headless =
            app.add_flag("--headless", c.headless,
                         "no window and no sound: the keys come from --keys FILE; when they\n"
                         "are used up the run ends and writes the files asked for")
                ->group(HeadlessGroup);
        CLI::Option* keys = app.add_option("--keys", c.keysFile, "the key file of a headless run (see below)")
                                ->type_name("FILE")
                                ->group(HeadlessGroup);
        headless->needs(keys);
        keys->needs(headless);
        const std::tuple<const char*, std::string*, const char*> written[] = {
            {"--screenshot,--png", &c.outputs.pngPath, "write the last page as PNG"},
            {"--text,--grid", &c.outputs.gridPath, "write the 30 rows of the last page, UTF-8"},
            {"--sound-log", &c.outputs.soundLogPath, "write one line for each cue or tone played"},
            {"--wav", &c.outputs.wavPath, "write the speaker's sound as WAV"},
        };
        for (const auto& [names, into, help] : written)
            app.add_option(names, *into, help)->type_name("FILE")->group(HeadlessGroup)->needs(headless);

        exportVerb =
            noWindowVerb(app.add_option("--export", c.exportRequest.boxFile,
                                        "write the response of box file BOXFILE of HFX/SPEAKERS, with its\n"
                                        "woofer from the archive, as FRD, ZMA and CSV (none of the three\n"
                                        "named: BOX.frd, BOX.zma and BOX.csv in the current folder)")
                             ->type_name("BOXFILE"));
        const std::tuple<const char*, std::string*, const char*> exported[] = {
            {"--frd", &c.exportRequest.frd, "frequency, SPL for 2.83 V at 1 m and phase"},
            {"--zma", &c.exportRequest.zma, "frequency, impedance and its phase"},
        };
        for (const auto& [name, into, help] : exported)
            app.add_option(name, *into, help)->type_name("FILE")->group(VerbGroup)->needs(exportVerb);
        // With --export the table of the box, with --list the listing: the two never meet.
        csv = app.add_option("--csv", c.exportRequest.csv,
                             "with --export: every column of the three graphs and the group\n"
                             "delay; with --list: the listing as CSV (- for standard output)")
                  ->type_name("FILE")
                  ->group(VerbGroup);
        toOption = app.add_option("--to", toHz,
                                  "with --export or --report: the last frequency, 20 to 40000 Hz\n"
                                  "(default: 20000 when the woofer's Le is known, else the grid's\n"
                                  "end, 251 Hz)")
                       ->type_name("HZ")
                       ->check(Wants([](const std::string& v) { return ReadHz(v) > 0; },
                                     "a frequency from 20 to 40000 Hz"))
                       ->group(VerbGroup);

        CLI::Option* importVerb =
            noWindowVerb(app.add_option("--import", c.importFile,
                                        "append the drivers of FILE (an XML driver database, a CSV table,\n"
                                        "a .wdr driver file or a folder of them) to the woofer archive,\n"
                                        "listing those skipped and why")
                             ->type_name("FILE"));
        app.add_flag("--dry-run", c.dryRun, "with --import: the same list, nothing written")
            ->group(VerbGroup)
            ->needs(importVerb);

        listVerb =
            noWindowVerb(app.add_flag("--list", c.listing,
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
            listOrFit.push_back(app.add_option(name, *into, help)->type_name("TEXT")->group(VerbGroup));
        app.add_option("--fs", fsRange, "with --list: only Fs from MIN to MAX Hz, both taken, e.g. 20-40")
            ->type_name("MIN-MAX")
            ->check(Wants(
                [](const std::string& v) {
                    ValueRange range;
                    return ReadRange(v, range);
                },
                "a range MIN-MAX of Fs in Hz, e.g. 20-40"))
            ->group(VerbGroup)
            ->needs(listVerb);
        noWindowVerb(app.add_option("--export-drivers", c.exportDriversFile,
                                    "write every driver of the archive, with its Le, as a CSV in the\n"
                                    "columns --import reads (- for standard output)")
                         ->type_name("FILE.csv"));
        declareReport(c);
        declareChain();
        declareFit(c);
    }

    void declareFit(CommandLine& c) {
        fitVerb = noWindowVerb(app.add_option("--fit", c.fit.freeFile,
                                              "fit Re, Fs, Qms, Qes and Le to FREE.zma, the woofer's impedance\n"
                                              "measured in free air, and print them with their uncertainty;\n"
                                              "with a second measurement also Mms, Cms, Vas and BL")
                                   ->type_name("FREE.zma"));
        CLI::Option* mass =
            app.add_option("--added-mass", addedMass,
                           "with --fit: MASS.zma is the impedance with GRAMS added to the cone")
                ->type_name("GRAMS MASS.zma")
                ->expected(2)
                ->group(VerbGroup)
                ->needs(fitVerb);
        app.add_option("--added-volume", addedVolume,
                       "with --fit: BOX.zma is the impedance on a closed box of LITRES")
            ->type_name("LITRES BOX.zma")
            ->expected(2)
            ->group(VerbGroup)
            ->needs(fitVerb)
            ->excludes(mass);
        // One option each for both jobs: a range with --list, one value with --fit.
        const auto rangeOrValue = [this](const char* unit, const char* example) {
            return CLI::Validator(
                [this, unit, example](std::string& value) {
                    ValueRange range;
                    if (fitVerb->count() == 0 && listVerb->count() == 0) return std::string();  // named later
                    if (listVerb->count() > 0)
                        return ReadRange(value, range) ? std::string()
                                                       : value + " is not a range MIN-MAX of " + unit + ", e.g. " + example;
                    return Positive(value) ? std::string() : value + " is not a positive number of " + unit;
                },
                "");
        };
        CLI::Option* sd = app.add_option("--sd", sdCm2,
                                         "with --list: only Sd from MIN to MAX cm2, both taken, e.g. 300-550;\n"
                                         "with --fit: the cone's area Sd")
                              ->type_name("CM2")
                              ->group(VerbGroup)
                              ->check(rangeOrValue("cm2", "300-550"));
        listOrFit.push_back(sd);
        listOrFit.push_back(app.add_option("--diameter", diameterCm,
                                           "with --list: only effective diameters from MIN to MAX cm, e.g.\n"
                                           "20-26; with --fit: instead of --sd, the cone's effective diameter")
                                ->type_name("CM")
                                ->group(VerbGroup)
                                ->excludes(sd)
                                ->check(rangeOrValue("cm", "20-26")));
        const std::tuple<const char*, std::string*, const char*, const char*, const char*> values[] = {
            {"--znom", &znom, "OHM", "with --fit: the nominal impedance (default: the smallest of 2, 4,\n8, 16 above Re)",
             "a positive number of Ohm"},
            {"--xmax", &xmaxMm, "MM", "with --fit: the woofer's Xmax, for --wdr and --store",
             "a positive number of millimetres"},
            {"--pe", &pe, "W", "with --fit: the woofer's power rating Pe, for --wdr and --store",
             "a positive number of watts"},
        };
        for (const auto& [name, into, type, help, wanted] : values)
            app.add_option(name, *into, help)
                ->type_name(type)
                ->group(VerbGroup)
                ->needs(fitVerb)
                ->check(Wants(Positive, wanted));
        app.add_option("--wdr", c.fit.wdrFile,
                       "with --fit: write the woofer as a .wdr driver file (-: standard\n"
                       "output, the table then on standard error)")
            ->type_name("FILE")
            ->group(VerbGroup)
            ->needs(fitVerb);
        storeFlag = app.add_flag("--store", c.fit.store,
                                 "with --fit and a second measurement: store the woofer in the\n"
                                 "archive, verified (needs --maker, --name, --sd or --diameter,\n"
                                 "--xmax and --pe)")
                        ->group(VerbGroup)
                        ->needs(fitVerb);
    }

    // The fit's options that go with one another, and the amounts of its second measurement.
    std::string strayFitOption() const {
        for (const CLI::Option* option : listOrFit)
            if (option->count() > 0 && listVerb->count() == 0 && fitVerb->count() == 0)
                return option->get_name() + " requires --list or --fit";
        const std::tuple<const std::vector<std::string>*, const char*, const char*> amounts[] = {
            {&addedMass, "--added-mass", "%s is not a positive number of grams"},
            {&addedVolume, "--added-volume", "%s is not a positive number of litres"}};
        for (const auto& [given, name, words] : amounts) {
            if (given->empty()) continue;
            if (given->size() != 2) return std::string(name) + " needs two values: " + app.get_option(name)->get_type_name();
            if (Positive(given->front())) continue;
            std::string line = words;
            return std::string(name) + ": " + line.replace(line.find("%s"), 2, given->front());
        }
        if (storeFlag->count() == 0) return "";
        if (addedMass.empty() && addedVolume.empty())
            return "--store needs a second measurement (--added-mass or --added-volume): Mms and Vas come from it";
        const std::pair<const char*, bool> needed[] = {
            {"--maker", app.get_option("--maker")->count() > 0},
            {"--name", app.get_option("--name")->count() > 0},
            {"--sd or --diameter", !sdCm2.empty() || !diameterCm.empty()},
            {"--xmax", !xmaxMm.empty()},
            {"--pe", !pe.empty()}};
        for (const auto& [name, given] : needed)
            if (!given) return std::string("--store needs ") + name + " for the archive's record";
        return "";
    }

    void fillFit(CommandLine& c) const {
        FitRequest& f = c.fit;
        c.fitting = !f.freeFile.empty();
        if (!c.fitting) return;
        f.maker = c.listFilter.maker, f.name = c.listFilter.name;
        c.listFilter = {};
        const std::vector<std::string>& second = addedMass.empty() ? addedVolume : addedMass;
        if (!second.empty()) {
            f.second = addedMass.empty() ? FitRequest::Second::ClosedVolume : FitRequest::Second::AddedMass;
            f.secondAmount = *Number(second[0]);
            f.secondFile = second[1];
        }
        if (!sdCm2.empty()) f.sd = *Number(sdCm2) * 1e-4f;
        if (!diameterCm.empty()) f.diameter = *Number(diameterCm) * 0.01f;
        if (!znom.empty()) f.znom = *Number(znom);
        if (!xmaxMm.empty()) f.xmax = *Number(xmaxMm) * 1e-3f;
        if (!pe.empty()) f.pe = *Number(pe);
    }

    void declareChain() {
        using Reader = std::optional<ChainBlock> (*)(std::string_view);
        const std::tuple<const char*, std::vector<std::string>*, const char*, const char*, Reader, const char*>
            blocks[] = {
                {"--highpass", &highpass, "FILTER,HZ[,Q]",
                 "with --report or --export: a high-pass before the woofer, FILTER\n"
                 "bw1 to bw4 (Butterworth), lr2 or lr4 (Linkwitz-Riley) or q2 (second\n"
                 "order, its Q after HZ), e.g. bw4,18 or q2,20,0.6",
                 HighPassOption, "a high-pass FILTER,HZ[,Q]: bw1-bw4, lr2, lr4 or q2, 1 to 1000 Hz, Q 0.1 to 10"},
                {"--linkwitz", &linkwitz, "F0,Q0,FP,QP",
                 "with --report or --export: a Linkwitz transform of the box's\n"
                 "F0 and Q0 (its Fc and Qtc) to FP and QP",
                 LinkwitzOption, "a Linkwitz transform F0,Q0,FP,QP: 1 to 1000 Hz, Q 0.1 to 10"},
                {"--eq", &eq, "HZ,Q,DB", "with --report or --export: a parametric EQ band",
                 EqOption, "an EQ band HZ,Q,DB: 1 to 1000 Hz, Q 0.1 to 10, -24 to 24 dB"},
                {"--gain", &gain, "DB",
                 "with --report or --export: a gain; the blocks, at most 4, stand\n"
                 "in the order given and replace the box file's chain",
                 GainOption, "a gain in dB from -40 to 40"},
            };
        for (const auto& [name, into, type, help, reader, wanted] : blocks) {
            CLI::Option* option = app.add_option(name, *into, help)
                                      ->type_name(type)
                                      ->group(VerbGroup)
                                      ->check(Wants([reader = reader](const std::string& v) { return reader(v).has_value(); },
                                                    wanted));
            blockOptions.emplace_back(option, into);
            chainOptions.push_back(option);
        }
        chainOptions.push_back(
            app.add_option("--space", space,
                           "with --report or --export: the space the box radiates into, 4pi,\n"
                           "2pi (half space, the graphs' own), pi or pi/2 (default: the box file's)")
                ->type_name("SPACE")
                ->group(VerbGroup)
                ->check(Wants([](const std::string& v) { return SpaceOption(v).has_value(); },
                              "a space: 4pi, 2pi, pi or pi/2")));
        chainOptions.push_back(app.add_option("--room", room,
                                              "with --report or --export: the room's gain, a text file of lines\n"
                                              "of frequency (Hz) and level (dB), blanks or a comma between,\n"
                                              "# starting a comment; interpolated on log frequency")
                                   ->type_name("FILE")
                                   ->group(VerbGroup));
    }

    // The chain the command line gives, its blocks in their order; or the one line about it.
    std::string readChain(ChainOverride& chain) {
        std::vector<std::pair<std::string, std::string>> blocks;
        std::map<const CLI::Option*, std::size_t> used;
        for (const CLI::Option* option : app.parse_order())
            for (const auto& [declared, values] : blockOptions)
                if (declared == option) blocks.emplace_back(option->get_name(), values->at(used[option]++));
        return ReadChainOptions(blocks, space, room, chain);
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
            ->group(VerbGroup)
            ->needs(reportVerb);
        powerOption = app.add_option("--power", power,
                                     "with --report or --export: the test power of the excursion, duct\n"
                                     "velocity and SPL curves, rated on Znom (default: the woofer's Pe)")
                          ->type_name("W")
                          ->group(VerbGroup)
                          ->check(Wants(Positive, "a positive number of watts"));
        voltageOption = app.add_option("--voltage", voltage,
                                       "with --report or --export: instead of --power, the test drive as\n"
                                       "an rms voltage: the power it gives in each woofer's Znom")
                            ->type_name("V")
                            ->group(VerbGroup)
                            ->excludes(powerOption)
                            ->check(Wants(Positive, "a positive number of volts"));
        app.add_option("--velocity-limit", velocityLimit,
                       "the peak air velocity a duct may reach: graph 5, the vent\n"
                       "screen's marks, the export and the report (default 17.25,\n"
                       "5 % of the speed of sound, above which a duct is heard)")
            ->type_name("M/S")
            ->group(GeneralGroup)
            ->check(Wants(Positive, "a positive number of metres per second"));
        app.add_option("--panel", panel, "with --report: the panel thickness of the build plan (default 18)")
            ->type_name("MM")
            ->group(VerbGroup)
            ->needs(reportVerb)
            ->check(Wants(Positive, "a positive number of millimetres"));
        app.add_option("--driver-volume", driverVolume,
                       "with --report: the woofer's own volume in the box (default: an\n"
                       "estimate from its cone, 0.3 Sd^1.5)")
            ->type_name("LITRES")
            ->group(VerbGroup)
            ->needs(reportVerb)
            ->check(Wants([](const std::string& v) { return Number(v) && *Number(v) >= 0; },
                          "a number of litres, 0 or more"));
        app.add_option("--duct-wall", ductWall,
                       "with --report: the ducts' wall thickness, 0 to 20 (default 3,\n"
                       "a plastic tube), counted in their volume")
            ->type_name("MM")
            ->group(VerbGroup)
            ->needs(reportVerb)
            ->check(
                Wants([](const std::string& v) { return Number(v) && *Number(v) >= 0 && *Number(v) <= 20; },
                      "a number of millimetres from 0 to 20"));
        app.add_option("--bracing", bracing,
                       "with --report: the room of braces and damping, in % of the net\n"
                       "volume, 0 to 50 (default 5)")
            ->type_name("PERCENT")
            ->group(VerbGroup)
            ->needs(reportVerb)
            ->check(
                Wants([](const std::string& v) { return Number(v) && *Number(v) >= 0 && *Number(v) <= 50; },
                      "a percentage from 0 to 50"));
    }

    // The options that go with either of two verbs, and the report's count of boxes.
    std::string strayLimitOption(const CommandLine& c) const {
        if (c.report.boxFiles.size() > MaxReportDesigns)
            return "--report takes one to " + std::to_string(MaxReportDesigns) + " box files, not " +
                   std::to_string(c.report.boxFiles.size());
        if (exportVerb->count() > 0 || reportVerb->count() > 0) return "";
        for (const CLI::Option* option : {powerOption, voltageOption, toOption})
            if (option->count() > 0) return option->get_name() + " requires --export or --report";
        for (const CLI::Option* option : chainOptions)
            if (option->count() > 0) return option->get_name() + " requires --export or --report";
        return "";
    }

    // An export end in Hz within its limits, or 0.
    static float ReadHz(const std::string& text) {
        const std::optional<float> hz = Number(text);
        return hz && IsExportEnd(*hz) ? *hz : 0;
    }

    // The one line about a command line the checks above passed but the verbs cannot use, or "".
    std::string unusableCombination() const {
        if (csv->count() > 0 && exportVerb->count() == 0 && listVerb->count() == 0)
            return "--csv requires --export or --list";
        for (const CLI::Option* verb : noWindowVerbs) {
            if (verb->count() == 0) continue;
            for (const CLI::Option* option : app.get_options()) {
                if (option->count() == 0) continue;
                for (const char* group : ScreenGroups)
                    if (option->get_group() == group)
                        return verb->get_name() + " opens no window: " + option->get_name() +
                               " does not go with it";
            }
        }
        return "";
    }
};

// Two outputs of one run that name one file (the same name, or names that links lead to one
// file): the later would replace the earlier. The words for the first such pair, or "".
std::string SharedOutput(const CommandLine& c) {
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--frd", &c.exportRequest.frd},      {"--zma", &c.exportRequest.zma},
        {"--csv", &c.exportRequest.csv},      {"--csv", &c.listCsv},
        {"--html", &c.report.html},           {"--screenshot", &c.outputs.pngPath},
        {"--text", &c.outputs.gridPath},      {"--sound-log", &c.outputs.soundLogPath},
        {"--wav", &c.outputs.wavPath},        {"--printer", &c.printer.rawFile},
        {"--export-drivers", &c.exportDriversFile},
    };
    std::vector<std::pair<const char*, std::filesystem::path>> files;
    for (const auto& [option, name] : outputs) {
        if (name->empty() || *name == "-") continue;
        const std::filesystem::path file = WrittenFile(*name);
        if (file.empty()) continue;  // refused as no file by the job itself
        for (const auto& [other, earlier] : files)
            if (earlier == file)
                return std::string(other) + " and " + option + " name one file, " + *name +
                       ": give each output a file of its own";
        files.emplace_back(option, file);
    }
    return "";
}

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
    Declarations d(into);
    std::string wrong;
    try {
        d.app.parse(argc, argv);
        if (!d.app.remaining().empty()) {
            const std::string first = d.app.remaining().front();
            wrong = (first.starts_with("-") ? "unknown option " : "unexpected argument ") + first;
        } else {
            wrong = d.unusableCombination();
            if (wrong.empty()) wrong = d.strayLimitOption(into);
            if (wrong.empty()) wrong = d.strayFitOption();
            if (wrong.empty()) wrong = d.readChain(into.exportRequest.chain);
            into.report.chain = into.exportRequest.chain;
        }
    } catch (const CLI::CallForHelp&) {
        out << d.app.help();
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
    into.exporting = !into.exportRequest.boxFile.empty();
    if (!d.toHz.empty()) into.exportRequest.toHz = into.report.toHz = Declarations::ReadHz(d.toHz);
    if (!d.fsRange.empty()) ReadRange(d.fsRange, into.listFilter.fs);
    if (into.listing && !d.sdCm2.empty()) ReadRange(d.sdCm2, into.listFilter.sd);
    if (into.listing && !d.diameterCm.empty()) ReadRange(d.diameterCm, into.listFilter.diameter);
    if (into.listing) std::swap(into.listCsv, into.exportRequest.csv);
    into.reporting = !into.report.boxFiles.empty();
    LimitSettings limits;
    if (!d.power.empty()) limits.testPower = *Number(d.power);
    if (!d.voltage.empty()) limits.testVolts = *Number(d.voltage);
    if (!d.velocityLimit.empty()) into.ductVelocityLimit = *Number(d.velocityLimit);
    limits.ductVelocityLimit = into.ductVelocityLimit;
    into.exportRequest.limits = into.report.limits = limits;
    if (!d.panel.empty()) into.report.allowances.panelMm = *Number(d.panel);
    if (!d.driverVolume.empty()) into.report.allowances.driverLitres = *Number(d.driverVolume);
    if (!d.bracing.empty()) into.report.allowances.bracingPercent = *Number(d.bracing);
    if (!d.ductWall.empty()) into.report.allowances.ductWallMm = *Number(d.ductWall);
    d.fillFit(into);
    if (const std::string shared = SharedOutput(into); !shared.empty()) {
        err << "torvalex: " << shared << "; try --help\n";
        return 2;
    }
    if (into.drive.empty()) into.drive = DefaultDrive();
    return std::nullopt;
}

}  // namespace tvx
