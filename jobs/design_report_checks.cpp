// What a design passes at its test power, whether its ducts and its woofer's cut-out fit the
// box the plan gives, and the figures a printed page keeps.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "enclosure/duct_length.h"
#include "jobs/design_report.h"
#include "platform/numbers/number_text.h"

namespace tvx {

namespace {

// Three figures are what a chart can be read to.
std::string Hz(float f) {
    return Fixed(f, f < 100 ? 1 : 0, "Hz");
}

std::string Watts(float w) {
    return Fixed(w, w < 10 ? 1 : 0, "W");
}

std::string Cm(float mm) {
    return Fixed(mm / 10, 1, "cm");
}

// Ducts are bought by their inside diameter to a tenth of a millimetre.
std::string DiameterCm(float mm) {
    return Fixed(mm / 10, 2, "cm");
}

std::string Times(float ratio) {
    return FixedNumber(ratio, 2) + " ×";
}

// A limit passed by less than 1 % (0.04 dB) is met: the B6 filter's gain nears 1 from above.
constexpr float LimitMargin = 1.01f;

// Where a ratio to a limit passes 1 over the design's points: the ranges and the worst point.
struct Excess {
    std::string ranges;  // "from 10.0 to 24.0 Hz and from ..."; "" when it never does
    float worst = 0, worstHz = 0;
    bool flat = true;  // the same ratio at every point
};

Excess Over(const std::vector<ExportPoint>& points, const std::function<float(const ExportPoint&)>& ratio) {
    Excess e;
    std::size_t start = 0;
    bool inside = false;
    const auto close = [&](std::size_t last) {
        const float from = points[start].frequency;
        e.ranges += std::string(e.ranges.empty() ? "" : " and ") + "from " +
                    FixedNumber(from, from < 100 ? 1 : 0) + " to " + Hz(points[last].frequency);
    };
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float r = ratio(points[i]);
        e.flat = e.flat && r == ratio(points.front());
        if (r > e.worst) e.worst = r, e.worstHz = points[i].frequency;
        const bool over = r > LimitMargin;
        if (over && !inside) start = i;
        if (!over && inside) close(i - 1);
        inside = over;
    }
    if (inside) close(points.size() - 1);
    return e;
}

// `worst` is the largest value with its ratio to the limit; where it is taken, unless flat.
ReportCheck LimitCheck(const std::string& what, const Excess& e, const std::string& worst) {
    const std::string most = worst + (e.flat ? " at every frequency" : " at " + Hz(e.worstHz));
    if (e.ranges.empty()) return {true, what + ": passes (at most " + most + ")"};
    return {false, what + ": exceeded " + e.ranges + " (up to " + most + ")"};
}

// The tuning of the vented chamber: the reflex box's, or the symmetric load's vented chamber.
struct Tuning {
    float volume = 0, hz = 0;
};

Tuning TuningOf(const Program& p, ModelBox type) {
    if (type == ModelBox::Symmetric) return {p.box.Vb1, p.box.Fc};
    return {p.box.Vb, p.box.Fb};
}

// How long a duct may run straight back from its panel: the inside depth less one duct
// diameter of clearance to the back wall; bent or along a side, the longest other inside side.
struct DuctRoom {
    float straightMm = 0, bentMm = 0;
    const char* longestSide = "";
};

DuctRoom RoomFor(const ReportDesign& d, float diameterMm) {
    const BuildPlan& plan = d.plan;
    // The symmetric load's ducts stay in its vented chamber.
    const float height =
        d.type == ModelBox::Symmetric ? plan.chambers.front().innerHeightMm : plan.innerHeightMm;
    const bool heightLongest = height >= plan.innerWidthMm;
    DuctRoom room;
    room.straightMm = plan.innerDepthMm - diameterMm;
    room.bentMm = std::max(height, plan.innerWidthMm) - diameterMm;
    room.longestSide = heightLongest
                           ? (d.type == ModelBox::Symmetric ? "the vented chamber's height" : "the height")
                           : "the width";
    return room;
}

std::string FitWords(const ReportDesign& d, float diameterMm, float lengthMm) {
    const DuctRoom room = RoomFor(d, diameterMm);
    if (lengthMm <= room.straightMm) return "fits straight";
    if (lengthMm <= room.bentMm) return std::string("bend it, or run it along ") + room.longestSide;
    return "fits neither straight nor along a side";
}

// The standard tubes that would do, one to four of a kind: the widest set whose length fits
// straight, and for each count the narrowest whose air passes the limit at the test power.
std::vector<ReportCheck> DuctChoices(const Program& p, const ReportDesign& d, float peakVelocity,
                                     float velocityLimit) {
    const Tuning t = TuningOf(p, d.type);
    const float areaNow = p.box.VentArea * 10000;  // cm^2
    std::string widest, passing;
    float widestArea = 0;
    for (int count = 1; count <= 4; ++count) {
        bool passed = false;
        for (float mm : StandardDuctDiametersMm) {
            const float area = DuctArea(count, mm / 10, p.state.pi);
            const float lengthMm = DuctLength(area, count, t.volume, t.hz) * 10;
            if (lengthMm < 25) continue;
            // The air's speed goes with the cone's volume velocity over the ducts' area.
            const float velocity = peakVelocity * areaNow / area;
            const std::string tube =
                std::to_string(count) + " × " + DiameterCm(mm) + ", " + Cm(lengthMm) + " long";
            if (lengthMm <= RoomFor(d, mm).straightMm && area > widestArea) {
                widestArea = area;
                widest = tube + " (their air " + Times(velocity / velocityLimit) + " the limit)";
            }
            if (!passed && velocity <= velocityLimit) {
                passed = true;
                passing +=
                    std::string(passing.empty() ? "" : "; ") + tube + " (" + FitWords(d, mm, lengthMm) + ")";
            }
        }
    }
    std::vector<ReportCheck> lines;
    if (!widest.empty()) lines.push_back({true, "the widest standard ducts that fit straight: " + widest});
    if (!passing.empty()) lines.push_back({true, "standard ducts whose air passes the limit: " + passing});
    return lines;
}

}  // namespace

// The effective diameter holds half the surround; the cut-out is about 1.1 times it, the frame
// 1.25 (12-inch woofers: 28 and 31 cm; 6.5-inch: 14.5 and 16.5 cm).
float WooferCutOutMm(float Sd) {
    return 1.1f * std::sqrt(4 * Sd / 3.14159265f) * 1000;
}

float WooferFrameMm(float Sd) {
    return 1.25f * std::sqrt(4 * Sd / 3.14159265f) * 1000;
}

std::vector<ReportCheck> LimitChecks(const ReportDesign& d, float velocityLimit) {
    const std::vector<ExportPoint>& points = d.sheet.points;
    const std::string at = " at " + Watts(d.sheet.testPower);
    std::vector<ReportCheck> checks;
    const Excess cone = Over(points, [&](const ExportPoint& e) { return e.excursionMm / d.XmaxMm; });
    checks.push_back(LimitCheck("Xmax" + at, cone,
                                "a cone excursion of " + Fixed(cone.worst * d.XmaxMm, 2, "mm") + ", " +
                                    Times(cone.worst) + " Xmax,"));
    // The coil gets |H|^2 times the input's power: Pe over its limit.
    const Excess coil = Over(points, [&](const ExportPoint& e) { return d.sheet.testPower / e.maxPowerPe; });
    checks.push_back(LimitCheck("Pe" + at, coil,
                                Watts(coil.worst * d.Pe) + " into the coil, " + Times(coil.worst) + " Pe,"));
    if (d.sheet.hasRadiator) {
        const Excess radiator =
            Over(points, [&](const ExportPoint& e) { return d.sheet.testPower / e.maxPowerRadiatorXmax; });
        checks.push_back(LimitCheck("radiator Xmax" + at, radiator,
                                    Times(radiator.worst) + " the power that takes it to Xmax,"));
    }
    if (d.sheet.hasDuct) {
        const Excess air = Over(points, [&](const ExportPoint& e) { return e.ductVelocity / velocityLimit; });
        checks.push_back(
            LimitCheck("duct air" + at, air,
                       Fixed(air.worst * velocityLimit, 1, "m/s") + ", " + Times(air.worst) + " the limit,"));
    }
    return checks;
}

std::vector<ReportCheck> FitChecks(const Program& p, const ReportDesign& d, float velocityLimit) {
    std::vector<ReportCheck> checks;
    const BuildPlan& plan = d.plan;
    const DuctSet& ducts = plan.ducts;
    if (ducts.count > 0) {
        const DuctRoom room = RoomFor(d, ducts.innerMm);
        const std::string set = "ducts, " + std::to_string(ducts.count) + " × " + DiameterCm(ducts.innerMm) +
                                " inside, " + Cm(ducts.lengthMm) + " long";
        const std::string depth = " in " + Cm(plan.innerDepthMm) +
                                  " of inside depth less one duct diameter (" + Cm(room.straightMm) + ")";
        if (ducts.lengthMm <= room.straightMm) {
            checks.push_back({true, set + ": fit straight" + depth});
        } else {
            std::string text = set + ": do not fit straight" + depth;
            text += ducts.lengthMm <= room.bentMm
                        ? std::string("; bend them, or run them along ") + room.longestSide + " (" +
                              Cm(room.bentMm) + " less one diameter)"
                        : "; not even along the longest inside side (" + Cm(room.bentMm) +
                              " less one diameter): use a slot along a side wall, or other ducts";
            checks.push_back({false, text});
        }
        // Side by side in their panel: the front's inside width, and the vented chamber's height.
        const float across = ducts.count * ducts.outerMm;
        const float height =
            d.type == ModelBox::Symmetric ? plan.chambers.front().innerHeightMm : plan.innerHeightMm;
        const bool fits = across <= plan.innerWidthMm && ducts.outerMm <= height;
        checks.push_back({fits, std::to_string(ducts.count) + " × " + DiameterCm(ducts.outerMm) +
                                    " outside, side by side in the front: " + Cm(across) + " of " +
                                    Cm(plan.innerWidthMm) + " inside width" +
                                    (fits ? ", fits" : ", does not fit")});
        float peak = 0;
        for (const ExportPoint& e : d.sheet.points) peak = std::max(peak, e.ductVelocity);
        const bool allPass = ducts.lengthMm <= room.straightMm && peak <= velocityLimit;
        if (!allPass)
            for (const ReportCheck& line : DuctChoices(p, d, peak, velocityLimit)) checks.push_back(line);
    }
    if (d.type == ModelBox::Symmetric) {
        const float cutOut = WooferCutOutMm(p.woofer.Sd), frame = WooferFrameMm(p.woofer.Sd);
        const float room = std::min(plan.innerWidthMm, plan.innerDepthMm);
        const bool fits = frame <= room;
        checks.push_back(
            {fits, "woofer on the divider: cut-out about " + Cm(cutOut) + ", frame about " + Cm(frame) +
                       " (from Sd; take the maker's drawing) in a divider of " + Cm(plan.innerWidthMm) +
                       " × " + Cm(plan.innerDepthMm) +
                       (fits ? ": fits"
                             : ": does not fit; the box must be " + Cm(frame) + " wide and deep inside")});
    }
    return checks;
}

namespace {

// The lowest frequency at which the response, rising from below, comes within `dB` of the
// sensitivity line; interpolated on the logarithmic axis.
std::string RisingPast(const ReportDesign& d, float dB) {
    const std::vector<ExportPoint>& points = d.sheet.points;
    const float target = d.sensitivity - dB;
    if (points.empty()) return "not reached";
    if (points.front().spl >= target) return "below " + Hz(points.front().frequency);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const ExportPoint &a = points[i - 1], &b = points[i];
        if (b.spl < target) continue;
        const float share = (target - a.spl) / (b.spl - a.spl);
        return Hz(a.frequency * std::pow(b.frequency / a.frequency, share));
    }
    return "not reached";
}

constexpr std::array<float, 8> SplTableHz = {20, 25, 31.5f, 40, 50, 63, 80, 100};

}  // namespace

ReportRows Figures(const Program& p, const ReportDesign& d) {
    ReportRows rows{
        {"Test power", Watts(d.sheet.testPower) + " at " +
                           (p.box.B6On == 1 && d.type == ModelBox::Reflex ? "the B6 filter's input"
                            : p.box.Chain.count > 0 ? "the input of the chain before the woofer"
                                                    : "the woofer")},
        {"F3 (−3 dB from the sensitivity line)", RisingPast(d, 3)},
        {"F10 (−10 dB)", RisingPast(d, 10)}};
    switch (d.type) {
    case ModelBox::Reflex:
    case ModelBox::Radiator: rows.push_back({"Fb", Hz(p.box.Fb)}); break;
    case ModelBox::Closed: rows.push_back({"Fc", Hz(p.box.Fc)}); break;
    case ModelBox::Symmetric:
        rows.push_back(
            {"Fl / Fh", Hz(std::pow(10.0f, p.box.LogFl)) + " / " + Hz(std::pow(10.0f, p.box.LogFh))});
        break;
    case ModelBox::None: break;
    }
    const auto delay = std::max_element(
        d.sheet.points.begin(), d.sheet.points.end(),
        [](const ExportPoint& a, const ExportPoint& b) { return a.groupDelayMs < b.groupDelayMs; });
    if (delay != d.sheet.points.end())
        rows.push_back(
            {"Peak group delay", Fixed(delay->groupDelayMs, 1, "ms") + " at " + Hz(delay->frequency)});
    for (float target : SplTableHz) {
        // The grid point nearest the frequency, named by its own.
        const auto nearest = std::min_element(
            d.sheet.points.begin(), d.sheet.points.end(), [&](const ExportPoint& a, const ExportPoint& b) {
                return std::abs(std::log(a.frequency / target)) < std::abs(std::log(b.frequency / target));
            });
        if (nearest == d.sheet.points.end()) continue;
        const LeastLimit least = LeastLimitAt(*nearest, d.sheet);
        rows.push_back({"Max SPL at " + Hz(nearest->frequency),
                        Fixed(SplAtPower(*nearest, least.power, d.Znom), 1, "dB") + " (" +
                            Watts(least.power) + ", " + LimitName(least.limit) + " binds)"});
    }
    return rows;
}

}  // namespace tvx
