// Masks and values of any shape: UsingMask fails only with an overflow (6) for a value that
// is not finite; a value printed through a single numeric field fills the field exactly, or
// is marked with "%", and reads back rounded at the field's last decimal.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/errors/numbered_error.h"
#include "platform/screen/text.h"

using namespace tvx;

namespace {

[[noreturn]] void Fail(const char* what, const std::string& mask, float value, const std::string& out) {
    std::fprintf(stderr, "using mask: %s [mask '%s' value %.9g out '%s']\n", what, mask.c_str(),
                 static_cast<double>(value), out.c_str());
    std::abort();
}

// "##.###" shapes: hashes, at most one point, at least one hash. Returns the decimals, -1 if
// the mask is not one field alone.
int SingleFieldDecimals(const std::string& mask) {
    std::size_t hashes = 0, point = std::string::npos;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] == '#')
            ++hashes;
        else if (mask[i] == '.' && point == std::string::npos)
            point = i;
        else
            return -1;
    }
    if (hashes == 0) return -1;
    if (point == std::string::npos) return 0;
    return static_cast<int>(mask.size() - point - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    std::vector<float> values(in.ConsumeIntegralInRange<int>(0, 6));
    for (float& v : values) v = in.ConsumeFloatingPoint<float>();
    const std::string mask = in.ConsumeRandomLengthString(64);

    bool allFinite = true;
    for (float v : values) allFinite = allFinite && std::isfinite(v);
    std::string out;
    try {
        out = UsingMask(mask, values);
    } catch (const NumberedError& e) {
        if (e.number != err::Overflow || allFinite) Fail("unexpected error", mask, 0, "");
        return 0;
    }

    const int decimals = SingleFieldDecimals(mask);
    if (decimals < 0 || values.size() != 1 || !allFinite) return 0;
    const float value = values[0];
    const bool overflow = !out.empty() && out[0] == '%';
    if (!overflow && out.size() != mask.size()) Fail("field not filled exactly", mask, value, out);
    const float back = Val(overflow ? out.substr(1) : out);
    const double unit = std::pow(10.0, -decimals);
    const double error = std::fabs(static_cast<double>(back) - static_cast<double>(value));
    if (error > 0.5 * unit + 1e-6 * std::fabs(static_cast<double>(value)) + 1e-30)
        Fail("does not read back rounded", mask, value, out);
    return 0;
}
