#include "simulation/response_export.h"

#include <initializer_list>
#include <optional>

#include "platform/numbers/number_text.h"
#include "platform/screen/cp437.h"

namespace tvx {

namespace {

constexpr const char* LineEnd = "\n";

std::string Row(std::initializer_list<float> values, char separator) {
    std::string line;
    for (float v : values) {
        if (!line.empty()) line += separator;
        line += ShortestNumber(v);
    }
    return line + LineEnd;
}

std::string CsvRow(const std::vector<std::optional<float>>& cells) {
    std::string line;
    bool first = true;
    for (const std::optional<float>& cell : cells) {
        if (!first) line += ',';
        first = false;
        line += ShortestNumber(cell, "");
    }
    return line + LineEnd;
}

// Comment lines in ASCII, so that the strictest readers take a name such as "W10 2Ω".
std::string CommentedTable(const ExportSheet& sheet, const std::string& columns) {
    std::string text;
    for (const std::string& c : sheet.comments) text += "* " + ToAscii(c) + LineEnd;
    text += std::string("* ") + columns + LineEnd;
    return text;
}

}  // namespace

std::string NonFiniteValue(const ExportSheet& sheet) {
    if (!std::isfinite(sheet.testPower)) return "the test power is not a finite number";
    const std::pair<const char*, float ExportPoint::*> columns[] = {
        {"frequency", &ExportPoint::frequency},
        {"sound pressure", &ExportPoint::spl},
        {"level", &ExportPoint::level},
        {"group delay", &ExportPoint::groupDelayMs},
        {"impedance", &ExportPoint::impedance},
        {"impedance phase", &ExportPoint::impedancePhase},
        {"largest power", &ExportPoint::maxPower},
        {"largest sound pressure", &ExportPoint::maxSpl},
        {"sound pressure without Ragg", &ExportPoint::splWithoutRagg},
        {"phase without Ragg", &ExportPoint::phaseWithoutRagg},
        {"cone excursion", &ExportPoint::excursionMm},
        {"duct air velocity", &ExportPoint::ductVelocity},
        {"largest power by Xmax", &ExportPoint::maxPowerXmax},
        {"largest power by Pe", &ExportPoint::maxPowerPe},
        {"largest power by the duct velocity", &ExportPoint::maxPowerVelocity},
    };
    for (const ExportPoint& p : sheet.points)
        for (const auto& [name, value] : columns)
            if (!std::isfinite(p.*value))
                return std::string("the ") + name + " at " + ShortestNumber(p.frequency) + " Hz is not a finite number";
    return "";
}

std::string FrdText(const ExportSheet& sheet) {
    std::string text =
        CommentedTable(sheet, "Freq (Hz)  SPL " + ShortestNumber(SplVolts) + " V 1 m (dB)  Phase (deg)");
    for (const ExportPoint& p : sheet.points)
        text += Row({p.frequency, p.splWithoutRagg, p.phaseWithoutRagg}, ' ');
    return text;
}

std::string ZmaText(const ExportSheet& sheet) {
    std::string text = CommentedTable(sheet, "Freq (Hz)  Z (Ohm)  Phase (deg)");
    for (const ExportPoint& p : sheet.points) text += Row({p.frequency, p.impedance, p.impedancePhase}, ' ');
    return text;
}

std::string CsvText(const ExportSheet& sheet) {
    // The columns that include the added resistance, as the graphs do, say so; each power says
    // where it is taken: graph 3's at the woofer, the limits' at the B6 filter's input (the
    // woofer's when there is no filter).
    std::string text =
        "frequency_hz,spl_" + ShortestNumber(SplVolts) +
        "v_1m_db_with_ragg,level_db_with_ragg,impedance_ohm,impedance_phase_deg,"
        "group_delay_ms_with_ragg,max_power_w_at_woofer_with_ragg,max_spl_db_with_ragg,"
        "cone_excursion_peak_mm_with_ragg,duct_air_velocity_peak_m_s_with_ragg,"
        "max_power_by_xmax_w_at_filter_input_with_ragg,max_power_by_pe_w_at_filter_input,"
        "max_power_by_duct_velocity_w_at_filter_input_with_ragg";
    // The passive radiators' excursion and the power it allows, on a box that has them.
    if (sheet.hasRadiator)
        text += ",radiator_excursion_peak_mm_with_ragg,max_power_by_radiator_xmax_w_at_filter_input_with_ragg";
    text += LineEnd;
    // A box without ducts has no duct velocity: its cells stay empty.
    const auto duct = [&](float v) { return sheet.hasDuct ? std::optional<float>(v) : std::nullopt; };
    for (const ExportPoint& p : sheet.points) {
        std::vector<std::optional<float>> cells{p.frequency, p.spl, p.level, p.impedance, p.impedancePhase,
                                                p.groupDelayMs, p.maxPower, p.maxSpl, p.excursionMm,
                                                duct(p.ductVelocity), p.maxPowerXmax, p.maxPowerPe,
                                                duct(p.maxPowerVelocity)};
        if (sheet.hasRadiator) cells.insert(cells.end(), {p.radiatorExcursionMm, p.maxPowerRadiatorXmax});
        text += CsvRow(cells);
    }
    return text;
}

}  // namespace tvx
