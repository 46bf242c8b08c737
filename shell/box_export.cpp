#include "shell/box_export.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "archive/driver_extensions.h"
#include "enclosure/enclosure.h"
#include "platform/files.h"
#include "platform/numbered_error.h"
#include "platform/text.h"
#include "shell/error_handler.h"
#include "shell/intro.h"
#include "simulation/response_export.h"
#include "simulation/simulation.h"
#include "transducer/transducer.h"

namespace tvx {

namespace {

namespace fs = std::filesystem;

using Output = std::pair<fs::path, std::string>;

// Intro way 3 without its dialog, then the power columns that graph 3 would sweep.
void LoadAndEvaluate(Program& p, const std::string& boxFile) {
    Reinitialise(p);
    ReadBoxFile(p, boxFile);
    if (EvaluateStoredBox(p) != Resume::MainMenu || p.state.boxTypeText.empty())
        RaiseError(err::FileNotFound);
    PowerSweep(p);
}

// The voice coil's inductance of the loaded woofer as the box uses it (a push-pull pair wired
// in series has twice one coil's), from the archive's extension file; 0 when unknown.
float InductanceOf(Program& p) {
    const ExtensionTable extensions = ReadExtensions(p);
    const DriverExtension* e = ExtensionFor(extensions, p.woofer.ArchiveRecordNo, p.woofer);
    return e ? e->Le * PushPullImpedanceFactor(p.state.pushPullLabel) : 0;
}

std::string ErrorLine(int number) {
    std::string line = Trim(ErrorHeading(number));
    if (ClassOfError(number) == ErrorClass::Generic) line += " (N. " + std::to_string(number) + ")";
    return line;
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
    fs::path failing;
    try {
        LoadAndEvaluate(p, request.boxFile);
        ExportReach reach{InductanceOf(p), request.toHz};
        if (reach.toHz == 0 && reach.Le > 0) reach.toHz = DefaultExportEndHz;
        const ExportSheet sheet = ExportSheetOf(p, reach);
        std::vector<Output> outputs;
        if (!request.frd.empty()) outputs.emplace_back(request.frd, FrdText(sheet));
        if (!request.zma.empty()) outputs.emplace_back(request.zma, ZmaText(sheet));
        if (!request.csv.empty()) outputs.emplace_back(request.csv, CsvText(sheet));
        WriteFilesTogether(outputs, failing);
        return 0;
    } catch (const NumberedError& e) {
        errors << "torvalex: --export " << request.boxFile << ": ";
        if (!failing.empty()) errors << failing.string() << ": ";
        errors << ErrorLine(e.number) << "\n";
        return 1;
    }
}

}  // namespace tvx
