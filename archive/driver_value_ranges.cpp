// The ranges of the values a driver file gives.
#include "archive/driver_value_ranges.h"

#include "platform/numbers/number_text.h"

namespace tvx {

std::string ValueBeyondRange(const DriverValueRange& range, float value) {
    // NaN compares false both ways: it is beyond every range.
    if (value <= 0 || (value <= range.upper)) return "";
    const std::string unit = *range.unit ? std::string(" ") + range.unit : "";
    return std::string(range.name) + " = " + ShortestNumber(value) + unit + ", beyond 0 to " +
           ShortestNumber(range.upper) + unit;
}

std::string ValueBeyondRange(const DataSheet& sheet, const DriverExtension& extension) {
    for (const DriverValueRange& range : DriverValueRanges) {
        const float value = range.sheet ? sheet.*range.sheet : extension.*range.extension;
        if (std::string beyond = ValueBeyondRange(range, value); !beyond.empty()) return beyond;
    }
    return "";
}

}  // namespace tvx
