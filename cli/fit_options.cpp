// The options of the fit: its measurements, the woofer's data it cannot measure, and where
// it goes.
#include "cli/fit_options.h"

#include "cli/command_line.h"
#include "cli/option_values.h"
#include "platform/numbers/number_text.h"

namespace tvx {

// Nothing is converted here: the options write into c.fit or, as plain text, into this object's
// strings, where empty means not given. The parser keeps references to both and the checks capture
// this, so both must stay in place until parsing is over. After the parse, stray checks what one
// option alone cannot, and fill turns the text into numbers.
void FitOptions::declare(CLI::App& app, CommandLine& c, const char* group,
                         const std::function<CLI::Option*(CLI::Option*)>& verb, const CLI::Option* listVerb) {
    fitVerb = verb(app.add_option("--fit", c.fit.freeFile,
                                  "fit Re, Fs, Qms, Qes and Le to FREE.zma, the woofer's impedance\n"
                                  "measured in free air, and print them with their uncertainty;\n"
                                  "with a second measurement also Mms, Cms, Vas and BL")
                       ->type_name("FREE.zma"));
    // The amount and the file name arrive together as two strings, so the amount is not checked as
    // a number here; stray does that.
    CLI::Option* mass = app.add_option("--added-mass", addedMass,
                                       "with --fit: MASS.zma is the impedance with GRAMS added to the cone")
                            ->type_name("GRAMS MASS.zma")
                            ->expected(2)
                            ->group(group);
    // Only one second measurement can be given; fill relies on this, since it would take the mass
    // and drop the volume if both were there.
    app.add_option("--added-volume", addedVolume,
                   "with --fit: BOX.zma is the impedance on a closed box of LITRES")
        ->type_name("LITRES BOX.zma")
        ->expected(2)
        ->group(group)
        ->excludes(mass);
    // One option each for both jobs: a range with --list, one value with --fit.
    const auto rangeOrValue = [this, listVerb](const char* unit, const char* example) {
        // An empty string accepts the value; any other text is the error shown. Both verbs are
        // asked while the check runs, not when it is declared, because only then is it known which
        // of them was given.
        return CLI::Validator(
            [this, listVerb, unit, example](std::string& value) {
                ValueRange range;
                if (fitVerb->count() == 0 && listVerb->count() == 0) return std::string();  // named later
                // With --list the text must read as a range such as 300-550; otherwise --fit was
                // given and it must be one positive number.
                if (listVerb->count() > 0)
                    return ReadRange(value, range)
                               ? std::string()
                               : value + " is not a range MIN-MAX of " + unit + ", e.g. " + example;
                return Positive(value) ? std::string() : value + " is not a positive number of " + unit;
            },
            "");
    };
    CLI::Option* sd = app.add_option("--sd", sdCm2,
                                     "with --list: only Sd from MIN to MAX cm2, both taken, e.g. 300-550;\n"
                                     "with --fit: the cone's area Sd")
                          ->type_name("CM2")
                          ->group(group)
                          ->check(rangeOrValue("cm2", "300-550"));
    // Excluding --sd means that fill sets at most one of the request's area and diameter.
    app.add_option("--diameter", diameterCm,
                   "with --list: only effective diameters from MIN to MAX cm, e.g.\n"
                   "20-26; with --fit: instead of --sd, the cone's effective diameter")
        ->type_name("CM")
        ->group(group)
        ->excludes(sd)
        ->check(rangeOrValue("cm", "20-26"));
    // The table itself is needed only for the loop below, but the strings it points to are
    // members, since the parser writes to them later.
    const std::tuple<const char*, std::string*, const char*, const char*, const char*> values[] = {
        {"--znom", &znom, "OHM",
         "with --fit: the nominal impedance (default: the smallest of 2, 4,\n8, 16 above Re)",
         "a positive number of Ohm"},
        {"--xmax", &xmaxMm, "MM", "with --fit: the woofer's Xmax, for --wdr and --store",
         "a positive number of millimetres"},
        {"--pe", &pe, "W", "with --fit: the woofer's power rating Pe, for --wdr and --store",
         "a positive number of watts"},
    };
    // A value that fails the check ends in an error, which is why fill can use the number it reads
    // without testing it.
    for (const auto& [name, into, type, help, wanted] : values)
        app.add_option(name, *into, help)->type_name(type)->group(group)->check(Wants(Positive, wanted));
    app.add_option("--wdr", c.fit.wdrFile,
                   "with --fit: write the woofer as a .wdr driver file (-: standard\n"
                   "output, the table then on standard error)")
        ->type_name("FILE")
        ->group(group);
    // The option is kept as well as the flag's value, so that stray can ask whether --store was
    // given.
    store = app.add_flag("--store", c.fit.store,
                         "with --fit and a second measurement: store the woofer in the\n"
                         "archive, verified (needs --maker, --name, --sd or --diameter,\n"
                         "--xmax and --pe)")
                ->group(group);
}

// Returns the first fault found: the amounts are looked at whether or not --store is given, and
// the rest only with it.
std::string FitOptions::stray(const CLI::App& app) const {
    const std::tuple<const std::vector<std::string>*, const char*, const char*> amounts[] = {
        {&addedMass, "--added-mass", "%s is not a positive number of grams"},
        {&addedVolume, "--added-volume", "%s is not a positive number of litres"}};
    for (const auto& [given, name, words] : amounts) {
        if (given->empty()) continue;
        // fill reads the second element without a test, so exactly two must be there. The message
        // ends with the declared type name, as in "--added-mass needs two values: GRAMS MASS.zma".
        if (given->size() != 2)
            return std::string(name) + " needs two values: " + app.get_option(name)->get_type_name();
        if (Positive(given->front())) continue;
        // With --added-mass abc m.zma this gives "--added-mass: abc is not a positive number of
        // grams". Each text in the table must hold %s, or replace throws because find has no
        // position to give it.
        std::string line = words;
        return std::string(name) + ": " + line.replace(line.find("%s"), 2, given->front());
    }
    if (!store || store->count() == 0) return "";
    if (addedMass.empty() && addedVolume.empty())
        return "--store needs a second measurement (--added-mass or --added-volume): Mms and Vas come from it";
    // --maker and --name are not declared by this class, and get_option throws for an unknown
    // name, so they must be declared on the same app before this runs.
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

// Must run after stray has returned "", because the numbers are dereferenced unchecked. Without
// --fit it changes nothing, so a listing keeps its filter.
void FitOptions::fill(CommandLine& c) const {
    FitRequest& f = c.fit;
    if (f.freeFile.empty()) return;
    // The two names are shared with --list and are read into its filter; they are copied out
    // before the next line clears it.
    f.maker = c.listFilter.maker, f.name = c.listFilter.name;
    c.listFilter = {};
    // When neither was given this refers to the empty volume, and the block below is skipped.
    const std::vector<std::string>& second = addedMass.empty() ? addedVolume : addedMass;
    if (!second.empty()) {
        f.second = addedMass.empty() ? FitRequest::Second::ClosedVolume : FitRequest::Second::AddedMass;
        // The amount stays in the unit typed, grams or litres, and f.second tells which; the
        // values below are turned into metres and square metres.
        f.secondAmount = *ReadNumber(second[0]);
        f.secondFile = second[1];
    }
    // From cm2 to m2: 350 becomes 0.035. A value not given leaves the request's field as it was.
    if (!sdCm2.empty()) f.sd = *ReadNumber(sdCm2) * 1e-4f;
    if (!diameterCm.empty()) f.diameter = *ReadNumber(diameterCm) * 0.01f;
    if (!znom.empty()) f.znom = *ReadNumber(znom);
    if (!xmaxMm.empty()) f.xmax = *ReadNumber(xmaxMm) * 1e-3f;
    if (!pe.empty()) f.pe = *ReadNumber(pe);
}

}  // namespace tvx
