#pragma once
// The jobs of the program, one row each: how the command line asks for it, the options that go
// with it, what it needs of the drive, where it writes, and what runs it. The command line
// chooses a row; main sets the drive up as the row says, runs it and checks its output.
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "core/program.h"

namespace tvx {

struct CommandLine;

// What a job needs of the drive.
enum class DriveUse {
    None,  // the drive is not looked at
    ReadIfThere,  // read when it is there (a dry run, which checks what it would do without it)
    ReadOnly,  // it must be there; nothing is made, locked or opened for writing on it
    Writes,  // made when missing; the archive and the box files may be written
};

using JobRun = int (*)(Program& p, const CommandLine& c, std::ostream& out, std::ostream& err);
// What must hold before anything is set up for the job: "" when it holds, else the line saying
// what is missing and what to do.
using JobCheck = std::string (*)(const CommandLine& c);

struct Job {
    std::string_view verb;  // the option that asks for it; "" for the window, which needs none
    DriveUse drive;
    // The option with which the job writes the drive (the fit's --store), "" when none. Given
    // --dry-run, any job only reads the drive when it is there (DriveUse::ReadIfThere).
    std::string_view writesWith;
    bool window;  // shows the program's screens: the window, headless and printer options go with it
    std::span<const std::string_view> options;  // the options that go with it (besides the general ones)
    // The options naming the files it writes, "-" standard output; standard output is
    // written by every job that prints, and checked by main at its end.
    std::span<const std::string_view> outputs;
    JobCheck ready;  // nullptr: nothing to check
    JobRun run;
};

// Every job, in the order the help lists them; the first is the window.
std::span<const Job> Jobs();
const Job& WindowJob();

// The jobs that `option` goes with, in table order.
bool JobTakes(const Job& job, std::string_view option);

}  // namespace tvx
