// One evaluated design gathered for the report: its data as name and value rows, its curves
// (the export's sheet at the test power) and its build plan.
#include <cmath>

#include "jobs/design_report.h"
#include "platform/numbers/checked_math.h"
#include "platform/numbers/number_text.h"
#include "simulation/response_model.h"
#include "simulation/signal_chain_words.h"

namespace tvx {

namespace {

std::string Fixed(float x, int decimals, const char* unit = "") {
    return FixedNumber(x, decimals) + (*unit ? " " : "") + unit;
}

std::string Hz(float logF) {
    return Fixed(std::pow(10.0f, logF), 1, "Hz");
}

using Rows = std::vector<std::pair<std::string, std::string>>;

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

Rows BoxRows(const Program& p) {
    const BoxDesign& b = p.box;
    Rows rows{{"Type", p.state.boxTypeText}};
    switch (ModelBoxOf(p.state.boxTypeText)) {
    case ModelBox::Reflex:
        rows.insert(rows.end(), {{"Vb (net)", Fixed(b.Vb * 1000, 1, "l")},
                                 {"Fb", Fixed(b.Fb, 1, "Hz")},
                                 {"Qb", Fixed(b.Qb, 1)},
                                 {"F3", Hz(b.LogF3)}});
        if (b.B6On == 1) rows.push_back({"B6 filter", "Q 1.930 at " + Fixed(b.Faux, 1, "Hz")});
        break;
    case ModelBox::Closed:
        rows.insert(rows.end(), {{"Vb (net)", Fixed(b.Vb * 1000, 1, "l")},
                                 {"Qtc", Fixed(b.Qtc, 3)},
                                 {"Fc", Fixed(b.Fc, 1, "Hz")},
                                 {"F3", Hz(b.LogF3)}});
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
    if (p.state.boxTypeText != box_type_text::Closed) {
        rows.push_back(
            {"Ducts, total area", b.VentArea > 0 ? Fixed(b.VentArea * 10000, 2, "cm²") : "not designed"});
        if (b.VentArea > 0) rows.push_back({"Duct length", Fixed(b.VentLength * 100, 2, "cm")});
    }
    rows.push_back({"Before the woofer", ChainInEnglish(b.Chain)});
    rows.push_back({"Room", RoomInEnglish(b.Chain.room)});
    return rows;
}

}  // namespace

ReportDesign ReportDesignOf(const Program& p, const std::string& label, const ReportRequest& request,
                            const ExportReach& reach) {
    ReportDesign d;
    d.label = label;
    d.title = p.woofer.Maker + " " + p.woofer.Name + p.state.pushPullLabel + " in " + p.state.boxTypeText;
    d.woofer = WooferRows(p);
    d.box = BoxRows(p);
    d.sheet = ExportSheetOf(p, reach, request.limits);
    d.plan = BuildPlanOf(p, request.allowances);
    d.Pe = p.woofer.Pe;
    d.Znom = p.woofer.Znom;
    d.driverEstimated = request.allowances.driverLitres < 0;
    return d;
}

}  // namespace tvx
