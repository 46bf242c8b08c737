// Any bytes a user may give the import as a .wdr driver file or a CSV table: reading them
// either gives drivers or a DriverFileError, nothing else, and a .wdr gives one driver.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "archive/driver_import_sources.h"

using namespace tvx;

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "driver files: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    int drivers = 0;
    try {
        ReadWdrDriver(bytes, {[&](const SourceDriver&) { ++drivers; }, nullptr});
        if (drivers != 1) Fail("a .wdr file gave other than one driver");
    } catch (const DriverFileError&) {
    }
    try {
        ReadDriverTable(bytes, {[](const SourceDriver& d) {
                                    if (d.line < 1) Fail("a driver without its line");
                                },
                                [](const std::string&) {}});
    } catch (const DriverFileError&) {
    }
    return 0;
}
