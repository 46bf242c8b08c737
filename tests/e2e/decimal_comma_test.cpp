// Under a locale whose decimal mark is a comma, every file and every standard output of the
// jobs without a window is byte for byte what it is in the C locale, and the files read the
// same: no number of the program goes through the C library's locale. (The golden roads run
// under the same locale in scenarios_test.cpp: the screens, the box files and the printouts.)
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "archive/archive.h"
#include "archive/driver_extensions.h"
#include "archive/driver_import.h"
#include "archive/driver_listing.h"
#include "enclosure/box_file_format.h"
#include "jobs/box_export.h"
#include "jobs/design_report.h"
#include "jobs/woofer_fit.h"
#include "tests/e2e/scenario_runner.h"
#include "tests/testing/decimal_comma_locale.h"
#include "tests/testing/report_boxes.h"
#include "tests/testing/woofer_circuit.h"

namespace tvx::e2e {
namespace {

namespace fs = std::filesystem;

// Driver tables in the three separators, with decimal commas where the convention gives them.
constexpr const char* CommaTable =
    "Maker;Name;Fs (Hz);Qts;Qes;Mms [g];Sd (cm2);Vas (l);Znom;Re (Ohm);Xmax (mm);Pe (W);Le (mH)\n"
    "ACME;W-SEMI;28,5;0,353;0,41;32,5;530,9;56,3;8;5,8;6,5;120;1,25\n";
constexpr const char* TabTable =
    "Maker\tName\tFs (Hz)\tQts\tQes\tMms [g]\tSd (cm2)\tVas (l)\tZnom\tRe (Ohm)\tXmax (mm)\tPe (W)\n"
    "ACME\tW-TAB\t31.5\t0,38\t0.45\t25\t350\t+22.5\t4\t3,2\t4.5\t80\n";
constexpr const char* PointTable =
    "Maker,Name,Fs (Hz),Qts,Qes,Mms [g],Sd (cm2),Vas (l),Znom,Re (Ohm),Xmax (mm),Pe (W)\n"
    "ACME,W-POINT,19.7,0.29,0.31,95.5,855,2.5e2,8,6.1,1.2e1,300\n";

using Outputs = std::map<std::string, std::string>;

// Every job's output on a drive of its own: the import of the three tables (what it says, the
// archive and its extension file), the export, the report, the listing and the drivers' CSV,
// the fit of impedance files, and a box file read and written again.
Outputs EveryJobsOutput() {
    Program p;
    Outputs out;
    const std::vector<std::string> boxes = testing::PutReportBoxes(p);
    const fs::path root = p.con.files.root();
    for (const auto& [name, table] : {std::pair{"semicolons.csv", CommaTable},
                                      std::pair{"tabs.csv", TabTable}, std::pair{"points.csv", PointTable}}) {
        WriteWholeFile(root / name, table);
        std::ostringstream said, errors;
        EXPECT_EQ(ImportDrivers(p, (root / name).string(), false, said, errors), 0) << errors.str();
        out[std::string("import ") + name] = said.str() + errors.str();
    }
    out["archive"] = ReadWholeFile(p.con.files.resolve(WooferArchivePath));
    out["extensions"] = ReadWholeFile(p.con.files.resolve(ExtensionFile));

    for (const std::string& box : boxes) {
        ExportRequest request;
        request.boxFile = box;
        request.frd = (root / "a.frd").string(), request.zma = (root / "a.zma").string();
        request.csv = (root / "a.csv").string();
        request.limits.testPower = 12.5f;
        std::ostringstream errors;
        EXPECT_EQ(ExportBox(p, request, errors), 0) << errors.str();
        for (const char* file : {"a.frd", "a.zma", "a.csv"})
            out[box + " " + file] = ReadWholeFile(root / file);
    }
    ReportRequest report;
    report.boxFiles = boxes;
    report.limits.testVolts = 2.83f;
    report.allowances.bracingPercent = 7.5f;
    report.allowances.panelMm = 18.5f;
    report.html = "-";
    std::ostringstream page, errors;
    EXPECT_EQ(WriteDesignReport(p, report, page, errors), 0) << errors.str();
    out["report"] = page.str();

    std::ostringstream table, csv;
    ListDrivers(p, {}, false, table);
    DriverFilter fs;
    fs.fs = {19.5f, 40.5f};
    ListDrivers(p, fs, true, csv);
    out["list"] = table.str();
    out["list csv"] = csv.str();
    out["export-drivers"] = ExportedDrivers(p);

    // The fit of two impedance files, written once in the C locale's form.
    static const std::string freeAir = testing::ZmaText(testing::WooferCircuit{}, 300, 0.01);
    static const std::string withMass = [] {
        testing::WooferCircuit loaded;
        loaded.addedMass = 0.0125;
        return testing::ZmaText(loaded, 300, 0.01);
    }();
    WriteWholeFile(root / "free.zma", freeAir);
    WriteWholeFile(root / "mass.zma", withMass);
    FitRequest fit;
    fit.freeFile = (root / "free.zma").string();
    fit.second = FitRequest::Second::AddedMass, fit.secondAmount = 12.5, fit.secondFile = (root / "mass.zma").string();
    fit.sd = 0.0215f, fit.wdrFile = "-";
    std::ostringstream wdr, fitTable;
    EXPECT_EQ(FitWoofer(p, fit, wdr, fitTable), 0) << fitTable.str();
    out["fit wdr"] = wdr.str();
    out["fit table"] = fitTable.str();

    const std::string stored = ReadWholeFile(p.con.files.resolve("\\HFX\\SPEAKERS\\SYMM.BX"));
    out["box file read and written"] = ComposeBoxFile(ParseBoxFile(stored));
    return out;
}

// The place where two texts part, with a little of each around it.
std::string WhereTheyPart(const std::string& a, const std::string& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const std::size_t from = at < 40 ? 0 : at - 40;
    return "at byte " + std::to_string(at) + "\n  C locale: " + a.substr(from, 80) +
           "\n  comma:    " + b.substr(from, 80);
}

TEST(DecimalComma, EveryJobWritesAndReadsTheSameBytes) {
    const Outputs plain = EveryJobsOutput();
    Outputs comma;
    {
        const testing::DecimalCommaLocale locale;
        ASSERT_TRUE(locale.active());
        comma = EveryJobsOutput();
    }
    ASSERT_EQ(plain.size(), comma.size());
    for (const auto& [name, bytes] : plain) {
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_TRUE(comma.at(name) == bytes)
            << name << " differs under a decimal comma: " << WhereTheyPart(bytes, comma.at(name));
    }
    EXPECT_NE(plain.at("list csv").find("ACME,W-SEMI,28.5,"), std::string::npos) << plain.at("list csv");
}

}  // namespace
}  // namespace tvx::e2e
