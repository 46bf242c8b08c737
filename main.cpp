// Entry point: the command line chooses a job from the table (cli/jobs.h); main sets the drive
// up as the job's row says, runs it, and checks at the end that standard output took all it
// was given.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "cli/command_line.h"
#include "cli/jobs.h"
#include "platform/errors/error_text.h"
#include "platform/errors/numbered_error.h"
#include "platform/errors/shown_text.h"
#include "platform/files/file_writer.h"
#include "platform/files/files.h"

namespace {

namespace fs = std::filesystem;

// Points the program at the drive as the job needs it; false after a message naming the drive
// when it cannot be had. A job that only reads makes nothing: it needs the drive there, a dry
// run reads it when it is there.
bool SetUpDrive(tvx::FileSystem& files, const std::string& drive, const tvx::Job& job, tvx::DriveUse use) {
    if (use == tvx::DriveUse::None) return true;
    std::error_code ec;
    files.driveRoot = fs::absolute(drive, ec);
    if (ec) files.driveRoot = drive;
    if (use != tvx::DriveUse::Writes) {
        files.readOnly = true;
        if (use == tvx::DriveUse::ReadIfThere || tvx::IsHostFolder(drive)) return true;
        std::cerr << "torvalex: " << drive
                  << (fs::exists(drive, ec) ? ": the drive is not a folder" : ": there is no such drive")
                  << "; check --drive DIR\n";
        return false;
    }
    const bool made = fs::create_directories(drive, ec);
    if (ec) {
        std::cerr << "torvalex: " << drive << ": cannot make the drive folder (" << ec.message()
                  << "); check --drive DIR\n";
        return false;
    }
    // The HFX tree is left to the program: its first start fills it with example woofers.
    if (made && &job == &tvx::WindowJob())
        std::cerr << "torvalex: a new drive, " << files.driveRoot.string() << "; --drive DIR names another\n";
    return true;
}

// Whether the job prints: every job without a window does, but the export only with an output
// named "-".
bool WritesToStandardOutput(const tvx::CommandLine& o) {
    if (o.job->window) return false;
    if (o.job->verb != "--export") return true;
    const tvx::ExportRequest& e = o.exportRequest;
    return e.frd == "-" || e.zma == "-" || e.csv == "-";
}

int RunJob(const tvx::CommandLine& options) {
    // A file the job opened would take the closed descriptor and receive what the job prints.
    if (WritesToStandardOutput(options) && tvx::StandardOutputClosed()) {
        std::cerr << "torvalex: standard output is closed; nothing done (name a file for the output, or run the "
                     "job with its standard output open)\n";
        return 1;
    }
    try {
        if (options.job->ready) {
            if (const std::string missing = options.job->ready(options); !missing.empty()) {
                std::cerr << "torvalex: " << missing << "\n";
                return 1;
            }
        }
        auto p = std::make_unique<tvx::Program>();
        if (!SetUpDrive(p->con.files, options.drive, *options.job, options.driveUse)) return 1;
        p->con.fixedDate = options.date;
        p->state.ductVelocityLimit = options.ductVelocityLimit;
        return options.job->run(*p, options, std::cout, std::cerr);
    } catch (const tvx::NumberedError& e) {
        std::cerr << "torvalex: " << tvx::ErrorInEnglish(e.number) << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "torvalex: " << e.what() << "\n";
        return 1;
    }
}

// Whatever a job printed is in the stream's buffer until now: a write to standard output that
// failed, then or on the way, fails the job.
int CheckedStandardOutput(int status) {
    std::cout.flush();
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (flushed && std::cout && !std::ferror(stdout)) return status;
    std::cerr << "torvalex: cannot write to standard output"
              << (error != 0 ? std::string(" (") + std::strerror(error) + ")" : std::string())
              << "; what it shows is incomplete\n";
    return status == 0 ? 1 : status;
}

}  // namespace

int main(int argc, char** argv) {
    const tvx::EscapedStandardError escaped;  // no name in a message can steer the terminal
    tvx::CommandLine options;
    const auto ended = tvx::ParseCommandLine(argc, argv, options, std::cout, std::cerr);
    return CheckedStandardOutput(ended ? *ended : RunJob(options));
}
