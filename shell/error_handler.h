#pragma once
// The program's one error handler: shows the message of a numbered error in the panel, waits
// for a key and says at which resume point the program goes on.
#include <string>

#include "core/program.h"
#include "core/resume.h"

namespace tvx {

enum class ErrorClass { Printer, MissingArchive, DiskOrPath, Generic };

ErrorClass ClassOfError(int number);

// The first line of the message of error `number`: the heading of its class, with the number
// except for the generic class.
std::string ErrorHeading(int number);

// Called by the control loop with the number of the error that abandoned a procedure.
// Printer and file errors resume at the main menu, all others at the reinitialisation point.
Resume HandleError(Program& p, int number);

}  // namespace tvx
