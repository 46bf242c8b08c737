// Text to number and back: Val never fails but with an overflow (6) and never gives a value
// that is not finite; leading blanks and what follows the number do not change it; a number
// printed without mask reads back as itself. The reader under Val rounds as the C library does
// in the C locale (the harness never sets another), with a comma as the mark in comma mode;
// the shortest writer reads back exactly.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/errors/numbered_error.h"
#include "platform/numbers/number_text.h"
#include "platform/screen/text.h"

using namespace tvx;

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "val: %s [%s]\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const float value = Val(text);
        if (!std::isfinite(value)) Fail("a value that is not finite", text);
        // Leading blanks are skipped, and what follows the number is never read.
        if (Val("  " + text) != value) Fail("leading blanks change the value", text);
        if (Val(text + ",1") != value) Fail("a comma continues the number", text);
    } catch (const NumberedError& e) {
        if (e.number != err::Overflow) Fail("an error other than 6", text);
    }
    if (!text.empty() && NumberLength(text) == text.size() && text.find('\0') == std::string::npos) {
        const float reference = std::strtof(text.c_str(), nullptr);
        const std::optional<float> read = ReadNumber(text);
        if (std::isfinite(reference) != read.has_value() || (read && *read != reference))
            Fail("reads otherwise than the C library", text);
        std::string comma = text;
        for (char& c : comma)
            if (c == '.') c = ',';
        if (ReadNumber(comma, {.mark = DecimalMark::CommaOrPoint}) != read) Fail("comma mode reads otherwise", comma);
    }

    if (size < sizeof(float)) return 0;
    float x;
    std::memcpy(&x, data, sizeof x);
    if (!std::isfinite(x)) return 0;
    const std::string printed = NumberText(x);
    if (printed.size() < 3 || (printed.front() != ' ' && printed.front() != '-') || printed.back() != ' ')
        Fail("not sign position, digits, blank", printed);
    if ((printed.front() == '-') != (x < 0)) Fail("sign lost", printed);
    if (ReadNumber(ShortestNumber(x)) != x) Fail("the shortest text does not read back", ShortestNumber(x));
    const float back = Val(printed);
    // 7 significant digits: within a few units of the 7th digit.
    if (std::fabs(back - x) > 1e-6f * std::fabs(x)) Fail("does not read back", printed);
    return 0;
}
