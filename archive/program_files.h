#pragma once
// The files of the drive that hold the program's own data: a job's output never replaces one,
// whatever name or link leads to it.
#include <filesystem>
#include <string>

#include "core/program.h"

namespace tvx {

// What `target` is of the woofer archive, its extension file and its lock ("is the drive's
// woofer archive HFX/Woofers/Woofers.NEW"), or "" when it is none of them. Names are taken in
// any case, as the program finds them; links are followed. Nothing is made on the drive.
std::string ProgramFileNamed(Program& p, const std::filesystem::path& target);

}  // namespace tvx
