#pragma once
// A file's bytes as a test reads them back: all of them, "" when there is no such file.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tvx::testing {

inline std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace tvx::testing
