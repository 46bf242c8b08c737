#pragma once
// Duct arithmetic of the vent calculation: total area of N equal round ducts and the length
// of each that tunes the box, with the limits of a usable duct.
#include <array>

namespace tvx {

// The standard tube diameters of the KORVANDEL series, in millimetres.
extern const std::array<float, 10> StandardDuctDiametersMm;

float DuctArea(int ducts, float diameterCm, float pi);  // cm^2, all ducts together
// Length of each duct in cm for the total area in cm^2 of `ducts` equal ducts, a box in m^3 and
// a tuning in Hz. The end correction belongs to each duct, so it takes one duct's area.
float DuctLength(float areaCm2, int ducts, float volumeM3, float tuningHz);

enum class DuctVerdict { Usable, TooShort, TooLong };
// Listed standard diameters allow up to 99 cm, a typed diameter up to 100 cm; both need 2.5 cm.
DuctVerdict ListedDuctVerdict(float lengthCm);
DuctVerdict TypedDuctVerdict(float lengthCm);

}  // namespace tvx
