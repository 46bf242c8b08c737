// No job writes its output over the program's own data: the woofer archive, its extension file
// and its lock, named in any case or through a link, are refused before anything is read, and
// stay as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "archive/driver_listing.h"
#include "archive/woofer_archive.h"
#include "jobs/box_export.h"
#include "jobs/design_report.h"
#include "jobs/woofer_fit.h"
#include "tests/testing/file_bytes.h"
#include "tests/testing/report_boxes.h"
#include "tests/testing/woofer_circuit.h"

namespace tvx {
namespace {

namespace fs = std::filesystem;

using testing::FileBytes;

// Runs five jobs against six targets, thirty pairs, and gives each pair a new Program and drive,
// so that a file damaged by one job can't hide or cause a failure in the next.
TEST(OutputsOnOwnData, AreRefusedNamingTheFile) {
    using Job = std::function<int(Program&, const std::string& target, std::ostream& err)>;
    // The lambdas give the jobs one signature: each puts the target where its job takes an output
    // path. What a job prints to its own output stream is dropped; the status, the error text and
    // the files are judged.
    const struct {
        const char* name;
        Job run;
    } jobs[] = {
        {"export",
         [](Program& p, const std::string& t, std::ostream& err) {
             return ExportBox(p, {"REFLEX.BX", t, "", "", {}, {}, {}}, err);
         }},
        {"report",
         [](Program& p, const std::string& t, std::ostream& err) {
             ReportRequest request;
             request.boxFiles = {"REFLEX.BX"};
             request.html = t;
             std::ostringstream out;
             return WriteDesignReport(p, request, out, err);
         }},
        {"list",
         [](Program& p, const std::string& t, std::ostream& err) {
             std::ostringstream out;
             return ListCommand(p, {}, t, out, err);
         }},
        {"export-drivers",
         [](Program& p, const std::string& t, std::ostream& err) {
             std::ostringstream out;
             return ExportDriversCommand(p, t, out, err);
         }},
        {"fit",
         [](Program& p, const std::string& t, std::ostream& err) {
             FitRequest request;
             // The fit gets a readable impedance file, so that a bad input can't be the cause of
             // the refusal. It is written inside the lambda because the root differs for each
             // Program.
             request.freeFile = (p.con.files.root() / "free.zma").string();
             std::ofstream(request.freeFile) << testing::ZmaText(testing::WooferCircuit{});
             request.wdrFile = t;
             std::ostringstream out;
             return FitWoofer(p, request, out, err);
         }},
    };
    const struct {
        const char* target;  // below the drive; "LINK" is a link beside the drive to the archive
        // The text that must follow the target's path and one space in the error message.
        const char* what;
    } targets[] = {
        {"HFX/Woofers/Woofers.NEW", "is the drive's woofer archive "},
        {"HFX/Woofers/WOOFERS.new", "is the drive's woofer archive "},
        {"HFX/Woofers/Woofers.EXT", "is the woofer archive's extension file "},
        {"HFX/Woofers/.Woofers.NEW.lock", "is the woofer archive's lock file "},
        {"LINK", "is the drive's woofer archive "},
        {"HFX/SPEAKERS/../Woofers/Woofers.NEW", "is the drive's woofer archive "},
    };
    for (const auto& job : jobs) {
        for (const auto& t : targets) {
            Program p;
            testing::PutReportBoxes(p);
            const fs::path root = p.con.files.root();
            std::ofstream(root / "HFX/Woofers/Woofers.EXT") << "# kept\n";
            // The unnamed stream closes at the end of the statement and leaves an empty file,
            // which the last check compares with "".
            std::ofstream(root / "HFX/Woofers/.Woofers.NEW.lock");
            // The link's own path names none of the protected files, so comparing path texts alone
            // would let it through.
            fs::create_symlink(root / "HFX/Woofers/Woofers.NEW", root / "LINK");
            // Taken after the setup and before the job, as the state the archive must still have.
            const std::string archive = FileBytes(root / "HFX/Woofers/Woofers.NEW");
            std::ostringstream err;
            const std::string target = (root / t.target).string();
            EXPECT_EQ(job.run(p, target, err), 1) << job.name << " " << t.target;
            // The message must name the path as the user gave it: for the link that is root/LINK,
            // not the archive it leads to.
            EXPECT_NE(err.str().find(target + " " + t.what), std::string::npos)
                << job.name << " " << t.target << ": " << err.str();
            // All three files are compared whichever one was the target.
            EXPECT_EQ(FileBytes(root / "HFX/Woofers/Woofers.NEW"), archive) << job.name << " " << t.target;
            EXPECT_EQ(FileBytes(root / "HFX/Woofers/Woofers.EXT"), "# kept\n") << job.name << " " << t.target;
            EXPECT_EQ(FileBytes(root / "HFX/Woofers/.Woofers.NEW.lock"), "") << job.name << " " << t.target;
        }
    }
}

}  // namespace
}  // namespace tvx
