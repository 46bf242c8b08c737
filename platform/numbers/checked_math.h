#pragma once
// Single-precision arithmetic that raises the numbered errors the program relies on to catch
// implausible data: 5 (sqrt/log/pow of an illegal value), 6 (overflow), 11 (division by zero).
// Every formula of the program goes through these helpers.
#include <cstdint>

namespace tvx {

float Fin(float x);  // 6 when x is infinite or NaN; returns x
float Div(float a, float b);  // 11 when b == 0, 6 on overflow
float Sqrt(float x);  // 5 when x < 0
float Cbrt(float x);  // the real cube root; 6 when x is not finite
float Ln(float x);  // 5 when x <= 0
float Log10(float x, float ln10);  // ln(x)/ln10 as the program computes it
float Exp(float x);  // 6 on overflow
float Pow(float base, float e);  // 5 for a negative base with a non-integer exponent, 6 on overflow
float Atn(float x);  // principal value, radians
float Sin(float x);
float Cos(float x);
float Floor(float x);
float RoundEven(float x);  // nearest integer, ties to even (as float)
int16_t CInt(float x);  // nearest integer, ties to even; 6 outside -32768..32767

}  // namespace tvx
