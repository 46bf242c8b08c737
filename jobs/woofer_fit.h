#pragma once
// A woofer measured on the bench, without a window: its parameters fitted to the impedance
// files a measurement program wrote (in free air, and with a known mass added to its cone or
// on a known closed volume), printed as a table with the uncertainty of each, and on request
// written as a .wdr driver file or stored in the woofer archive.
#include <iosfwd>
#include <string>

#include "core/program.h"
#include "measurement/second_measurement.h"

namespace tvx {

struct FitRequest {
    std::string freeFile;  // the impedance in free air
    enum class Second { None, AddedMass, ClosedVolume } second = Second::None;
    double secondAmount = 0;  // grams added, or litres of the box
    std::string secondFile;
    float sd = 0;  // m^2; 0 = not given
    float diameter = 0;  // m, the cone's effective diameter, when Sd is not given
    std::string maker, name;
    float znom = 0, xmax = 0, pe = 0;  // Ohm, m, W; 0 = not given
    std::string wdrFile;  // "" = none, "-" = standard output (the table then goes to `err`)
    bool store = false;
};

// What the fits give, for the table, the .wdr file and the archive.
struct FittedWoofer {
    FreeAirFit free;
    FreeAirFit second;  // when a second measurement was given
    MotorParameters motor;
};

// Returns the exit status: 0, or 1 after a message on `err` naming the file and what is wrong
// (nothing written then). Warnings of checks that failed go to `err` and leave the status 0.
int FitWoofer(Program& p, const FitRequest& request, std::ostream& out, std::ostream& err);

// The table of the fitted parameters (each with its uncertainty, the unknown ones said so)
// and the fits' rms errors.
std::string FitTable(const FitRequest& request, const FittedWoofer& woofer);

}  // namespace tvx
