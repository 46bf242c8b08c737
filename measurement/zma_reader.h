#pragma once
// An impedance file as the measurement programs write it: text lines of frequency, magnitude
// in Ohm and phase in degrees (or real and imaginary parts in Ohm, when the header says so).
// Comment lines start with * " # ; or ', a header row of words may stand before the data;
// columns are parted by blanks, tabs, commas or semicolons, and a decimal comma is read where
// the comma does not part the columns; any line end.
#include <complex>
#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace tvx {

struct ImpedancePoint {
    double f = 0;  // Hz
    std::complex<double> z;  // Ohm
};

using ImpedanceCurve = std::vector<ImpedancePoint>;  // by rising frequency

// A file that is no impedance file, with the line it fails on (0: the file as a whole).
struct ZmaError : std::runtime_error {
    ZmaError(int line, const std::string& reason);
    int line;
};

inline constexpr std::size_t ZmaFileLimit = std::size_t{1} << 20;  // bytes
inline constexpr std::size_t MinZmaPoints = 20;

// The points of the file's text, at least MinZmaPoints of them; ZmaError otherwise.
ImpedanceCurve ReadZma(std::string_view text);

}  // namespace tvx
