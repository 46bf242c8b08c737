// The table of a fitted woofer: one row a parameter, its value to four significant digits, its
// uncertainty (one standard deviation, from the fit) to two, in the units a data sheet uses.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "jobs/woofer_fit.h"
#include "platform/numbers/number_text.h"
#include "platform/screen/text.h"

namespace tvx {

namespace {

// The order of the members matters, because FitTable builds its rows from plain brace lists.
// Values stay in SI here and are scaled only when RowText prints them.
struct Row {
    const char* label;
    double value = 0, sigma = 0;  // SI; value 0 = unknown; sigma NaN = not determined, < 0 = given
    double scale = 1;  // from SI to the unit shown
    const char* unit = "";
    std::string note;  // why a value is unknown, or where it came from
};

std::string Significant(double x, int digits) {
    if (!(x > 0) || !std::isfinite(x)) return "";
    // The decimals follow from the power of ten: with 4 digits, 31.42 has exponent 1 and gets 2
    // decimals, while 0.01234 has exponent -2 and gets 5. From 10000 on the count is held at 0, so
    // the whole part is printed in full and not rounded to four digits.
    const int decimals = std::clamp(digits - 1 - static_cast<int>(std::floor(std::log10(x))), 0, 12);
    return FixedNumber(x, decimals);
}

std::string RowText(const Row& r) {
    const std::string value = r.value > 0 ? Significant(r.value * r.scale, 4) : "unknown";
    // The order of the cases carries the meaning. An unknown value or a negative sigma leaves the
    // column blank; NaN is not below 0, so it gets past that test and reads "not determined". A
    // sigma of exactly 0 needs its own text, since Significant returns nothing for it.
    const std::string sigma = r.value <= 0 || r.sigma < 0 ? ""
                              : !std::isfinite(r.sigma) ? "not determined"
                              : "+- " + (r.sigma > 0 ? Significant(r.sigma * r.scale, 2) : "0");
    // The widths 14, 11 and 17 must match those of the heading in FitTable, or the columns no
    // longer line up. Trailing blanks are cut where a row has no unit or note.
    std::string line =
        PadRight(r.label, 14) + PadRight(value, 11) + PadRight(sigma, 17) + PadRight(r.unit, 6) + r.note;
    while (line.ends_with(' ')) line.pop_back();
    return line + "\n";
}

// The relative uncertainty of a product of powers of independent values: sum of (power * relative)^2.
double Relative(std::initializer_list<std::pair<double, double>> powerAndRelative) {
    double sum = 0;
    // Two factors of power 1 with relative errors 0.03 and 0.04 give the root of 0.0009 + 0.0016,
    // which is 0.05.
    for (const auto& [power, relative] : powerAndRelative) sum += power * relative * power * relative;
    return std::sqrt(sum);
}

std::string Name(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

std::string Percent(double x) {
    // Significant gives an empty text for 0, so the zero is supplied here. A negative x would also
    // read "0 %", so callers must sort out negative markers first.
    return Significant(x, 2) + (x > 0 ? " %" : "0 %");
}

}  // namespace

std::string FitTable(const FitRequest& q, const FittedWoofer& f) {
    const FreeAirWoofer& w = f.free.woofer;
    const FreeAirWoofer& s = f.free.sigma;
    const bool second = q.second != FitRequest::Second::None;
    const bool mass = q.second == FitRequest::Second::AddedMass;
    std::string text = "Woofer fitted to " + Name(q.freeFile) + " (free air, " + std::to_string(f.free.points) +
                       " points, " + Significant(f.free.fromHz, 3) + " to " + Significant(f.free.toHz, 3) + " Hz)";
    if (second)
        text += " and " + Name(q.secondFile) + " (" + Significant(q.secondAmount, 4) +
                (mass ? " g added to the cone)" : " litres closed box)");
    text += "\n" + PadRight("Parameter", 14) + PadRight("Value", 11) + PadRight("Uncertainty", 17) + "Unit\n";

    // In the Qts row each relative error is weighted by the other factor's share of the sum. With
    // Qms 4 and Qes 0.5, Qts is about 0.444 and the weights are 0.111 for Qms and 0.889 for Qes,
    // so the error of Qes counts most.
    const double qts = w.Qms * w.Qes / (w.Qms + w.Qes);
    const double ratio = w.Qms / w.Qes;
    // With Re 6 Ohm and the factors 4 and 0.5 the ratio is 8 and the peak 54 Ohm. Its uncertainty
    // joins the part from Re and the part from the ratio as independent errors.
    const double zmax = w.Re * (1 + ratio);
    const std::string noSecond = "needs a second measurement: --added-mass or --added-volume";
    const std::string noSd = "needs Sd: --sd or --diameter";
    // Gives the note for a motor value: blank when it is known, else the first cause that applies.
    // Sd is blamed last, once a second measurement exists and its resonance moved the right way.
    const auto motor = [&](const Estimate& e) {
        if (e.value > 0) return std::string();
        if (!second) return noSecond;
        if (f.motor.movedWrongWay) return std::string("the second resonance moved the wrong way");
        return noSd;
    };
    const MotorParameters& m = f.motor;
    const bool lossy = f.free.lossyInductance;
    std::vector<Row> rows = {
        {"Re", w.Re, s.Re, 1, "Ohm", ""},
        {"Fs", w.Fs, s.Fs, 1, "Hz", ""},
        {"Qms", w.Qms, s.Qms, 1, "", ""},
        {"Qes", w.Qes, s.Qes, 1, "", ""},
        {"Qts", qts, qts * Relative({{w.Qes / (w.Qms + w.Qes), s.Qms / w.Qms}, {w.Qms / (w.Qms + w.Qes), s.Qes / w.Qes}}),
         1, "", ""},
        {"Zmax", zmax,
         std::hypot(s.Re * (1 + ratio), w.Re * ratio * Relative({{1, s.Qms / w.Qms}, {1, s.Qes / w.Qes}})), 1, "Ohm",
         ""},
        {"Le", w.coil.Le, s.coil.Le, 1e3, "mH", lossy ? "series Le of LR-2" : "plain Le"},
    };
    if (lossy) {
        rows.push_back({"R2", w.coil.R2, s.coil.R2, 1, "Ohm", "parallel L2, in series with Le"});
        rows.push_back({"L2", w.coil.L2, s.coil.L2, 1e3, "mH", ""});
    }
    if (second)
        rows.push_back({mass ? "Fs with mass" : "Fs in box", f.second.woofer.Fs, f.second.sigma.Fs, 1, "Hz",
                        "Qes " + Significant(f.second.woofer.Qes, 4)});
    // The factor 1e3 serves three conversions: kg to g, m/N to mm/N, and cubic metres to litres.
    rows.push_back({"Mms", m.Mms.value, m.Mms.sigma, 1e3, "g", motor(m.Mms)});
    rows.push_back({"Cms", m.Cms.value, m.Cms.sigma, 1e3, "mm/N", motor(m.Cms)});
    rows.push_back({"Vas", m.Vas.value, m.Vas.sigma, 1e3, "l", motor(m.Vas)});
    rows.push_back({"BL", m.BL.value, m.BL.sigma, 1, "T m", motor(m.BL)});
    rows.push_back({"Rms", m.Rms.value, m.Rms.sigma, 1, "kg/s", motor(m.Rms)});
    // The sigma of -1 marks a value that was not fitted, so its uncertainty stays blank. The scale
    // turns 0.0214 square metres into 214.0 cm2.
    rows.push_back({"Sd", q.sd, -1, 1e4, "cm2",
                    q.sd <= 0 ? "not given: --sd or --diameter" : q.diameter > 0 ? "from the diameter" : "given"});
    for (const Row& r : rows) text += RowText(r);
    text += PadRight("rms error", 14) + Percent(f.free.rmsPercent) + " (free air)";
    if (second) text += ", " + Percent(f.second.rmsPercent) + (mass ? " (added mass)" : " (closed box)");
    text += "\n" + PadRight("Inductance", 14);
    // A negative lossyRmsPercent marks that no LR-2 fit was made, so it is tested before the last
    // branch, which compares the two errors and would print the marker as "0 %".
    if (lossy)
        text += "LR-2, Le in series with R2 parallel L2: rms error " + Percent(f.free.lossyRmsPercent) +
                ", a plain Le " + Percent(f.free.plainRmsPercent) + "\n";
    else if (f.free.lossyRmsPercent < 0)
        text += "a plain Le (the file ends below " + Significant(LossyInductanceFromHz, 1) + " Hz: no LR-2 fit)\n";
    else
        text += "a plain Le: LR-2 fits no better than two thirds of its rms error (" +
                Percent(f.free.lossyRmsPercent) + " against " + Percent(f.free.plainRmsPercent) + ")\n";
    return text;
}

}  // namespace tvx
