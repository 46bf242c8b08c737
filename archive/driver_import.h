#pragma once
// Drivers from a file into the woofer archive, without a window: the XML driver database of
// the Linux speaker-design programs, a CSV table of drivers (README lists the columns and
// units), a .wdr driver file of the Windows programs, or a folder of .wdr files. Each driver
// is completed by the rules of manual entry and appended as a new record; what the record
// cannot hold (Le, Rms, the voice coils, the source) goes into the extension file.
#include <cstddef>
#include <iosfwd>
#include <string>

#include "core/program.h"

namespace tvx {

// Appends every driver of `file` the archive can take, all of them or none: a failed write
// leaves the archive and its extension file as they were. Lists on `out` each driver skipped (with the rule it breaks,
// or because its maker and name are in the archive already) and each name shortened, then a
// summary line. `dryRun`: the same report, nothing written. Returns the exit status: 0, or 1
// after a message on `err` when the file cannot be read or the archive cannot be written, and
// when a folder's file was named on `err` and passed over.
// Only a regular file of at most MaxImportBytes is read (a .wdr file: at most WdrFileLimit).
int ImportDrivers(Program& p, const std::string& file, bool dryRun, std::ostream& out, std::ostream& err);
// One driver the program measured, stored by the same rules (a new record, its maker and
// name not yet in the archive, completed and checked as manual entry would), verified "SI",
// with `notes` in the record and the extension's source. Lists on `out` what the import would
// (the rule broken, the name taken). Returns 0, or 1 after a message on `err`: nothing stored.
struct SourceDriver;
int StoreMeasuredDriver(Program& p, const SourceDriver& driver, const std::string& notes, std::ostream& out,
                        std::ostream& err);
inline constexpr std::size_t MaxImportBytes = std::size_t{128} << 20;

}  // namespace tvx
