#pragma once
// What a crossover program reads from the export of a designed box: the FRD, ZMA and CSV files
// as text, read back by their formats' rules, one column per quantity. Tests judge these
// numbers, not the sheet the program built them from.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "simulation/response_export.h"
#include "simulation/simulation.h"
#include "tests/testing/export_files.h"

namespace tvx::testing {

// The FRD and ZMA describe the woofer at its own terminals (without the added resistance),
// the CSV the graphs' values (with it).
struct ExportedPoint {
    double frequency;  // Hz
    double spl;  // dB for 2.83 V at 1 m (FRD)
    double phase;  // degrees (FRD)
    double impedance;  // Ohm (ZMA)
    double impedancePhase;  // degrees (ZMA)
    double level;  // dB, relative (CSV)
    double delayMs;  // group delay (CSV)
};

// The place of a column in the CSV by its header name, as a reader finds it.
inline std::size_t CsvColumn(const ReadTable& csv, const std::string& name) {
    std::size_t index = 0, start = 0;
    for (;;) {
        const std::size_t end = csv.header.find(',', start);
        if (csv.header.substr(start, end - start) == name) return index;
        if (end == std::string::npos) break;
        start = end + 1;
        ++index;
    }
    ADD_FAILURE() << "no column " << name << " in " << csv.header;
    return index;
}

inline std::vector<ExportedPoint> ExportedPoints(Program& p) {
    ResponseSweep(p);
    PowerSweep(p);
    const ExportSheet sheet = ExportSheetOf(p);
    const ReadTable frd = ReadFrdOrZma(FrdText(sheet));
    const ReadTable zma = ReadFrdOrZma(ZmaText(sheet));
    const ReadTable csv = ReadCsv(CsvText(sheet));
    std::vector<ExportedPoint> points;
    if (frd.rows.size() != zma.rows.size() || frd.rows.size() != csv.rows.size()) {
        ADD_FAILURE() << "the three files hold different numbers of rows";
        return points;
    }
    const std::size_t level = CsvColumn(csv, "level_db_with_ragg");
    const std::size_t delay = CsvColumn(csv, "group_delay_ms_with_ragg");
    for (std::size_t i = 0; i < frd.rows.size(); ++i)
        points.push_back({frd.rows[i][0], frd.rows[i][1], frd.rows[i][2], zma.rows[i][1], zma.rows[i][2],
                          csv.rows[i].at(level), csv.rows[i].at(delay)});
    return points;
}

inline double DegreesOf(std::complex<double> z) {
    return std::arg(z) * 180 / M_PI;
}

// Phases that differ by whole turns are the same phase.
inline double PhaseDifference(double a, double b) {
    return std::remainder(a - b, 360.0);
}

// -d(arg H)/d(omega) in ms, by a central difference of a response given as a function of f.
template <class Response>
double GroupDelayMs(Response h, double f) {
    const double step = 1e-5 * f;
    return -std::arg(h(f + step) / h(f - step)) / (2 * M_PI * 2 * step) * 1000;
}

}  // namespace tvx::testing
