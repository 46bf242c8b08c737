#pragma once
// Drivers from a file into the woofer archive, without a window: the XML driver database of
// the Linux speaker-design programs or a CSV table of drivers (README lists the columns and
// units). Each driver is completed by the rules of manual entry and appended as a new record.
#include <cstddef>
#include <iosfwd>
#include <string>

#include "core/program.h"

namespace tvx {

// Appends every driver of `file` the archive can take, all of them or none: a failed write
// leaves the archive as it was. Lists on `out` each driver skipped (with the rule it breaks,
// or because its maker and name are in the archive already) and each name shortened, then a
// summary line. `dryRun`: the same report, nothing written. Returns the exit status: 0, or 1
// after a message on `err` when the file cannot be read or the archive cannot be written.
// Only a regular file of at most MaxImportBytes is read.
int ImportDrivers(Program& p, const std::string& file, bool dryRun, std::ostream& out, std::ostream& err);
inline constexpr std::size_t MaxImportBytes = std::size_t{128} << 20;

}  // namespace tvx
