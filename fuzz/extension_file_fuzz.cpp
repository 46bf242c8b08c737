// Any bytes a hand-edited or damaged extension file may hold: the lines that read are taken
// with their values in range, their texts valid UTF-8 without tabs or line ends, and written
// back they read as the same lines.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "archive/driver_extensions.h"
#include "archive/driver_value_ranges.h"
#include "platform/errors/shown_text.h"

using namespace tvx;

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "extension file: %s\n", what);
    std::abort();
}

void CheckText(const std::string& text) {
    if (ValidUtf8(text) != text) Fail("a text that is no UTF-8");
    if (text.find_first_of("\t\r\n") != std::string::npos) Fail("a tab or line end inside a text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ExtensionTable table = ParseExtensions(bytes);
    for (const auto& [n, line] : table) {
        if (n <= 0) Fail("a record number below 1");
        for (const DriverValueRange& range : {LeRange, RmsRange, R2Range, L2Range}) {
            const float x = line.data.*range.extension;
            if (!std::isfinite(x) || x < 0 || x > range.upper) Fail("a value out of its range");
        }
        if (line.data.voiceCoils < 0 || line.data.voiceCoils > 9) Fail("voice coils out of range");
        for (const std::string* text : {&line.maker, &line.name, &line.data.source, &line.data.fullName})
            CheckText(*text);
    }
    if (ParseExtensions(ExtensionText(table)) != table) Fail("the lines written back read otherwise");
    return 0;
}
