// Single-precision arithmetic with the program's numbered errors: a formula fed with
// implausible data stops with 5, 6 or 11 instead of carrying infinities along.
#include "platform/numbers/checked_math.h"

#include <cmath>

#include "platform/errors/numbered_error.h"

namespace tvx {

float Fin(float x) {
    if (!std::isfinite(x)) RaiseError(err::Overflow);
    return x;
}

float Div(float a, float b) {
    if (b == 0.0f) RaiseError(err::DivisionByZero);
    return Fin(a / b);
}

float Sqrt(float x) {
    if (x < 0.0f) RaiseError(err::IllegalCall);
    return Fin(std::sqrt(x));
}

float Cbrt(float x) {
    return std::cbrt(Fin(x));
}

float Ln(float x) {
    if (x <= 0.0f) RaiseError(err::IllegalCall);
    return Fin(std::log(x));
}

float Log10(float x, float ln10) {
    return Div(Ln(x), ln10);
}

float Exp(float x) {
    return Fin(std::exp(Fin(x)));
}

float Pow(float base, float e) {
    if (base < 0.0f && e != std::floor(e)) RaiseError(err::IllegalCall);
    if (base == 0.0f && e < 0.0f) RaiseError(err::DivisionByZero);
    return Fin(std::pow(Fin(base), Fin(e)));
}

float Atn(float x) {
    return std::atan(Fin(x));
}
float Sin(float x) {
    return std::sin(Fin(x));
}
float Cos(float x) {
    return std::cos(Fin(x));
}
float Floor(float x) {
    return std::floor(Fin(x));
}

float RoundEven(float x) {
    return std::nearbyint(Fin(x));
}

int16_t CInt(float x) {
    float r = RoundEven(x);
    if (r < -32768.0f || r > 32767.0f) RaiseError(err::Overflow);
    return static_cast<int16_t>(r);
}

}  // namespace tvx
