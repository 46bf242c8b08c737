// The export with the voice coil's inductance from the extension file and beyond the grid:
// |Z| at 10 kHz against the terminal impedance solved in the test, the points above the grid,
// and the files of a woofer whose Le is unknown.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "archive/archive.h"
#include "archive/driver_extensions.h"
#include "archive/woofer_archive.h"
#include "enclosure/box_file_format.h"
#include "jobs/box_export.h"
#include "platform/files/files.h"
#include "tests/testing/export_files.h"
#include "tests/testing/file_bytes.h"

namespace tvx {
namespace {

using namespace tvx::testing;
namespace fs = std::filesystem;

struct Exported {
    ReadTable frd, zma, csv;
    TransducerParams woofer;  // as the box uses it
    float Vb = 0;
};

// A closed box of 50 litres on the example woofer AW-200, its record's line holding `Le` (and
// the coil's losses R2 parallel L2 when given).
Exported ExportClosedBox(float Le, const char* label, float toHz, float R2 = 0, float L2 = 0) {
    Program p;
    SeedExampleArchive(p);
    BoxFileContents box;
    box.boxKind = 2, box.header = BoxFileHeader("AW-200", label), box.Vb = 0.05f, box.date = "03-04-2026";
    WriteTextFile(p.con.files, "\\HFX\\SPEAKERS\\BOX.BX", ComposeBoxFile(box));
    if (Le > 0) {
        WooferArchive archive(p);
        for (long n = 1; n <= archive.recordCount(); ++n) {
            const TransducerParams w = DecodeWooferRecord(archive.readImage(n));
            if (w.Name == "AW-200") StoreExtensionLine(p, archive, n, w, {Le, 0, 0, "", "", R2, L2});
        }
    }
    const fs::path out = p.con.files.root();
    ExportRequest request{
        "BOX.BX", (out / "a.frd").string(), (out / "a.zma").string(), (out / "a.csv").string(), toHz, {}, {}};
    std::ostringstream errors;
    EXPECT_EQ(ExportBox(p, request, errors), 0) << errors.str();
    return {ReadFrdOrZma(FileBytes(out / "a.frd")), ReadFrdOrZma(FileBytes(out / "a.zma")),
            ReadCsv(FileBytes(out / "a.csv")), p.woofer, p.box.Vb};
}

// The woofer in a closed box as the textbook draws it at the terminals: Re and Le in series
// with the motional parallel circuit of Res = Zmax - Re, the mass Mms/BL^2 as a capacitance
// and the compliances of suspension and box, BL^2 Cms and BL^2 Vb / (rho c^2 Sd^2), as
// inductances. BL^2 = 2 pi Fs Mms Re / Qes. The coil's losses, when given, are R2 parallel L2
// in series with Le.
std::complex<double> ClosedBoxImpedance(const TransducerParams& w, double Vb, double Le, double f, double R2 = 0,
                                        double L2 = 0) {
    const double pi = 3.14159265358979, omega = 2 * pi * f, rhoC2 = 1.18 * 345.0 * 345.0;
    const double bl2 = 2 * pi * w.Fs * w.Mms * w.Re / w.Qe;
    const double cms = 1 / (std::pow(2 * pi * w.Fs, 2) * w.Mms);
    const double lSuspension = bl2 * cms, lBox = bl2 * Vb / (rhoC2 * w.Sd * w.Sd);
    const std::complex<double> j(0, 1);
    const std::complex<double> y = 1.0 / (double(w.Zmax) - w.Re) + 1.0 / (j * omega * lSuspension) +
                                   1.0 / (j * omega * lBox) + j * omega * (w.Mms / bl2);
    const std::complex<double> losses = R2 > 0 ? 1.0 / (1.0 / R2 + 1.0 / (j * omega * L2)) : 0.0;
    return double(w.Re) + j * omega * Le + losses + 1.0 / y;
}

TEST(ExportWithLe, ImpedanceAt10kHzIsThatOfTheVoiceCoilInSeries) {
    struct Case {
        const char* what;
        const char* label;
        double coilFactor;  // a pair wired in series has two coils in series
        const char* comment;
    } cases[] = {{"single woofer", "", 1, " Le = 0.001 H, a plain inductance in series with Re"},
                 {"pair in series", " (PUSH P. AFFR. SERIE)", 2,
                  " Le = 0.002 H, a plain inductance in series with Re"}};
    for (const Case& c : cases) {
        const Exported e = ExportClosedBox(0.001f, c.label, 0);
        const std::vector<float>* at10k = nullptr;
        for (const std::vector<float>& row : e.zma.rows)
            if (std::fabs(row[0] - 10000) < 50) at10k = &row;
        ASSERT_NE(at10k, nullptr) << c.what;
        const std::complex<double> z = ClosedBoxImpedance(e.woofer, e.Vb, 0.001 * c.coilFactor, (*at10k)[0]);
        EXPECT_NEAR((*at10k)[1], std::abs(z), 0.005 * std::abs(z)) << c.what;
        EXPECT_NEAR((*at10k)[2], std::arg(z) * 180 / 3.14159265358979, 0.5) << c.what;
        EXPECT_GT((*at10k)[1], 60 * c.coilFactor) << c.what;  // not Re alone
        EXPECT_EQ(e.zma.comments[e.zma.comments.size() - 2], c.comment) << c.what;
    }
}

// A coil with losses (LR-2) gives the impedance of its circuit at every point, far below a
// plain Le's at the top, and the current through it moves the pressure the same way.
TEST(ExportWithLe, CoilLossesGiveTheImpedanceOfTheirCircuit) {
    const Exported lossy = ExportClosedBox(0.0004f, "", 20000, 4, 0.0012f);
    const Exported without = ExportClosedBox(0, "", 20000);
    ASSERT_EQ(lossy.zma.rows.size(), without.frd.rows.size());
    for (std::size_t i = 0; i < lossy.zma.rows.size(); i += 30) {
        const double f = lossy.zma.rows[i][0];
        const std::complex<double> z = ClosedBoxImpedance(lossy.woofer, lossy.Vb, 0.0004, f, 4, 0.0012);
        EXPECT_NEAR(lossy.zma.rows[i][1], std::abs(z), 0.005 * std::abs(z)) << f;
        EXPECT_NEAR(lossy.zma.rows[i][2], std::arg(z) * 180 / 3.14159265358979, 0.5) << f;
        const std::complex<double> factor = ClosedBoxImpedance(lossy.woofer, lossy.Vb, 0, f) / z;
        EXPECT_NEAR(lossy.frd.rows[i][1] - without.frd.rows[i][1], 20 * std::log10(std::abs(factor)), 0.05) << f;
    }
    EXPECT_LT(lossy.zma.rows.back()[1], 60) << "4 + 2 pi 20 kHz 0.4 mH, not the 200 Ohm of a plain 1.6 mH";
    EXPECT_EQ(lossy.zma.comments[lossy.zma.comments.size() - 2],
              " Le = 4e-04 H in series with R2 = 4 Ohm parallel L2 = 0.0012 H (LR-2), in series with Re");
}

// The current through the coil, so the force on the cone and the pressure, falls by
// Z(without Le) / Z(with Le): the FRD of the same box with Le against the one without.
TEST(ExportWithLe, SoundPressureFallsAsTheCurrentThroughTheCoil) {
    const Exported with = ExportClosedBox(0.001f, "", 20000), without = ExportClosedBox(0, "", 20000);
    ASSERT_EQ(with.frd.rows.size(), without.frd.rows.size());
    for (std::size_t i = 0; i < with.frd.rows.size(); i += 25) {
        const double f = with.frd.rows[i][0];
        const std::complex<double> factor = ClosedBoxImpedance(with.woofer, with.Vb, 0, f) /
                                            ClosedBoxImpedance(with.woofer, with.Vb, 0.001, f);
        EXPECT_NEAR(with.frd.rows[i][1] - without.frd.rows[i][1], 20 * std::log10(std::abs(factor)), 0.05)
            << f;
        double phase = with.frd.rows[i][2] - without.frd.rows[i][2];
        phase -= 360 * std::round(phase / 360);
        EXPECT_NEAR(phase, std::arg(factor) * 180 / 3.14159265358979, 0.5) << f;
        EXPECT_EQ(with.csv.rows[i][2], without.csv.rows[i][2]) << "the level of graph 1 stays, " << f;
    }
    // At 10 kHz the coil's 63 Ohm take the pressure down by about 20 dB.
    EXPECT_LT(with.frd.rows[300][1] - without.frd.rows[300][1], -18);
}

TEST(ExportWithLe, AboveTheGridTheStepGoesOnToTheEndAsked) {
    struct Case {
        const char* what;
        float Le, toHz;
        float last;
        std::size_t rows;  // 141 grid points, then 100 a decade
    } cases[] = {
        {"Le known: to 20 kHz", 0.001f, 0, 20000, 141 + 189 + 1},  // 251 Hz .. 19.5 kHz, 20 kHz
        {"Le unknown: the grid", 0, 0, 0, 141},
        {"Le unknown, --to 1000", 0, 1000, 1000, 141 + 59 + 1},  // 257 .. 977 Hz, 1 kHz
        {"--to inside the grid", 0.001f, 100, 100, 100 + 1},  // 10 .. 97.7 Hz, 100 Hz
        {"--to at the limit", 0, HighestExportEndHz, HighestExportEndHz, 141 + 219 + 1},
    };
    for (const Case& c : cases) {
        const Exported e = ExportClosedBox(c.Le, "", c.toHz);
        ASSERT_EQ(e.zma.rows.size(), c.rows) << c.what;
        ASSERT_EQ(e.csv.rows.size(), c.rows) << c.what;
        if (c.last > 0) {
            EXPECT_EQ(e.zma.rows.back()[0], c.last) << c.what;
        }
        for (std::size_t i = 141; i + 1 < e.csv.rows.size(); ++i)
            EXPECT_NEAR(std::log10(e.csv.rows[i][0] / e.csv.rows[i - 1][0]), 0.01, 1e-4)
                << c.what << " " << i;
        for (const std::vector<float>& row : e.csv.rows)
            EXPECT_TRUE(std::isfinite(row[6]) && row[6] > 0) << c.what;
        if (c.Le == 0) {
            EXPECT_EQ(e.zma.comments[e.zma.comments.size() - 2],
                      " Le unknown: the impedance has no voice-coil inductance")
                << c.what;
        }
    }
    EXPECT_TRUE(IsExportEnd(LowestExportEndHz));
    EXPECT_FALSE(IsExportEnd(std::nextafter(LowestExportEndHz, 0.0f)));
    EXPECT_TRUE(IsExportEnd(HighestExportEndHz));
    EXPECT_FALSE(IsExportEnd(std::nextafter(HighestExportEndHz, 1e9f)));
}

}  // namespace
}  // namespace tvx
