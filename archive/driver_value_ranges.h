#pragma once
// The range of every number a driver file gives: a value beyond it is a mistake of the file (a
// unit mixed up, a value typed twice), and would carry infinities into every curve and output.
// The rules of manual entry then hold within these ranges.
#include <string>

#include "archive/driver_extensions.h"
#include "transducer/data_sheet.h"

namespace tvx {

struct DriverValueRange {
    const char* name;
    const char* unit;  // SI, as the sheet holds the value
    float upper;  // the range is above 0 up to this
    float DataSheet::*sheet = nullptr;
    float DriverExtension::*extension = nullptr;
};

// What the extension file holds, read from it in the same ranges.
inline constexpr DriverValueRange LeRange{"Le", "H", 0.1f, nullptr, &DriverExtension::Le};
inline constexpr DriverValueRange RmsRange{"Rms", "kg/s", 1000, nullptr, &DriverExtension::Rms};
// The voice coil's second, lossy inductance and the resistance across it.
inline constexpr DriverValueRange R2Range{"R2", "Ohm", 10000, nullptr, &DriverExtension::R2};
inline constexpr DriverValueRange L2Range{"L2", "H", 0.1f, nullptr, &DriverExtension::L2};

// Above 0 (a value of 0 or less is unknown) and not above `upper`.
inline constexpr DriverValueRange DriverValueRanges[] = {
    {"Fs", "Hz", 10000, &DataSheet::Fs},
    {"Qm", "", 1000, &DataSheet::Qm},
    {"Qe", "", 1000, &DataSheet::Qe},
    {"Qt", "", 1000, &DataSheet::Qt},
    {"Mms", "kg", 1, &DataSheet::Mms},
    {"Cms", "m/N", 1, &DataSheet::Cms},
    {"Sd", "m^2", 1, &DataSheet::Sd},
    {"De", "m", 1, &DataSheet::De},
    {"Vas", "m^3", 10, &DataSheet::Vas},
    {"Znom", "Ohm", 1000, &DataSheet::Znom},
    {"Xmax", "m", 0.1f, &DataSheet::Xmax},
    {"Re", "Ohm", 1000, &DataSheet::Re},
    {"Zmax", "Ohm", 10000, &DataSheet::Zmax},
    {"BxL", "T m", 1000, &DataSheet::BxL},
    {"Pe", "W", 10000, &DataSheet::Pe},
    LeRange,
    RmsRange,
    R2Range,
    L2Range,
};

// The first value of the driver beyond its range, named with the range ("" when all are
// within): "Pe = 1e+38 W, beyond 0 to 10000 W".
std::string ValueBeyondRange(const DataSheet& sheet, const DriverExtension& extension);
// The same for one value.
std::string ValueBeyondRange(const DriverValueRange& range, float value);

}  // namespace tvx
