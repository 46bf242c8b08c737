#pragma once
// A private temporary directory for a test that writes files, removed with all it holds: no
// two tests, nor two runs of the suite at the same time, write into the same place.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tvx::testing {

struct TempDir {
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tvx_test_XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
        path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::filesystem::path path;
};

}  // namespace tvx::testing
