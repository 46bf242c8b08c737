// Output to a command: the print command is started without a shell and waited for.
#include "platform/print_command.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "platform/numbered_error.h"

namespace tvx {

void RunPrintCommand(const std::vector<std::string>& command, const std::filesystem::path& file) {
    std::vector<std::string> words = command;
    words.push_back(file.string());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::cerr << "torvalex: cannot start the print command " << command[0] << "\n";
        RaiseError(err::DeviceUnavailable);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::cerr << "torvalex: the print command " << command[0] << " failed for " << file.string() << "\n";
        RaiseError(err::PrinterFault);
    }
}

}  // namespace tvx
