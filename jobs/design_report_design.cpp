// One evaluated design gathered for the report: its data as name and value rows, its curves
// (the export's sheet at the test power), its build plan and where its parts go, and what the
// page cannot show (the active filter a B6 design needs).
#include <cmath>

#include "jobs/design_report.h"
#include "platform/numbers/checked_math.h"
#include "platform/numbers/number_text.h"
#include "simulation/response_model.h"
#include "simulation/signal_chain_words.h"

namespace tvx {

namespace {

// The argument is the base-10 logarithm of a frequency: 1.6 gives 10^1.6, printed as "39.8 Hz".
std::string Hz(float logF) {
    return Fixed(std::pow(10.0f, logF), 1, "Hz");
}

// The sweep leaves F3 at 0 when no grid point comes near -3 dB (a box tuned above the grid).
std::string F3(float logF3) {
    // The zero has to be caught before Hz sees it, since 10^0 would print as a believable "1.0
    // Hz".
    return logF3 == 0 ? "outside the grid" : Hz(logF3);
}

using Rows = ReportRows;

// The parameters are held in SI units and scaled row by row for reading: m³ by 1000 to litres, m²
// by 10000 to cm², kg and m by 1000 to g and mm. An Sd of 0.0213 m² reads "213.0 cm²". The Q rows
// are plain ratios and pass no unit.
Rows WooferRows(const Program& p) {
    const TransducerParams& w = p.woofer;
    const DerivedParams& d = p.derived;
    return {{"Fs", Fixed(w.Fs, 1, "Hz")},
            {"Qts (with Ragg)", Fixed(w.Qt, 3)},
            {"Qms", Fixed(w.Qm, 3)},
            {"Qes (with Ragg)", Fixed(w.Qe, 3)},
            {"Vas", Fixed(w.Vas * 1000, 1, "l")},
            {"Re", Fixed(w.Re, 2, "Ohm")},
            {"Znom", Fixed(w.Znom, 1, "Ohm")},
            {"Zmax", Fixed(w.Zmax, 1, "Ohm")},
            {"Sd", Fixed(w.Sd * 10000, 1, "cm²")},
            {"Mms", Fixed(w.Mms * 1000, 1, "g")},
            {"BL", Fixed(d.BxL, 2, "T·m")},
            {"Xmax", Fixed(w.Xmax * 1000, 2, "mm")},
            {"Pe", Fixed(w.Pe, 0, "W")},
            {"Ragg (added resistance)", Fixed(w.Ragg, 2, "Ohm")},
            {"Sensitivity (1 W in Re + Ragg, 1 m)", Fixed(d.Spl, 1, "dB")}};
}

// Areas, volumes and tunings come from the box design in SI units, while the ducts' count and
// diameters come from the plan in mm. Both must describe the same program, or the duct rows would
// contradict each other.
Rows BoxRows(const Program& p, const BuildPlan& plan) {
    const BoxDesign& b = p.box;
    Rows rows{{"Type", p.state.boxTypeText}};
    switch (ModelBoxOf(p.state.boxTypeText)) {
    case ModelBox::Reflex:
        rows.insert(rows.end(), {{"Vb (net)", Fixed(b.Vb * 1000, 1, "l")},
                                 {"Fb", Fixed(b.Fb, 1, "Hz")},
                                 {"Qb", Fixed(b.Qb, 1)},
                                 {"F3", F3(b.LogF3)}});
        // The Q is written out as text here and again in FilterNote, so a change to one needs the
        // same change in the other.
        if (b.B6On == 1) rows.push_back({"B6 filter", "Q 1.930 at " + Fixed(b.Faux, 1, "Hz")});
        break;
    case ModelBox::Closed:
        rows.insert(rows.end(), {{"Vb (net)", Fixed(b.Vb * 1000, 1, "l")},
                                 {"Qtc", Fixed(b.Qtc, 3)},
                                 {"Fc", Fixed(b.Fc, 1, "Hz")},
                                 {"F3", F3(b.LogF3)}});
        break;
    case ModelBox::Symmetric:
        rows.insert(rows.end(), {{"Vab2 (closed chamber, net)", Fixed(b.Vab2 * 1000, 1, "l")},
                                 {"Vb1 (vented chamber, net)", Fixed(b.Vb1 * 1000, 1, "l")},
                                 {"Fc = Fb", Fixed(b.Fc, 1, "Hz")},
                                 {"AlfaT", Fixed(b.AlfaT, 3)},
                                 {"q", Fixed(b.q, 3)},
                                 {"Fl", Hz(b.LogFl)},
                                 {"Fh", Hz(b.LogFh)}});
        break;
    case ModelBox::Radiator: {
        const RadiatorData& r = b.Radiator;
        rows.insert(rows.end(), {{"Vb (net)", Fixed(b.Vb * 1000, 1, "l")},
                                 {"Fb", Fixed(b.Fb, 1, "Hz")},
                                 {"Qb", Fixed(b.Qb, 1)},
                                 {"F3", Hz(b.LogF3)},
                                 {"Passive radiators", std::to_string(r.Count)},
                                 {"Radiator Fs", Fixed(r.Fs, 1, "Hz")},
                                 {"Radiator Qms", Fixed(r.Qms, 2)},
                                 {"Radiator Sd", Fixed(r.Sd * 10000, 1, "cm²")},
                                 {"Radiator Xmax", Fixed(r.Xmax * 1000, 2, "mm")},
                                 {"Radiator Vas", Fixed(r.Vas * 1000, 1, "l")},
                                 {"Radiator Mms", Fixed(r.Mms * 1000, 1, "g")},
                                 {"Added mass, each radiator", Fixed(b.RadiatorAddedMass * 1000, 1, "g")},
                                 {"fN (radiator with its added mass)", Fixed(b.RadiatorFn, 1, "Hz")}});
        return rows;  // no ducts
    }
    case ModelBox::None: break;
    }
    // A closed box passes over the duct rows but still gets the chain and room rows that follow.
    if (p.state.boxTypeText != box_type_text::Closed) {
        // A vent area of 0 means the vent has no design yet. The row then says so, and the count
        // and length rows are left out because the plan has no duct to describe.
        rows.push_back(
            {"Ducts, total area", b.VentArea > 0 ? Fixed(b.VentArea * 10000, 2, "cm²") : "not designed"});
        if (b.VentArea > 0) {
            const DuctSet& d = plan.ducts;
            rows.push_back({"Ducts", std::to_string(d.count) + " × " + Fixed(d.innerMm / 10, 2, "cm") +
                                         " inside (" + Fixed(d.outerMm / 10, 2, "cm") + " outside)"});
            // Flagged where it is shown; the fit of the parts gives the numbers and what would fit.
            const bool straight = d.lengthMm <= plan.innerDepthMm - d.innerMm;
            // A duct counts as straight when one inner diameter stays free behind its inner end:
            // with 300 mm of inner depth and a 70 mm duct, lengths up to 230 mm pass. The length
            // shown is converted from metres to cm.
            rows.push_back({"Duct length",
                            Fixed(b.VentLength * 100, 2, "cm") + " each" +
                                (straight ? "" : ", too long to fit straight: see the fit of the parts")});
        }
    }
    rows.push_back({"Before the woofer", ChainInEnglish(b.Chain)});
    rows.push_back({"Room", RoomInEnglish(b.Chain.room)});
    return rows;
}

// The B6 filter's largest lift, found on a fine sweep about its tuning.
std::pair<float, float> B6Peak(float Faux) {
    // The sweep takes 2001 points evenly spaced in the logarithm, from 10^-0.3 (about 0.5) to
    // 10^0.6 (about 4) times Faux. For Faux = 30 Hz that is 15 Hz to 119 Hz. A second-order
    // high-pass of Q 1.930 peaks near 1.07 times its tuning, well inside this span.
    float gain = 0, at = 0;
    for (int i = 0; i <= 2000; ++i) {
        const float f = Faux * std::pow(10.0f, -0.3f + 0.9f * static_cast<float>(i) / 2000);
        const float g = B6FilterGain(f, Faux);
        if (g > gain) gain = g, at = f;
    }
    // The gain is an amplitude ratio, hence 20 and not 10 before the logarithm: a ratio of 2 is
    // 6.0 dB. The caller unpacks the pair in this order, decibels first and then the frequency.
    return {20 * std::log10(gain), at};
}

std::string FilterNote(const Program& p) {
    // The empty string is a signal as well as a text: the overview table and the design's section
    // test it to decide whether the filter is mentioned at all.
    if (ModelBoxOf(p.state.boxTypeText) != ModelBox::Reflex || p.box.B6On != 1) return "";
    const auto [dB, at] = B6Peak(p.box.Faux);
    return "A B6 design: it needs its active filter before the amplifier, a second-order high-pass at Faux = " +
           Fixed(p.box.Faux, 1, "Hz") + ", Q = 1.930, gain +" + Fixed(dB, 1, "dB") + " at its peak, " +
           Fixed(at, 1, "Hz") +
           ". Every curve and limit here includes it; without it the box is not the one designed.";
}

std::string Cm(float mm) {
    return Fixed(mm / 10, 1, "cm");
}

}  // namespace

const char* LimitName(Limit limit) {
    // The switch has no default, so a compiler that warns of unhandled enumerators can point here
    // when a limit is added. The empty string after it is reached only by a value outside the four
    // cases.
    switch (limit) {
    case Limit::Xmax: return "Xmax";
    case Limit::Pe: return "Pe";
    case Limit::Duct: return "duct velocity";
    case Limit::RadiatorXmax: return "radiator Xmax";
    }
    return "";
}

LeastLimit LeastLimitAt(const ExportPoint& e, const ExportSheet& sheet) {
    // Pe is the starting point because it applies to every design. The comparisons are strict, so
    // a tie keeps the limit found first: Pe, then Xmax, then the duct, then the radiator. With Pe
    // 100 W, Xmax 60 W and duct 45 W the result is 45 W and Limit::Duct.
    LeastLimit least{e.maxPowerPe, Limit::Pe};
    if (e.maxPowerXmax < least.power) least = {e.maxPowerXmax, Limit::Xmax};
    // The duct and radiator figures count only when the sheet says the design has such a part;
    // otherwise their value in the point is ignored.
    if (sheet.hasDuct && e.maxPowerVelocity < least.power) least = {e.maxPowerVelocity, Limit::Duct};
    if (sheet.hasRadiator && e.maxPowerRadiatorXmax < least.power)
        least = {e.maxPowerRadiatorXmax, Limit::RadiatorXmax};
    return least;
}

float SplAtPower(const ExportPoint& e, float power, float Znom) {
    // The point's SPL is for SplVolts, so the power is turned into volts squared across Znom and
    // compared with that. For 100 W on 8 Ohm, 800 / 2.83^2 is 99.9, which adds 20.0 dB. A power of
    // 0 gives minus infinity, which CurveArray refuses.
    return e.spl + 10.0f * std::log10(power * Znom / (SplVolts * SplVolts));
}

void DescribeBuild(const Program& p, ReportDesign& d) {
    // The type and the plan must already be set in d. The results are plain text in closing and
    // buildNotes, which the page escapes later, so no markup belongs in them.
    const BuildPlan& plan = d.plan;
    const std::string cutOut = "about " + Cm(WooferCutOutMm(p.woofer.Sd)) + " from its cone";
    // Two ducts of 110 mm read "2 ducts (11.00 cm outside)" and a single one "duct (11.00 cm
    // outside)", to follow the word "the". The text is empty without ducts, so each use checks the
    // count first.
    const std::string ducts =
        plan.ducts.count > 0
            ? (plan.ducts.count > 1 ? std::to_string(plan.ducts.count) + " ducts (" : "duct (") +
                  Fixed(plan.ducts.outerMm / 10, 2, "cm") + " outside)"
            : "";
    switch (d.type) {
    case ModelBox::Closed:
        d.closing = "Cut the baffle's hole for the woofer (" + cutOut +
                    ") from the maker's drawing; a closed box has no ducts.";
        break;
    case ModelBox::Reflex:
        d.closing = plan.ducts.count > 0
                        ? "Cut the baffle's holes for the woofer (" + cutOut + ") and the " + ducts +
                              " from the makers' drawings."
                        : "Cut the baffle's hole for the woofer (" + cutOut +
                              "); the vent is not designed yet: design it before the baffle is cut.";
        break;
    case ModelBox::Radiator:
        d.closing = "Cut the baffle's hole for the woofer (" + cutOut +
                    ") and the passive radiators' (below) from the makers' drawings; the box has no ducts.";
        break;
    case ModelBox::Symmetric:
        // The plan lists the vented chamber first and the closed one last; front() and back() rely
        // on that order.
        d.buildNotes = {
            "The vented chamber (Vb1, " + FixedNumber(plan.chambers.front().innerHeightMm, 0) +
                " mm high inside) sits above the closed chamber (Vab2, " +
                FixedNumber(plan.chambers.back().innerHeightMm, 0) + " mm), the divider between them.",
            "The woofer is mounted on the divider, its motor in the closed chamber and its cone facing the "
            "vented chamber: the front has no hole for it.",
            "The ducts go through the front within the vented chamber's height and open into it; they are the "
            "box's only outlet."};
        d.closing =
            "Cut the woofer's hole in the divider (" + cutOut + ")" +
            (plan.ducts.count > 0 ? " and the holes of the " + ducts + " in the front's vented-chamber part"
                                  : "; the vent is not designed yet") +
            ", from the makers' drawings.";
        break;
    case ModelBox::None: break;
    }
}

ReportDesign ReportDesignOf(const Program& p, const std::string& label, const ReportRequest& request,
                            const ExportReach& reach) {
    // The order of the steps matters. The plan needs the request's allowances, the box rows need
    // the plan, and the checks, figures and build notes are handed d itself, so the fields they
    // read must be filled before them.
    ReportDesign d;
    d.label = label;
    d.type = ModelBoxOf(p.state.boxTypeText);
    const bool b6 = d.type == ModelBox::Reflex && p.box.B6On == 1;
    d.title = p.woofer.Maker + " " + p.woofer.Name + p.state.pushPullLabel + " in " + p.state.boxTypeText +
              (b6 ? " B6 (with its active filter)" : "");
    d.sheet = ExportSheetOf(p, reach, request.limits);
    d.Le = reach.Le, d.R2 = reach.R2, d.L2 = reach.L2;
    const RoomSetting& room = p.box.Chain.room;
    // A room profile changes the response even in half space, so both conditions must hold before
    // the charts may be headed "half space".
    d.halfSpace = room.space == RadiationSpace::HalfSpace && room.profile == RoomProfileKind::None;
    d.plan = BuildPlanOf(p, request.allowances);
    d.woofer = WooferRows(p);
    d.box = BoxRows(p, d.plan);
    d.Pe = p.woofer.Pe;
    d.Znom = p.woofer.Znom;
    // Kept in mm to match the excursion curve, on whose chart it is drawn as a limit line.
    d.XmaxMm = p.woofer.Xmax * 1000;
    // 2.83 V gives 2.83^2 / R W in the resistance R the sensitivity is rated on, as the sheet's.
    d.sensitivity = p.derived.Spl + 10.0f * std::log10(SplVolts * SplVolts / (p.woofer.Re + p.woofer.Ragg));
    // A negative volume in the request means that none was given and the plan estimated it from
    // the cone.
    d.driverEstimated = request.allowances.driverLitres < 0;
    // The last chamber is the one that holds the woofer's motor: the closed chamber of a symmetric
    // box, or the sole chamber of a box with one. The plan must therefore have at least one
    // chamber.
    d.driverLitres = d.plan.chambers.back().driverLitres;
    d.filterNote = FilterNote(p);
    const float velocityLimit = request.limits.ductVelocityLimit;
    d.limitChecks = LimitChecks(d, velocityLimit);
    d.fitChecks = FitChecks(p, d, velocityLimit);
    d.figures = Figures(p, d);
    DescribeBuild(p, d);
    return d;
}

}  // namespace tvx
