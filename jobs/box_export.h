#pragma once
// The export without a window: a stored box, loaded as intro way 3 loads it and evaluated as
// the graphs show it, written as FRD, ZMA and CSV files for other programs.
#include <ostream>
#include <string>

#include "core/program.h"
#include "jobs/stored_box_job.h"
#include "simulation/response_export.h"

namespace tvx {

struct ExportRequest {
    std::string boxFile;  // a file of \HFX\SPEAKERS on the drive
    std::string frd, zma, csv;  // files to write, "-" standard output; "" = not wanted (all "" = all three)
    float toHz = 0;  // the last frequency; 0 = 20 kHz when the woofer's Le is known, else the grid's end
    LimitSettings limits;  // the test power of the CSV's limit columns
    ChainOverride chain;  // in place of the stored chain and room
};

// The last frequency an export may be asked for: from twice the grid's first up to twice 20 kHz.
inline constexpr float LowestExportEndHz = 20, HighestExportEndHz = 40000, DefaultExportEndHz = 20000;
bool IsExportEnd(float hz);

// With no output named, the three files are written in the current directory, named after
// the box file: BOX.frd, BOX.zma and BOX.csv for BOX.BX.
ExportRequest WithDefaultOutputs(ExportRequest request);

// Returns the exit status: 0 when every file is written. On a failure the error's message and
// number go to `errors`, the status is 1 and no file is written or changed; an output that is
// no regular file (a directory, FIFO, device, socket, /dev/stdout) is refused so. At most one
// output is "-" (the command line sees to it). The drive is only read: nothing is made or
// changed on it, when the FileSystem is read-only.
int ExportBox(Program& p, const ExportRequest& request, std::ostream& errors);

}  // namespace tvx
