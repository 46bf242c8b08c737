#pragma once
// A locale whose decimal mark is a comma, built for the test run into a folder of its own
// (localedef from the Debian package locales, which tools/install-deps --tests installs), and
// made the process's locale while a DecimalCommaLocale lives. A locale that cannot be built or
// set is a failure of the test, never a reason to pass over it: the checks under it would prove
// nothing.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/testing/temp_dir.h"

namespace tvx::testing {

class DecimalCommaLocale {
public:
    static constexpr const char* Name = "de_DE.UTF-8";

    DecimalCommaLocale() {
        static const std::unique_ptr<TempDir> built = Build();
        if (!built) {
            ADD_FAILURE() << "cannot build the locale " << Name << " with localedef (package locales)";
            return;
        }
        ::setenv("LOCPATH", built->path.c_str(), 1);
        if (!std::setlocale(LC_ALL, Name)) {
            ADD_FAILURE() << "cannot set the locale " << Name << " built in " << built->path;
            return;
        }
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 0.5);
        active_ = std::string(probe) == "0,5";
        if (!active_) ADD_FAILURE() << "the locale " << Name << " writes one half as " << probe;
    }
    ~DecimalCommaLocale() { std::setlocale(LC_ALL, "C"); }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    // The C library writes and reads numbers with a comma now.
    bool active() const { return active_; }

private:
    static std::unique_ptr<TempDir> Build() {
        auto dir = std::make_unique<TempDir>();
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (dir->path / Name).string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0 || !std::filesystem::exists(dir->path / Name / "LC_NUMERIC"))
            return nullptr;
        return dir;
    }

    bool active_ = false;
};

}  // namespace tvx::testing
