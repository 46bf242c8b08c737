#pragma once
// The fixed logarithmic frequency grid shared by the sweeps, the graphs and the reports:
// x = log10 f starts at 1.0 and grows by the single-precision step 0.01 while x <= 2.4, which
// gives 141 points (the accumulated rounding keeps the last one just below 2.4).
namespace tvx {

constexpr float GridStart = 1.0f;
constexpr float GridStep = 0.01f;
constexpr float GridEnd = 2.4f;

int GridRow(float x);  // table row of a grid point: nearest integer of 100x - 100
float GridFrequency(float x);  // f = 10^x, Hz
// A progress dot is due before the points whose 100x has the integer part 110, 120 ... 230.
bool IsProgressPoint(float x);

}  // namespace tvx
