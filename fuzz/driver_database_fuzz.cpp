// Any bytes a user may give the import as an XML driver database: reading them gives drivers,
// each with its line, or a DriverFileError, nothing else, and never recurses with the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "archive/driver_import_sources.h"

using namespace tvx;

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "driver database: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        ReadDriverDatabase(bytes, {[](const SourceDriver& d) {
                                       if (d.line < 1) Fail("a driver without its line");
                                   },
                                   [](const std::string&) {}});
    } catch (const DriverFileError&) {
    }
    return 0;
}
