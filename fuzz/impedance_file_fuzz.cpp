// Any bytes a user may give --fit as an impedance file: reading them gives points or a
// ZmaError, and fitting those points gives a fit or NoResonance, nothing else.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "measurement/impedance_fit.h"

using namespace tvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ImpedanceCurve curve;
    try {
        curve = ReadZma(bytes);
    } catch (const ZmaError&) {
        return 0;
    }
    if (curve.size() < MinZmaPoints) {
        std::fprintf(stderr, "impedance file: fewer points than a fit needs were taken\n");
        std::abort();
    }
    try {
        FitFreeAir(curve);
    } catch (const NoResonance&) {
    }
    return 0;
}
