#pragma once
// The readers of the driver files the import takes: each turns a whole file into data sheets
// in SI units, one per driver, in the order of the file, handed on one at a time so that no
// reader holds the drivers of a file (its memory does not grow with the file).
#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "archive/driver_extensions.h"
#include "platform/numbers/number_text.h"
#include "transducer/data_sheet.h"

namespace tvx {

struct SourceDriver {
    DataSheet sheet;
    DriverExtension extension;  // Le, Rms and the voice coils where the file gives them
    int line = 0;  // where the driver starts in the file
    std::string problem;  // a value that could not be read ("" = none): the driver is skipped
    std::string note;  // how the reader took something the file does not say plainly ("" = none)
};

// Where a reader hands on what it finds.
struct DriverSink {
    std::function<void(const SourceDriver&)> driver;
    std::function<void(const std::string&)> note;  // what it passed over, e.g. columns it does not know
};

// A file that cannot be taken as a whole (malformed XML, a CSV header it cannot use).
struct DriverFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The XML driver database: one <speaker> element per driver (see README).
void ReadDriverDatabase(std::string_view xml, const DriverSink& sink);
// A table of drivers: a header row naming the columns and their units, one row per driver.
// A quote that opens a field and is never closed is an error naming its line. A text cell
// starting with ' has that one ' taken off: the CSV the program writes puts it before a text
// starting with one of CsvTextGuarded, so that no spreadsheet takes the text for a formula.
void ReadDriverTable(std::string_view csv, const DriverSink& sink);
inline constexpr std::string_view CsvTextGuarded = "=+-@\t\r'";
// A driver file of the Windows programs: an INI text whose [Driver] section gives one driver in
// SI units. A value that is not a number is an error of the whole file, naming its line.
void ReadWdrDriver(std::string_view text, const DriverSink& sink);
inline constexpr std::size_t WdrFileLimit = 64 * 1024;  // a driver file is a few hundred bytes

// A unit a value may be given in: its spelling (compared without regard to ASCII case) and
// how many decimal places it is away from the SI unit the program works in.
struct Unit {
    const char* spelling;  // nullptr: an unused place of a list
    int shift;
};
template <std::size_t N>
using Units = std::array<Unit, N>;

bool SameSpelling(std::string_view a, std::string_view b);  // ASCII letters in any case

// The unit of `units` spelt so, or none.
template <std::size_t N>
const Unit* FindUnit(const Units<N>& units, std::string_view spelling) {
    for (const Unit& u : units)
        if (u.spelling && SameSpelling(u.spelling, spelling)) return &u;
    return nullptr;
}

// A decimal number of a driver file (ReadNumber's grammar, with the file's decimal mark) times
// 10^shift, rounded once to single precision, so that "56.3" litres gives the very value
// ".0563" typed in as m^3. Blanks and control characters around it are allowed; an empty text
// gives 0 (no value). False when the text is no number, longer than MaxNumberLength or out of
// single-precision range.
bool ReadDecimal(std::string_view text, int shift, float& value, DecimalMark mark = DecimalMark::Point);
inline constexpr std::size_t MaxNumberLength = 64;
// The reason a value of the named column or attribute is refused, quoting it when it is short.
std::string NotANumber(std::string_view name, std::string_view text);
// A name or maker as given: control characters become blanks, blanks around it go.
std::string CleanText(std::string_view text);

}  // namespace tvx
