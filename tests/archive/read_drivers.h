#pragma once
// What a driver-file reader hands on, collected for a test to look at.
#include <string>
#include <string_view>
#include <vector>

#include "archive/driver_import_sources.h"

namespace tvx::testing {

struct DriversRead {
    std::vector<SourceDriver> drivers;
    std::vector<std::string> notes;
};

// `reader` is ReadDriverTable, ReadDriverDatabase or ReadWdrDriver.
inline DriversRead ReadDrivers(void (*reader)(std::string_view, const DriverSink&), std::string_view text) {
    DriversRead read;
    reader(text, {[&](const SourceDriver& d) { read.drivers.push_back(d); },
                  [&](const std::string& note) { read.notes.push_back(note); }});
    return read;
}

}  // namespace tvx::testing
