#include "enclosure/duct_length.h"

#include "platform/numbers/checked_math.h"

namespace tvx {

const std::array<float, 10> StandardDuctDiametersMm{26.4f, 33.6f,  43.6f,  56.6f,  73.6f,
                                                    93.6f, 118.6f, 133.6f, 153.6f, 193.6f};

float DuctArea(int ducts, float diameterCm, float pi) {
    const float radius = Div(diameterCm, 2.0f);
    return Fin(static_cast<float>(ducts) * pi * Fin(radius * radius));
}

float DuctLength(float areaCm2, int ducts, float volumeM3, float tuningHz) {
    return Div(Fin(30069.0f * areaCm2), Fin(tuningHz * tuningHz * volumeM3 * 1000.0f)) -
           Fin(0.823f * Sqrt(Div(areaCm2, static_cast<float>(ducts))));
}

namespace {

DuctVerdict Verdict(float lengthCm, float longest) {
    if (lengthCm < 2.5f) return DuctVerdict::TooShort;
    if (lengthCm > longest) return DuctVerdict::TooLong;
    return DuctVerdict::Usable;
}

}  // namespace

DuctVerdict ListedDuctVerdict(float lengthCm) {
    return Verdict(lengthCm, 99.0f);
}
DuctVerdict TypedDuctVerdict(float lengthCm) {
    return Verdict(lengthCm, 100.0f);
}

}  // namespace tvx
