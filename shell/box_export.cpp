#include "shell/box_export.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <utility>
#include <vector>

#include "enclosure/enclosure.h"
#include "platform/file_writer.h"
#include "platform/files.h"
#include "platform/numbered_error.h"
#include "platform/text.h"
#include "shell/error_handler.h"
#include "shell/intro.h"
#include "simulation/response_export.h"
#include "simulation/simulation.h"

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

std::string ErrorLine(int number) {
    std::string line = Trim(ErrorHeading(number));
    if (ClassOfError(number) == ErrorClass::Generic) line += " (N. " + std::to_string(number) + ")";
    return line;
}

}  // namespace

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
    if (std::count(std::begin(names), std::end(names), StandardOutputName) > 1) {
        errors << "torvalex: --export: only one of --frd, --zma and --csv can be - (standard output)\n";
        return 2;
    }
    for (const std::string& name : names) {
        if (name.empty() || name == StandardOutputName) continue;
        if (const std::string why = WhyNotWritable(name); !why.empty()) {
            errors << "torvalex: --export " << request.boxFile << ": " << name << " " << why
                   << "; nothing written (give the name of a file, or - for standard output)\n";
            return 1;
        }
    }
    // The export only reads the drive: it works on a read-only drive or another user's one.
    p.con.files.readOnly = true;
    fs::path failing;
    try {
        LoadAndEvaluate(p, request.boxFile);
        const ExportSheet sheet = ExportSheetOf(p);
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
