#pragma once
// The designed box for other programs: FRD (frequency, SPL, phase) and ZMA (frequency,
// impedance, phase) text files with '*' comment lines on top, and a CSV table of every column
// the graphs show. Numbers are written in the C form with the fewest digits that read back as
// the same single-precision value.
#include <optional>
#include <string>
#include <vector>

#include "core/program.h"
#include "simulation/box_limits.h"

namespace tvx {

// One grid point, in physical units. The graphs' values include the added resistance where
// the graphs do; the FRD's are the woofer in its box without it, as the ZMA's impedance is.
struct ExportPoint {
    float frequency = 0;  // Hz
    float spl = 0;  // dB for 2.83 V at 1 m, with the added resistance
    float level = 0;  // dB, the relative level of graph 1 (with it)
    float groupDelayMs = 0;  // ms, of the acoustic response (with it)
    float impedance = 0;  // Ohm, as graph 2 (the woofer's terminals: without it)
    float impedancePhase = 0;  // degrees, as graph 2
    float maxPower = 0;  // W, as graph 3 (with it)
    float maxSpl = 0;  // dB, as graph 3 (with it)
    float splWithoutRagg = 0;  // dB for 2.83 V at 1 m at the woofer's terminals
    float phaseWithoutRagg = 0;  // degrees, of that acoustic response
    float excursionMm = 0;  // peak, at the test power (with it)
    float ductVelocity = 0;  // m/s peak at the test power (with it)
    float maxPowerXmax = 0, maxPowerPe = 0, maxPowerVelocity = 0;  // W (with it, but Pe)
};

struct ExportSheet {
    std::vector<std::string> comments;  // without the leading '*'
    std::vector<ExportPoint> points;  // frequency rising
    bool hasDuct = false;  // false: the duct columns are left empty
    float testPower = 0;  // W, rated on Znom
};

// The drive level of the limits and the duct velocity they allow.
struct LimitSettings {
    std::optional<float> testPower;  // W rated on Znom; none: the woofer's Pe
    std::optional<float> testVolts;  // rms; when given, the power it gives in Znom
    float ductVelocityLimit = DefaultDuctVelocityLimit;  // m/s peak
};

// The evaluated box of `p`: both sweeps have run, so every column of the table is filled.
ExportSheet ExportSheetOf(const Program& p, const LimitSettings& limits = {});

std::string FrdText(const ExportSheet& sheet);
std::string ZmaText(const ExportSheet& sheet);
std::string CsvText(const ExportSheet& sheet);

// The shortest C-locale text that reads back as exactly `x`.
std::string ExportNumber(float x);

}  // namespace tvx
