#include "shell/box_export.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "archive/driver_extensions.h"
#include "platform/file_writer.h"
#include "platform/files.h"
#include "platform/numbered_error.h"
#include "shell/stored_box_job.h"
#include "simulation/response_export.h"
#include "simulation/simulation.h"
#include "transducer/transducer.h"

namespace tvx {

namespace {

namespace fs = std::filesystem;

using Output = std::pair<fs::path, std::string>;

// The voice coil's inductance of the loaded woofer as the box uses it (a push-pull pair wired
// in series has twice one coil's), from the archive's extension file; 0 when unknown.
float InductanceOf(Program& p) {
    return ExtensionOf(p, p.woofer.ArchiveRecordNo, p.woofer).Le *
           PushPullImpedanceFactor(p.state.pushPullLabel);
}

}  // namespace

bool IsExportEnd(float hz) {
    return hz >= LowestExportEndHz && hz <= HighestExportEndHz;
}

ExportRequest WithDefaultOutputs(ExportRequest request) {
    if (!request.frd.empty() || !request.zma.empty() || !request.csv.empty()) return request;
    const std::string stem = fs::path(request.boxFile).stem().string();
    request.frd = stem + ".frd";
    request.zma = stem + ".zma";
    request.csv = stem + ".csv";
    return request;
}

int ExportBox(Program& p, const ExportRequest& request, std::ostream& errors) {
    const std::string names[] = {request.frd, request.zma, request.csv};
    for (const std::string& name : names) {
        if (name.empty() || name == StandardOutputName) continue;
        if (const std::string why = WhyNotWritable(name); !why.empty()) {
            errors << "torvalex: " << request.boxFile << ": " << UnwritableOutputText(name, why) << "\n";
            return 1;
        }
    }
    JobProgress progress;
    try {
        LoadAndEvaluate(p, request.boxFile, progress);
        ExportReach reach{InductanceOf(p), request.toHz};
        if (reach.toHz == 0 && reach.Le > 0) reach.toHz = DefaultExportEndHz;
        const ExportSheet sheet = ExportSheetOf(p, reach, request.limits);
        std::vector<Output> outputs;
        if (!request.frd.empty()) outputs.emplace_back(request.frd, FrdText(sheet));
        if (!request.zma.empty()) outputs.emplace_back(request.zma, ZmaText(sheet));
        if (!request.csv.empty()) outputs.emplace_back(request.csv, CsvText(sheet));
        progress.step = JobStep::Writing;
        WriteFilesTogether(outputs, progress.failing);
        return 0;
    } catch (const NumberedError& e) {
        errors << "torvalex: " << request.boxFile << ": " << FailureText(p, progress, e.number) << "\n";
        return 1;
    }
}

}  // namespace tvx
