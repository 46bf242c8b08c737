// Every unit spelling README lists for the CSV, XML and .wdr import, each with a value whose
// reading would show a wrong factor; the units refused; the CSV separators and their decimal
// comma rule. The expected values are the SI numbers as a user would type them in.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "archive/driver_import_sources.h"
#include "tests/archive/read_drivers.h"

namespace tvx {
namespace {

using Field = std::function<float(const SourceDriver&)>;

Field Sheet(float DataSheet::*field) {
    return [field](const SourceDriver& d) { return d.sheet.*field; };
}
Field Extension(float DriverExtension::*field) {
    return [field](const SourceDriver& d) { return d.extension.*field; };
}

struct Spelling {
    const char* column;  // as the header names it, "(unit)" included
    const char* value;
    Field field;
    float si;  // the value in SI units
};

TEST(CsvUnits, EverySpellingGivesItsFactor) {
    const Spelling cases[] = {
        {"Fs (Hz)", "31.5", Sheet(&DataSheet::Fs), 31.5f},
        {"Fs", "31.5", Sheet(&DataSheet::Fs), 31.5f},
        {"Mms (kg)", "0.0253", Sheet(&DataSheet::Mms), 0.0253f},
        {"Mms (g)", "25.3", Sheet(&DataSheet::Mms), 0.0253f},
        {"Cms (m/N)", "0.00094", Sheet(&DataSheet::Cms), 0.00094f},
        {"Cms (mm/N)", "0.94", Sheet(&DataSheet::Cms), 0.00094f},
        {"Cms (um/N)", "940", Sheet(&DataSheet::Cms), 0.00094f},
        {"Cms (µm/N)", "940", Sheet(&DataSheet::Cms), 0.00094f},
        {"Vas (m3)", "0.0563", Sheet(&DataSheet::Vas), 0.0563f},
        {"Vas (m^3)", "0.0563", Sheet(&DataSheet::Vas), 0.0563f},
        {"Vas (m³)", "0.0563", Sheet(&DataSheet::Vas), 0.0563f},
        {"Vas (l)", "56.3", Sheet(&DataSheet::Vas), 0.0563f},
        {"Vas (litres)", "56.3", Sheet(&DataSheet::Vas), 0.0563f},
        {"Vas (liters)", "56.3", Sheet(&DataSheet::Vas), 0.0563f},
        {"Vas (dm3)", "56.3", Sheet(&DataSheet::Vas), 0.0563f},
        {"Vas (dm^3)", "56.3", Sheet(&DataSheet::Vas), 0.0563f},
        {"Vas (dm³)", "56.3", Sheet(&DataSheet::Vas), 0.0563f},
        {"Sd (m2)", "0.0133", Sheet(&DataSheet::Sd), 0.0133f},
        {"Sd (m^2)", "0.0133", Sheet(&DataSheet::Sd), 0.0133f},
        {"Sd (m²)", "0.0133", Sheet(&DataSheet::Sd), 0.0133f},
        {"Sd (cm2)", "133", Sheet(&DataSheet::Sd), 0.0133f},
        {"Sd (cm^2)", "133", Sheet(&DataSheet::Sd), 0.0133f},
        {"Sd (cm²)", "133", Sheet(&DataSheet::Sd), 0.0133f},
        {"De (m)", "0.135", Sheet(&DataSheet::De), 0.135f},
        {"Dia (cm)", "13.5", Sheet(&DataSheet::De), 0.135f},
        {"Diameter (mm)", "135", Sheet(&DataSheet::De), 0.135f},
        {"Znom (Ohm)", "8", Sheet(&DataSheet::Znom), 8},
        {"Z (Ohms)", "8", Sheet(&DataSheet::Znom), 8},
        {"Impedance (Ω)", "8", Sheet(&DataSheet::Znom), 8},
        {"Re (Ohm)", "6.3", Sheet(&DataSheet::Re), 6.3f},
        {"Zmax (Ohm)", "41", Sheet(&DataSheet::Zmax), 41},
        {"BL (Tm)", "7.7", Sheet(&DataSheet::BxL), 7.7f},
        {"BxL (T m)", "7.7", Sheet(&DataSheet::BxL), 7.7f},
        {"BL (T·m)", "7.7", Sheet(&DataSheet::BxL), 7.7f},
        {"BL (T*m)", "7.7", Sheet(&DataSheet::BxL), 7.7f},
        {"BL (N/A)", "7.7", Sheet(&DataSheet::BxL), 7.7f},
        {"Xmax (m)", "0.0045", Sheet(&DataSheet::Xmax), 0.0045f},
        {"Xmax (mm)", "4.5", Sheet(&DataSheet::Xmax), 0.0045f},
        {"Pe (W)", "80", Sheet(&DataSheet::Pe), 80},
        {"Le (H)", "0.00105", Extension(&DriverExtension::Le), 0.00105f},
        {"Le (mH)", "1.05", Extension(&DriverExtension::Le), 0.00105f},
        {"Rms (kg/s)", "1.85", Extension(&DriverExtension::Rms), 1.85f},
        {"Rms (N s/m)", "1.85", Extension(&DriverExtension::Rms), 1.85f},
        {"Rms (N·s/m)", "1.85", Extension(&DriverExtension::Rms), 1.85f},
        {"Rms (Ns/m)", "1.85", Extension(&DriverExtension::Rms), 1.85f},
        {"vas [L]", "56.3", Sheet(&DataSheet::Vas), 0.0563f},  // square brackets, any case
        {"XMAX [MM]", "4.5", Sheet(&DataSheet::Xmax), 0.0045f},
    };
    for (const Spelling& c : cases) {
        const testing::DriversRead file = testing::ReadDrivers(
            ReadDriverTable, std::string("Maker,Name,") + c.column + "\nA,B," + c.value + "\n");
        ASSERT_EQ(file.drivers.size(), 1u) << c.column;
        EXPECT_EQ(file.drivers[0].problem, "") << c.column;
        EXPECT_EQ(c.field(file.drivers[0]), c.si) << c.column;
    }
}

TEST(CsvUnits, UnknownUnitsAndMissingRequiredOnesAreRefused) {
    const char* columns[] = {"Vas (gal)", "Mms (oz)", "Xmax (in)", "Le (uH)", "Sd (in2)", "Fs (kHz)",
                             "Rms (g/s)", "Vas",      "Le",        "Xmax",    "Mms",      "Sd"};
    for (const char* column : columns)
        EXPECT_THROW(testing::ReadDrivers(ReadDriverTable, std::string("Maker,Name,") + column + "\nA,B,1\n"),
                     DriverFileError)
            << column;
}

TEST(CsvSeparators, EachWithItsDecimalCommaRule) {
    struct Case {
        const char* what;
        const char* text;
        float qts;
        const char* problem;
    } cases[] = {
        {"comma: a point", "Maker,Name,Qts\nA,B,0.353\n", 0.353f, ""},
        {"comma: a decimal comma is no number", "Maker,Name,Qts\nA,B,\"0,353\"\n", 0,
         "Qt \"0,353\" is not a number"},
        {"semicolon: a decimal comma", "Maker;Name;Qts\nA;B;0,353\n", 0.353f, ""},
        {"semicolon: a point too", "Maker;Name;Qts\nA;B;0.353\n", 0.353f, ""},
        {"tab: a decimal comma", "Maker\tName\tQts\nA\tB\t0,353\n", 0.353f, ""},
    };
    for (const Case& c : cases) {
        const testing::DriversRead file = testing::ReadDrivers(ReadDriverTable, c.text);
        ASSERT_EQ(file.drivers.size(), 1u) << c.what;
        EXPECT_EQ(file.drivers[0].sheet.Qt, c.qts) << c.what;
        EXPECT_EQ(file.drivers[0].problem, c.problem) << c.what;
        EXPECT_EQ(file.drivers[0].sheet.Maker, "A") << c.what;
    }
}

TEST(XmlUnits, EveryAttributeInItsUnitsBareOrSpelt) {
    const Spelling cases[] = {
        {"fs", "31.5", Sheet(&DataSheet::Fs), 31.5f},
        {"fs", "31.5 Hz", Sheet(&DataSheet::Fs), 31.5f},
        {"vas", "56.3", Sheet(&DataSheet::Vas), 0.0563f},  // litres
        {"vas", "56.3 l", Sheet(&DataSheet::Vas), 0.0563f},
        {"mms", "25.3", Sheet(&DataSheet::Mms), 0.0253f},  // grams
        {"mms", "25.3 g", Sheet(&DataSheet::Mms), 0.0253f},
        {"cms", "0.94", Sheet(&DataSheet::Cms), 0.00094f},  // mm/N
        {"cms", "0.94 mm/N", Sheet(&DataSheet::Cms), 0.00094f},
        {"xmax", "4.5", Sheet(&DataSheet::Xmax), 0.0045f},  // millimetres
        {"xmax", "4.5 mm", Sheet(&DataSheet::Xmax), 0.0045f},
        {"sd", "0.0133", Sheet(&DataSheet::Sd), 0.0133f},
        {"sd", "0.0133 m2", Sheet(&DataSheet::Sd), 0.0133f},
        {"sd", "0.0133 m^2", Sheet(&DataSheet::Sd), 0.0133f},
        {"dia", "0.135", Sheet(&DataSheet::De), 0},  // the cut-out's diameter: passed over
        {"le", "0.15", Extension(&DriverExtension::Le), 0.00015f},  // millihenry
        {"le", "0.15 mH", Extension(&DriverExtension::Le), 0.00015f},
        {"rms", "0.6 kg/s", Extension(&DriverExtension::Rms), 0.6f},
        {"rms", "0.6", Extension(&DriverExtension::Rms), 0.6f},
        {"vc", "2", [](const SourceDriver& d) { return static_cast<float>(d.extension.voiceCoils); }, 2},
        {"re", "6.3 Ohm", Sheet(&DataSheet::Re), 6.3f},
        {"z", "8 Ohm", Sheet(&DataSheet::Znom), 8},
        {"pe", "80 W", Sheet(&DataSheet::Pe), 80},
        {"bl", "7.7 N/A", Sheet(&DataSheet::BxL), 7.7f},
        {"bl", "7.7 Tm", Sheet(&DataSheet::BxL), 7.7f},
        {"qts", "0.353", Sheet(&DataSheet::Qt), 0.353f},
    };
    for (const Spelling& c : cases) {
        const testing::DriversRead file =
            testing::ReadDrivers(ReadDriverDatabase, std::string("<db><speaker vendor='A' model='B' ") +
                                                         c.column + "='" + c.value + "'/></db>");
        ASSERT_EQ(file.drivers.size(), 1u) << c.column << " " << c.value;
        EXPECT_EQ(file.drivers[0].problem, "") << c.column << " " << c.value;
        EXPECT_EQ(c.field(file.drivers[0]), c.si) << c.column << " " << c.value;
    }
    for (const char* refused :
         {"vas='56.3 gal'", "xmax='4.5 in'", "mms='25.3 kg'", "cms='0.94 m/N'", "le='0.15 H'", "vc='1.5'"}) {
        const testing::DriversRead file = testing::ReadDrivers(
            ReadDriverDatabase, std::string("<db><speaker vendor='A' model='B' ") + refused + "/></db>");
        EXPECT_NE(file.drivers[0].problem.find("is not a number"), std::string::npos) << refused;
    }
}

TEST(WdrUnits, EveryKeyInSiUnitsUnscaled) {
    const Spelling cases[] = {
        {"Fs", "31.5", Sheet(&DataSheet::Fs), 31.5f},
        {"Vas", "0.0563", Sheet(&DataSheet::Vas), 0.0563f},
        {"Mms", "0.0253", Sheet(&DataSheet::Mms), 0.0253f},
        {"Cms", "0.00094", Sheet(&DataSheet::Cms), 0.00094f},
        {"Sd", "0.0133", Sheet(&DataSheet::Sd), 0.0133f},
        {"Xmax", "0.0045", Sheet(&DataSheet::Xmax), 0.0045f},
        {"Re", "6.3", Sheet(&DataSheet::Re), 6.3f},
        {"Znom", "8", Sheet(&DataSheet::Znom), 8},
        {"BL", "7.7", Sheet(&DataSheet::BxL), 7.7f},
        {"Pe", "80", Sheet(&DataSheet::Pe), 80},
        {"Le", "0.00105", Extension(&DriverExtension::Le), 0.00105f},
        {"Rms", "1.85", Extension(&DriverExtension::Rms), 1.85f},
        {"Qms", "4.1", Sheet(&DataSheet::Qm), 4.1f},
        {"Qes", "0.38", Sheet(&DataSheet::Qe), 0.38f},
        {"Qts", "0.35", Sheet(&DataSheet::Qt), 0.35f},
        {"VAS", "0", Sheet(&DataSheet::Vas), 0},  // unknown
    };
    for (const Spelling& c : cases) {
        const testing::DriversRead file = testing::ReadDrivers(
            ReadWdrDriver, std::string("[Driver]\r\n") + c.column + "=" + c.value + "\r\n");
        EXPECT_EQ(c.field(file.drivers.at(0)), c.si) << c.column;
    }
    // A unit after the number is not the file's form.
    EXPECT_THROW(testing::ReadDrivers(ReadWdrDriver, "[Driver]\nVas=56.3 l\n"), DriverFileError);
}

}  // namespace
}  // namespace tvx
