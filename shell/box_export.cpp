#include "shell/box_export.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "archive/woofer_archive.h"
#include "enclosure/box_file_name.h"
#include "enclosure/enclosure.h"
#include "platform/error_text.h"
#include "platform/files.h"
#include "platform/numbered_error.h"
#include "shell/error_handler.h"
#include "shell/intro.h"
#include "simulation/response_export.h"
#include "simulation/simulation.h"

namespace tvx {

namespace {

namespace fs = std::filesystem;

using Output = std::pair<fs::path, std::string>;

// What the export was doing when it failed: each step has its own words for an error.
enum class Step { ReadingTheBox, FindingTheWoofer, Computing, Writing };

struct Progress {
    Step step = Step::ReadingTheBox;
    std::string woofer;  // the name the box file gives
    fs::path failing;  // the output that could not be written
};

// Intro way 3 without its dialog, then the power columns that graph 3 would sweep.
void LoadAndEvaluate(Program& p, const std::string& boxFile, Progress& progress) {
    Reinitialise(p);
    ReadBoxFile(p, boxFile);
    progress.woofer = p.woofer.Name;
    progress.step = Step::FindingTheWoofer;
    if (EvaluateStoredBox(p) != Resume::MainMenu || p.state.boxTypeText.empty())
        RaiseError(err::FileNotFound);
    progress.step = Step::Computing;
    PowerSweep(p);
}

// The line after "torvalex: BOXFILE: " saying what failed and what to do.
std::string FailureText(Program& p, const Progress& progress, int number) {
    const std::string numbered = " (error " + std::to_string(number) + ")";
    switch (progress.step) {
    case Step::ReadingTheBox:
        if (number == err::FileNotFound)
            return "no box file of that name in " + p.con.files.resolve(BoxFileDirectory).string() +
                   ", or it is damaged; check the name and --drive DIR" + numbered;
        if (number == err::PathNotFound)
            return "the drive has no folder " + p.con.files.resolve(BoxFileDirectory).string() +
                   "; check --drive DIR" + numbered;
        break;
    case Step::FindingTheWoofer:
        if (number == err::FileNotFound)
            return "woofer " + progress.woofer +
                   " is not in the archive; store it there or import it with --import" + numbered;
        if (ClassOfError(number) != ErrorClass::Generic)
            return "the woofer archive " + p.con.files.resolve(WooferArchivePath).string() + ": " +
                   ErrorInEnglish(number);
        [[fallthrough]];
    case Step::Computing: return "the box cannot be computed: " + ErrorInEnglish(number);
    case Step::Writing: return progress.failing.string() + ": " + ErrorInEnglish(number);
    }
    return ErrorInEnglish(number);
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
    Progress progress;
    try {
        LoadAndEvaluate(p, request.boxFile, progress);
        const ExportSheet sheet = ExportSheetOf(p);
        std::vector<Output> outputs;
        if (!request.frd.empty()) outputs.emplace_back(request.frd, FrdText(sheet));
        if (!request.zma.empty()) outputs.emplace_back(request.zma, ZmaText(sheet));
        if (!request.csv.empty()) outputs.emplace_back(request.csv, CsvText(sheet));
        progress.step = Step::Writing;
        WriteFilesTogether(outputs, progress.failing);
        return 0;
    } catch (const NumberedError& e) {
        errors << "torvalex: " << request.boxFile << ": " << FailureText(p, progress, e.number) << "\n";
        return 1;
    }
}

}  // namespace tvx
