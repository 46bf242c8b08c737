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

// The rms voltage the sound pressure columns are given for (1 W in 8 Ohm), as the columns'
// headings say.
inline constexpr float SplVolts = 2.83f;

// One grid point, in physical units. The graphs' values include the added resistance where
// the graphs do; the FRD's are the woofer in its box without it, as the ZMA's impedance is.
struct ExportPoint {
    float frequency = 0;  // Hz
    float spl = 0;  // dB for 2.83 V at 1 m, with the added resistance
    float level = 0;  // dB, the relative level of graph 1 (with it)
    float groupDelayMs = 0;  // ms, of the acoustic response (with it)
    float impedance = 0;  // Ohm, as graph 2 (the woofer's terminals: without it)
    float impedancePhase = 0;  // degrees, as graph 2
    float maxPower = 0;  // W at the woofer, after any filter, as graph 3 (with it)
    float maxSpl = 0;  // dB, as graph 3 (with it)
    float splWithoutRagg = 0;  // dB for 2.83 V at 1 m at the woofer's terminals
    float phaseWithoutRagg = 0;  // degrees, of that acoustic response
    float excursionMm = 0;  // peak, at the test power (with it)
    float ductVelocity = 0;  // m/s peak at the test power (with it)
    // W at the B6 filter's input, without the filter at the woofer (with it, but Pe)
    float maxPowerXmax = 0, maxPowerPe = 0, maxPowerVelocity = 0;
    float radiatorExcursionMm = 0, maxPowerRadiatorXmax = 0;  // passive radiators, as those
};

struct ExportSheet {
    std::vector<std::string> comments;  // without the leading '*'
    std::vector<ExportPoint> points;  // frequency rising
    bool hasDuct = false;  // false: the duct columns are left empty
    bool hasRadiator = false;  // true: the CSV ends with the passive radiators' two columns
    float testPower = 0;  // W, rated on Znom, at the B6 filter's input
};

// The drive level of the limits and the duct velocity they allow.
struct LimitSettings {
    std::optional<float> testPower;  // W rated on Znom; none: the woofer's Pe
    std::optional<float> testVolts;  // rms; when given, the power it gives in Znom
    float ductVelocityLimit = DefaultDuctVelocityLimit;  // m/s peak
};

// How far the export reaches beyond what the graphs show.
struct ExportReach {
    float Le = 0;  // H, the voice coil's inductance, in series with Re; 0 = unknown
    float toHz = 0;  // the last frequency; 0 = the grid's last point
    // The coil's losses, R2 (Ohm) parallel L2 (H), in series with Le (the LR-2 model); 0 =
    // unknown, Le a plain inductance.
    float R2 = 0, L2 = 0;
};

// The evaluated box of `p`: both sweeps have run, so every column of the table is filled. On
// the grid the points are the table's; above the grid the model goes on with the grid's step
// up to `toHz`, which is the last point (the step before it is between a half and one and a
// half steps). With Le known (and its losses, when they are), the impedance, the sound pressures, their phase, the group delay
// and the limit columns include it; the relative level and graph 3's maximum power and SPL stay
// those of the graphs. The symmetric load's sound pressures and group delay have the vented
// chamber's loss, as its impedance and excursion do (graph 1 keeps the lossless band-pass).
// The limit columns are at the drive level and duct limit of `limits`, the drive taken at the
// B6 filter's input; graph 3's power is the power at the woofer.
ExportSheet ExportSheetOf(const Program& p, const ExportReach& reach = {}, const LimitSettings& limits = {});

// The first value of the sheet that is no finite number, named with its column and frequency
// ("" when every one is finite): a file is never written with "inf" or "nan" in it.
std::string NonFiniteValue(const ExportSheet& sheet);

std::string FrdText(const ExportSheet& sheet);
std::string ZmaText(const ExportSheet& sheet);
std::string CsvText(const ExportSheet& sheet);

}  // namespace tvx
