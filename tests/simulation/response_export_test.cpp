// The export formats: files that read back by their rules to the very values of the sheet,
// numbers that survive the trip as text, and comment lines that say what was exported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>

#include "platform/numbers/number_text.h"
#include "platform/screen/cp437.h"
#include "simulation/response_export.h"
#include "simulation/simulation.h"
#include "tests/testing/designed_boxes.h"
#include "tests/testing/export_files.h"
#include "transducer/transducer.h"

namespace tvx {
namespace {

using namespace tvx::testing;

ExportSheet SweptSheet(Program& p, const LimitSettings& limits = {}) {
    p.con.fixedDate = "12-23-2026";
    ResponseSweep(p);
    PowerSweep(p);
    return ExportSheetOf(p, {}, limits);
}

TEST(ExportFormats, FilesReadBackToTheSheetsValues) {
    auto p = ReflexProgram();
    p->box.VentArea = 0.005f;
    const ExportSheet sheet = SweptSheet(*p);
    ASSERT_EQ(sheet.points.size(), 141u);

    const ReadTable frd = ReadFrdOrZma(FrdText(sheet));
    const ReadTable zma = ReadFrdOrZma(ZmaText(sheet));
    const ReadTable csv = ReadCsv(CsvText(sheet));
    EXPECT_EQ(frd.comments.size(), sheet.comments.size() + 1) << "and one line naming the columns";
    EXPECT_EQ(zma.comments.size(), sheet.comments.size() + 1);
    EXPECT_EQ(csv.header,
              "frequency_hz,spl_2.83v_1m_db_with_ragg,level_db_with_ragg,impedance_ohm,impedance_phase_deg,"
              "group_delay_ms_with_ragg,max_power_w_at_woofer_with_ragg,max_spl_db_with_ragg,"
              "cone_excursion_peak_mm_with_ragg,duct_air_velocity_peak_m_s_with_ragg,"
              "max_power_by_xmax_w_at_filter_input_with_ragg,max_power_by_pe_w_at_filter_input,"
              "max_power_by_duct_velocity_w_at_filter_input_with_ragg");
    ASSERT_EQ(frd.rows.size(), 141u);
    ASSERT_EQ(zma.rows.size(), 141u);
    ASSERT_EQ(csv.rows.size(), 141u);
    for (std::size_t i = 0; i < 141; ++i) {
        const ExportPoint& e = sheet.points[i];
        EXPECT_EQ(frd.rows[i], (std::vector<float>{e.frequency, e.splWithoutRagg, e.phaseWithoutRagg})) << i;
        EXPECT_EQ(zma.rows[i], (std::vector<float>{e.frequency, e.impedance, e.impedancePhase})) << i;
        EXPECT_EQ(csv.rows[i],
                  (std::vector<float>{e.frequency, e.spl, e.level, e.impedance, e.impedancePhase,
                                      e.groupDelayMs, e.maxPower, e.maxSpl, e.excursionMm, e.ductVelocity,
                                      e.maxPowerXmax, e.maxPowerPe, e.maxPowerVelocity}))
            << i;
    }
}

// For the strictest readers: columns parted by one blank, comment lines in ASCII only.
TEST(ExportFormats, FrdAndZmaAreBlankSeparatedAndAscii) {
    auto p = ReflexProgram();
    p->woofer.Maker = "Klangmöbel", p->woofer.Name = "W10 2Ω µ²";
    const ExportSheet sheet = SweptSheet(*p);
    for (const std::string& text : {FrdText(sheet), ZmaText(sheet)}) {
        EXPECT_EQ(text.find('\t'), std::string::npos);
        EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return (c >= ' ' && c < 0x7F) || c == '\n'; }));
        EXPECT_NE(text.find("* Woofer: Klangmobel W10 2Ohm u2\n"), std::string::npos) << text.substr(0, 300);
        std::istringstream lines(text);
        std::string row;
        while (std::getline(lines, row) && row.starts_with('*')) {
        }
        EXPECT_EQ(std::count(row.begin(), row.end(), ' '), 2) << row;
    }
    EXPECT_EQ(ToAscii("Ç°±≤ĀЖ\x01"), "Cdeg+-<=?? ");
}

// A closed box has no duct: its velocity cells are empty, not a made-up zero.
TEST(ExportFormats, ClosedBoxLeavesTheDuctCellsEmpty) {
    auto p = ClosedProgram();
    const ExportSheet sheet = SweptSheet(*p);
    const ReadTable csv = ReadCsv(CsvText(sheet));
    ASSERT_EQ(csv.rows.size(), 141u);
    for (const std::vector<float>& row : csv.rows) {
        EXPECT_TRUE(std::isnan(row[9]) && std::isnan(row[12])) << row[0] << " Hz";
        EXPECT_GT(row[8], 0) << "the cone moves";
    }
}

// The radiator box's CSV ends with the radiators' two columns; the other boxes' has none.
TEST(ExportFormats, RadiatorBoxAddsItsTwoColumns) {
    auto p = RadiatorProgram(2);
    const ExportSheet sheet = SweptSheet(*p);
    const ReadTable csv = ReadCsv(CsvText(sheet));
    EXPECT_TRUE(csv.header.ends_with(
        ",radiator_excursion_peak_mm_with_ragg,max_power_by_radiator_xmax_w_at_filter_input_with_ragg"));
    ASSERT_EQ(csv.rows.size(), 141u);
    for (std::size_t i = 0; i < csv.rows.size(); ++i) {
        EXPECT_TRUE(std::isnan(csv.rows[i][9])) << "no duct";
        EXPECT_EQ(csv.rows[i].at(13), sheet.points[i].radiatorExcursionMm);
        EXPECT_EQ(csv.rows[i].at(14), sheet.points[i].maxPowerRadiatorXmax);
    }
    auto closed = ClosedProgram();
    EXPECT_EQ(ReadCsv(CsvText(SweptSheet(*closed))).header.find("radiator"), std::string::npos);
}

// The radiator box's fifth-order polynomials at the export's last frequency, 40 kHz, for a
// woofer of 5 Hz: (f/Fs)^10 lies past the single range, the response does not.
TEST(ExportSheet, RadiatorBoxReachesFortyKilohertzForALowFs) {
    auto p = RadiatorProgram(2);
    p->woofer.Fs = 5;
    ComputeDerived(*p);
    ResponseSweep(*p);
    PowerSweep(*p);
    const ExportSheet sheet = ExportSheetOf(*p, {1e-3f, 40000});
    ASSERT_EQ(sheet.points.back().frequency, 40000);
    EXPECT_NEAR(sheet.points.back().level, 0, 1e-3);  // far above resonance, with no Le in the level
    EXPECT_GT(sheet.points.back().excursionMm, 0);
}

// The test power defaults to Pe; excursion and velocity go with the voltage (the square root
// of the power), the power limits do not depend on it.
TEST(ExportSheet, LimitsFollowTheTestPowerWithPeByDefault) {
    auto p = ReflexProgram();
    p->box.VentArea = 0.005f;
    const ExportSheet atPe = SweptSheet(*p);
    EXPECT_EQ(atPe.testPower, p->woofer.Pe);
    const ExportSheet four = SweptSheet(*p, {4 * p->woofer.Pe, std::nullopt, DefaultDuctVelocityLimit});
    const ExportSheet looser = SweptSheet(*p, {std::nullopt, std::nullopt, 2 * DefaultDuctVelocityLimit});
    // A voltage gives the power it drives into Znom: 40 V in 8 Ohm is 200 W.
    EXPECT_FLOAT_EQ(SweptSheet(*p, {std::nullopt, 40.0f, DefaultDuctVelocityLimit}).testPower,
                    40.0f * 40.0f / p->woofer.Znom);
    for (std::size_t i = 0; i < 141; ++i) {
        const ExportPoint &a = atPe.points[i], &b = four.points[i];
        EXPECT_NEAR(b.excursionMm, 2 * a.excursionMm, 1e-5 * a.excursionMm) << i;
        EXPECT_NEAR(b.ductVelocity, 2 * a.ductVelocity, 1e-5 * a.ductVelocity) << i;
        EXPECT_NEAR(b.maxPowerXmax, a.maxPowerXmax, 1e-5 * a.maxPowerXmax) << i;
        EXPECT_NEAR(b.maxPowerVelocity, a.maxPowerVelocity, 1e-5 * a.maxPowerVelocity) << i;
        EXPECT_NEAR(looser.points[i].maxPowerVelocity, 4 * a.maxPowerVelocity, 1e-5 * a.maxPowerVelocity)
            << i;
        EXPECT_EQ(a.maxPowerPe, p->woofer.Pe);
    }
}

// 2.83 V in Re + Ragg is 2.83^2 / (Re + Ragg) W above the 1 W of Spl.
TEST(ExportSheet, SoundPressureIsFor283VoltsInReAndRagg) {
    for (float ragg : {0.0f, 1.5f}) {
        auto p = ClosedProgram();
        p->woofer.Ragg = ragg;
        p->woofer.Qe = p->derived.Qe0;
        ComputeDerived(*p);
        const ExportSheet sheet = SweptSheet(*p);
        const double expected = p->derived.Spl + 10 * std::log10(2.83 * 2.83 / (6 + ragg));
        for (const ExportPoint& e : sheet.points) EXPECT_NEAR(e.spl - e.level, expected, 1e-4) << ragg;
    }
}

TEST(ExportSheet, CommentsNameProgramDateWooferAndBox) {
    auto reflex = ReflexProgram();
    reflex->box.B6On = 1;
    reflex->box.Faux = 25;
    reflex->state.pushPullLabel = " (PUSH P. AFFR. SERIE)";
    const ExportSheet r = SweptSheet(*reflex);
    ASSERT_GE(r.comments.size(), 4u);
    EXPECT_EQ(r.comments[0], "TORVALEX vers. M/6, 12-23-2026");
    EXPECT_EQ(r.comments[1], "Woofer: ACME W300 (PUSH P. AFFR. SERIE)");
    EXPECT_EQ(r.comments[2].substr(0, 69),
              "BOX REFLEX: Vb = 0.0778 m^3, Fb = 30 Hz, Qb = 6.65, B6: Q = 1.930, Fa");
    EXPECT_EQ(r.comments[3],
              "Without the added resistance (Ragg = 0 Ohm), which a crossover program models as a "
              "series part: Spl = " +
                  ShortestNumber(reflex->derived.Spl0) + " dB/W/m (1 W in Re = 6 Ohm)");

    auto closed = ClosedProgram();
    EXPECT_EQ(SweptSheet(*closed).comments[2].substr(0, 29), "BOX CHIUSO: Vb = 0.05 m^3, Qt");
    auto symmetric = SymmetricProgram();
    EXPECT_EQ(SweptSheet(*symmetric).comments[2].substr(0, 37), "C. SIMMETRICO: Vab2 = 0.05 m^3, Vb1 =");
}

// No file is written with "inf" or "nan": the first value that is no finite number is named.
TEST(ExportSheet, AValueThatIsNoFiniteNumberIsNamed) {
    auto p = ReflexProgram();
    ExportSheet sheet = SweptSheet(*p);
    EXPECT_EQ(NonFiniteValue(sheet), "");
    sheet.points[3].impedance = std::numeric_limits<float>::quiet_NaN();
    sheet.points[5].maxPowerPe = std::numeric_limits<float>::infinity();
    EXPECT_EQ(NonFiniteValue(sheet),
              "the impedance at " + ShortestNumber(sheet.points[3].frequency) + " Hz is not a finite number");
    sheet.testPower = std::numeric_limits<float>::infinity();
    EXPECT_EQ(NonFiniteValue(sheet), "the test power is not a finite number");
}

// A box tuned above the grid has no F3 on it: the export says so instead of "F3 = 1 Hz".
TEST(ExportSheet, AnF3AboveTheGridIsSaidToLieOutsideIt) {
    auto closed = ClosedProgram(0.0001f);
    const ExportSheet sheet = SweptSheet(*closed);
    ASSERT_EQ(closed->box.LogF3, 0);
    EXPECT_NE(sheet.comments[2].find(", F3 outside the grid"), std::string::npos) << sheet.comments[2];
    EXPECT_EQ(sheet.comments[2].find("F3 = "), std::string::npos) << sheet.comments[2];
    auto tuned = ClosedProgram();
    EXPECT_NE(SweptSheet(*tuned).comments[2].find(", F3 = "), std::string::npos);
}

}  // namespace
}  // namespace tvx
