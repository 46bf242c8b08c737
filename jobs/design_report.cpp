// The report job: every box file loaded and evaluated in turn, then the page written whole
// (to standard output, or beside its file and renamed into place).
#include "jobs/design_report.h"

#include <filesystem>

#include "archive/driver_extensions.h"
#include "jobs/stored_box_job.h"
#include "platform/errors/numbered_error.h"
#include "platform/files/file_writer.h"
#include "platform/files/files.h"

namespace tvx {

namespace {

// Two designs may come from box files of one name (from two drives' copies, say): the later
// ones are numbered, so that every curve keeps a name of its own.
std::string UniqueLabel(const std::vector<ReportDesign>& designs, const std::string& name) {
    std::string label = name;
    for (int n = 2;; ++n) {
        bool taken = false;
        for (const ReportDesign& d : designs) taken = taken || d.label == label;
        if (!taken) return label;
        label = name + " (" + std::to_string(n) + ")";
    }
}

}  // namespace

int WriteDesignReport(Program& p, const ReportRequest& request, std::ostream& out, std::ostream& errors) {
    // Without a name the page goes into the current directory named after the first box, as
    // the export names its files.
    const std::string html = !request.html.empty() || request.boxFiles.empty()
                                 ? request.html
                                 : std::filesystem::path(request.boxFiles.front()).stem().string() + ".html";
    const bool toStandardOutput = html == StandardOutputName;
    if (!toStandardOutput) {
        if (const std::string why = OutputRefusal(p, html); !why.empty()) {
            errors << "torvalex: " << UnwritableOutputText(html, why) << "\n";
            return 1;
        }
    }
    std::vector<ReportDesign> designs;
    std::string current;
    JobProgress progress;
    try {
        for (const std::string& boxFile : request.boxFiles) {
            current = boxFile;
            progress = {};
            LoadAndEvaluate(p, boxFile, progress, request.chain);
            const std::string name = std::filesystem::path(boxFile).filename().string();
            designs.push_back(
                ReportDesignOf(p, UniqueLabel(designs, name), request, StoredBoxReach(p, request.toHz)));
            if (const std::string value = NonFiniteValue(designs.back().sheet); !value.empty()) {
                errors << "torvalex: " << boxFile << ": " << NonFiniteText(value) << "\n";
                return 1;
            }
            WarnOfChain(p, request.chain, designs.back().sheet, boxFile, errors);
        }
        const ReportPageInfo info{p.state.version, p.con.date(), request.limits.ductVelocityLimit,
                                  request.allowances};
        const std::string page = DesignReportPage(designs, info);
        if (toStandardOutput) {
            if (out << page << std::flush) return 0;
            errors << "torvalex: the report cannot be written to standard output\n";
            return 1;
        }
        progress.step = JobStep::Writing;
        WriteFilesTogether({{html, page}}, progress.failing);
        // Named as a printout is, so that a user finds the page.
        errors << "report: " << html << "\n";
        return 0;
    } catch (const ValueNotFinite& e) {
        errors << "torvalex: " << NonFiniteText(e.what()) << "\n";
        return 1;
    } catch (const ExtensionFileError& e) {
        errors << "torvalex: " << current << ": " << ExtensionFileProblem(p, e) << "; nothing written\n";
        return 1;
    } catch (const NumberedError& e) {
        // A file that cannot be written names itself in the failure's text.
        errors << "torvalex: " << (progress.step == JobStep::Writing ? "" : current + ": ")
               << FailureText(p, progress, e.number) << "\n";
        return 1;
    }
}

}  // namespace tvx
