#include "simulation/response_grid.h"

#include "platform/numbers/checked_math.h"

namespace tvx {

int GridRow(float x) {
    return CInt(100.0f * x - 100.0f);
}

float GridFrequency(float x) {
    return Pow(10.0f, x);
}

bool IsProgressPoint(float x) {
    const int hundredX = static_cast<int>(Floor(100.0f * x));
    return hundredX >= 110 && hundredX <= 230 && hundredX % 10 == 0;
}

}  // namespace tvx
