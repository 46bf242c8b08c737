#pragma once
// Output to a command: a finished printout handed to a print command (lp, a viewer ...).
#include <filesystem>
#include <string>
#include <vector>

namespace tvx {

// Runs `command` (program and arguments, no shell) with `file` as its last argument and waits
// for it: a command that cannot be started raises 68, one that fails raises 25.
void RunPrintCommand(const std::vector<std::string>& command, const std::filesystem::path& file);

}  // namespace tvx
