#include "shell/box_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>
#include <vector>

#include "enclosure/enclosure.h"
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

void WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) RaiseFileError(errno);
        done += static_cast<std::size_t>(n);
    }
}

// Every file is first written beside its target; only when all of them are complete are they
// renamed into place, so a failure leaves no partial file behind. `failing` names the file
// being written when an error is raised.
void WriteTogether(const std::vector<Output>& outputs, fs::path& failing) {
    std::vector<std::string> temps;
    try {
        for (const auto& [path, text] : outputs) {
            failing = path;
            const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
            std::string temp = (dir / ".tvx-export-XXXXXX").string();
            const int fd = ::mkstemp(temp.data());
            if (fd < 0) RaiseFileError(errno, true);
            temps.push_back(temp);
            try {
                ::fchmod(fd, 0644);
                WriteAll(fd, text);
            } catch (...) {
                ::close(fd);
                throw;
            }
            if (::close(fd) != 0) RaiseFileError(errno);
        }
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            failing = outputs[i].first;
            if (::rename(temps[i].c_str(), outputs[i].first.c_str()) != 0) RaiseFileError(errno);
            temps[i].clear();
        }
    } catch (...) {
        for (const std::string& temp : temps)
            if (!temp.empty()) ::unlink(temp.c_str());
        throw;
    }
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
    fs::path failing;
    try {
        LoadAndEvaluate(p, request.boxFile);
        const ExportSheet sheet = ExportSheetOf(p);
        std::vector<Output> outputs;
        if (!request.frd.empty()) outputs.emplace_back(request.frd, FrdText(sheet));
        if (!request.zma.empty()) outputs.emplace_back(request.zma, ZmaText(sheet));
        if (!request.csv.empty()) outputs.emplace_back(request.csv, CsvText(sheet));
        WriteTogether(outputs, failing);
        return 0;
    } catch (const NumberedError& e) {
        errors << "torvalex: --export " << request.boxFile << ": ";
        if (!failing.empty()) errors << failing.string() << ": ";
        errors << ErrorLine(e.number) << "\n";
        return 1;
    }
}

}  // namespace tvx
