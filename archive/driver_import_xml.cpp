// The XML driver database of the Linux speaker-design programs: one <speaker> element per
// driver, its data in attributes (vas in litres, mms in grams, cms in mm/N, xmax and le in
// milli-units, the rest in SI units; a missing attribute or 0 means unknown). Its `dia` is the
// cut-out's diameter, not the cone's, so Sd comes from `sd` alone. Parsed by expat; no external
// entity is ever fetched.
#include <expat.h>

#include <exception>
#include <limits>
#include <string>

#include "archive/driver_import_sources.h"
#include "platform/screen/text.h"

namespace tvx {

namespace {
// A numeric attribute and its units, the first the one a bare number is in. The database
// writes some values with their unit ("2.25 mm/N", "5.5 N/A").
struct Attribute {
    const char* name;
    float DataSheet::*field;
    Units<2> units;
    float DriverExtension::*extension = nullptr;  // in place of `field`
};

constexpr Attribute Numbers[] = {
    {"fs", &DataSheet::Fs, {{{"Hz", 0}}}},
    {"qms", &DataSheet::Qm, {}},
    {"qes", &DataSheet::Qe, {}},
    {"qts", &DataSheet::Qt, {}},
    {"vas", &DataSheet::Vas, {{{"l", -3}}}},
    {"mms", &DataSheet::Mms, {{{"g", -3}}}},
    {"cms", &DataSheet::Cms, {{{"mm/N", -3}}}},
    {"re", &DataSheet::Re, {{{"Ohm", 0}}}},
    {"z", &DataSheet::Znom, {{{"Ohm", 0}}}},
    {"sd", &DataSheet::Sd, {{{"m2", 0}, {"m^2", 0}}}},
    {"xmax", &DataSheet::Xmax, {{{"mm", -3}}}},
    {"pe", &DataSheet::Pe, {{{"W", 0}}}},
    {"bl", &DataSheet::BxL, {{{"N/A", 0}, {"Tm", 0}}}},
    {"le", nullptr, {{{"mH", -3}}}, &DriverExtension::Le},
    {"rms", nullptr, {{{"kg/s", 0}, {"Ns/m", 0}}}, &DriverExtension::Rms},
};

struct Reading {
    XML_Parser parser;
    const DriverSink& sink;
    std::exception_ptr failed;  // raised by the sink: carried past expat's C frames
};

// "5.5 N/A": the number and, after a blank, one of the attribute's units.
bool ReadWithUnit(const Attribute& a, std::string_view value, float& number) {
    const std::string text = CleanText(value);
    const std::size_t blank = text.find(' ');
    const Unit* unit = &a.units[0];
    if (blank != std::string::npos) unit = FindUnit(a.units, Trim(text.substr(blank)));
    return unit && ReadDecimal(text.substr(0, blank), unit->spelling ? unit->shift : 0, number);
}

void TakeAttribute(SourceDriver& driver, std::string_view name, const char* value) {
    if (name == "vendor")
        driver.sheet.Maker = CleanText(value);
    else if (name == "model")
        driver.sheet.Name = CleanText(value);
    for (const Attribute& a : Numbers) {
        if (name != a.name) continue;
        float& into = a.field ? driver.sheet.*a.field : driver.extension.*a.extension;
        if (!ReadWithUnit(a, value, into) && driver.problem.empty()) driver.problem = NotANumber(a.name, value);
        if (into < 0) into = 0;  // unknown, as 0
    }
    if (name == "vc") {
        float coils = 0;
        if (ReadDecimal(value, 0, coils) && IsVoiceCoilCount(coils))
            driver.extension.voiceCoils = static_cast<int>(coils);
        else if (driver.problem.empty())
            driver.problem = "vc \"" + CleanText(value) + "\" is not a number of voice coils (1 to " +
                             std::to_string(MaxVoiceCoils) + ")";
    }
}

void XMLCALL StartElement(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& reading = *static_cast<Reading*>(data);
    if (std::string_view(name) != "speaker") return;
    SourceDriver driver;
    driver.line = static_cast<int>(XML_GetCurrentLineNumber(reading.parser));
    for (const XML_Char** a = attributes; *a; a += 2) TakeAttribute(driver, a[0], a[1]);
    try {
        reading.sink.driver(driver);
    } catch (...) {
        reading.failed = std::current_exception();
        XML_StopParser(reading.parser, XML_FALSE);
    }
}
}  // namespace

void ReadDriverDatabase(std::string_view xml, const DriverSink& sink) {
    if (xml.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw DriverFileError("the file is too large");
    Reading reading{XML_ParserCreate(nullptr), sink, nullptr};
    if (!reading.parser) throw DriverFileError("no memory for the XML parser");
    XML_SetUserData(reading.parser, &reading);
    XML_SetStartElementHandler(reading.parser, StartElement);
    const bool parsed =
        XML_Parse(reading.parser, xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_OK;
    const std::string failure = parsed ? ""
                                       : "XML error at line " +
                                             std::to_string(XML_GetCurrentLineNumber(reading.parser)) + ": " +
                                             XML_ErrorString(XML_GetErrorCode(reading.parser));
    XML_ParserFree(reading.parser);
    if (reading.failed) std::rethrow_exception(reading.failed);
    if (!parsed) throw DriverFileError(failure);
}

}  // namespace tvx
