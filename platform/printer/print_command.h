#pragma once
// Output to a command: a finished printout handed to a print command (lp, a viewer ...).
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/printer/printer_wait.h"

namespace tvx {

// What the command writes (standard output and error together) is kept up to this many bytes
// or lines and then shown on standard error; the rest is counted and dropped.
constexpr std::size_t PrintCommandCaptureBytes = 2048;
constexpr int PrintCommandCaptureLines = 20;

// Runs `command` (program and arguments, no shell, standard input from /dev/null, in a
// process group of its own) with `file` as its last argument and waits for it, calling
// `meanwhile` as it waits. A command that cannot be started raises 68, one that fails or is
// ended by a signal raises 25, one still running after PrinterTimeout() is stopped (with its
// process group) and raises 24. If `meanwhile` throws, the command is stopped too.
void RunPrintCommand(const std::vector<std::string>& command, const std::filesystem::path& file,
                     const WhileWaiting& meanwhile = {});

}  // namespace tvx
