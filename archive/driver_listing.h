#pragma once
// The archive as a table, without a window: `--list` prints its live records one a line,
// filtered, as an aligned table or as CSV; `--export-drivers` writes them with their extension
// data as a CSV in the columns the import reads, so that importing it gives the same records.
#include <iosfwd>
#include <string>
#include <string_view>

#include "core/program.h"

namespace tvx {

// Both ends taken; max 0 = any value.
struct ValueRange {
    float min = 0, max = 0;
};

struct DriverFilter {
    std::string maker, name;  // a part of the maker or the name (or full name), in any case; "" = any
    ValueRange fs;  // Hz
    ValueRange sd;  // cm^2
    ValueRange diameter;  // cm, the effective diameter of Sd
};

// "20-45.5": from 20 to 45.5. False when the text is no such range (MIN-MAX with
// 0 <= MIN <= MAX, MAX above 0).
bool ReadRange(std::string_view text, ValueRange& range);

// Prints the drivers that pass `filter`; `csv`: as CSV with a header row, else as an aligned
// table (nothing at all when none passes). Returns how many passed. Raises the file errors of
// the archive.
std::size_t ListDrivers(Program& p, const DriverFilter& filter, bool csv, std::ostream& out);
// The filter as the options that give it ("--maker seas --sd 300-550"); "" for none.
std::string FilterText(const DriverFilter& filter);
// The CSV of every live record for the import: maker, name, the twelve numbers in SI units,
// Le, Rms, the voice coils and the source.
std::string ExportedDrivers(Program& p);

// The two commands: `file` "-" is standard output, for --list "" is the table on `out`.
// Return the exit status; 1 after a message on `err` when the archive cannot be read or the
// file cannot be written (nothing is written then). When no driver passes, --list says so on
// `err` (status 0; a CSV file then holds its header alone).
int ListCommand(Program& p, const DriverFilter& filter, const std::string& csvFile, std::ostream& out,
                std::ostream& err);
int ExportDriversCommand(Program& p, const std::string& file, std::ostream& out, std::ostream& err);

}  // namespace tvx
