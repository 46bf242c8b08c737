/*
 * Exports one stored box in a single pass. The outputs are checked first, then the box is loaded
 * and evaluated into one sheet, and each wanted text is built from that sheet in memory before the
 * writer is called. A failure handled here ends in a line on `errors` and status 1.
 */
#include "jobs/box_export.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "archive/driver_extensions.h"
#include "jobs/stored_box_job.h"
#include "platform/errors/numbered_error.h"
#include "platform/files/file_writer.h"
#include "platform/files/files.h"
#include "simulation/response_export.h"
#include "simulation/simulation.h"

namespace tvx {

namespace {

namespace fs = std::filesystem;

using Output = std::pair<fs::path, std::string>;

}  // namespace

// Both ends count: 20 passes, 19.9 does not. A NaN fails both comparisons, and 0, the request's
// mark for the default end, is outside too.
bool IsExportEnd(float hz) {
    return hz >= LowestExportEndHz && hz <= HighestExportEndHz;
}

ExportRequest WithDefaultOutputs(ExportRequest request) {
    // One named output is enough: with only `frd` set, the other two stay empty and are not
    // written.
    if (!request.frd.empty() || !request.zma.empty() || !request.csv.empty()) return request;
    // Drops the folder and the last extension only: A.B.BX gives A.B.
    const std::string stem = fs::path(request.boxFile).stem().string();
    request.frd = stem + ".frd";
    request.zma = stem + ".zma";
    request.csv = stem + ".csv";
    return request;
}

int ExportBox(Program& p, const ExportRequest& request, std::ostream& errors) {
    const std::string names[] = {request.frd, request.zma, request.csv};
    // Done before loading, so that a bad name costs no evaluation.
    for (const std::string& name : names) {
        if (name.empty() || name == StandardOutputName) continue;
        if (const std::string why = OutputRefusal(p, name); !why.empty()) {
            errors << "torvalex: " << request.boxFile << ": " << UnwritableOutputText(name, why) << "\n";
            return 1;
        }
    }
    // Outside the try, so that the handlers can still read how far the job came.
    JobProgress progress;
    try {
        LoadAndEvaluate(p, request.boxFile, progress, request.chain);
        const ExportSheet sheet = ExportSheetOf(p, StoredBoxReach(p, request.toHz), request.limits);
        // Looks at the whole sheet, whichever outputs are wanted.
        if (const std::string value = NonFiniteValue(sheet); !value.empty()) {
            errors << "torvalex: " << request.boxFile << ": " << NonFiniteText(value) << "\n";
            return 1;
        }
        WarnOfChain(p, request.chain, sheet, request.boxFile, errors);
        std::vector<Output> outputs;
        if (!request.frd.empty()) outputs.emplace_back(request.frd, FrdText(sheet));
        if (!request.zma.empty()) outputs.emplace_back(request.zma, ZmaText(sheet));
        if (!request.csv.empty()) outputs.emplace_back(request.csv, CsvText(sheet));
        // Set once the texts are ready, so that an error while building them is not reported as
        // one of writing.
        progress.step = JobStep::Writing;
        WriteFilesTogether(outputs, progress.failing);
        return 0;
    } catch (const ExtensionFileError& e) {
        errors << "torvalex: " << request.boxFile << ": " << ExtensionFileProblem(p, e) << "; nothing written\n";
        return 1;
    } catch (const NumberedError& e) {
        errors << "torvalex: " << request.boxFile << ": " << FailureText(p, progress, e.number) << "\n";
        return 1;
    }
}

}  // namespace tvx
