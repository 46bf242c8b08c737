// The lock between copies: the wait it grants another copy, taken at its limits, and a lock
// file that no rename of the guarded file replaces.
#include "platform/files/file_lock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tests/testing/temp_dir.h"

namespace tvx {
namespace {

namespace fs = std::filesystem;

// A value that is not a number of seconds in range is said once, and the wait stays 10 s.
TEST(FileLock, TheWaitIsTenSecondsOrWhatTheVariableSaysUpTo600) {
    const struct {
        const char* given;
        double seconds;
    } cases[] = {{nullptr, 10}, {"0", 0},   {"0.25", 0.25}, {"600", 600}, {"600.5", 10}, {"-1", 10},
                 {"", 10},      {"5 s", 10}, {"abc", 10},   {"1e9", 10},  {"2s", 10},    {"nan", 10}};
    for (const auto& c : cases) {
        if (c.given)
            ::setenv("TVX_LOCK_WAIT", c.given, 1);
        else
            ::unsetenv("TVX_LOCK_WAIT");
        std::ostringstream said;
        std::streambuf* const before = std::cerr.rdbuf(said.rdbuf());
        const double twice[] = {LockWaitSeconds(), LockWaitSeconds()};
        std::cerr.rdbuf(before);
        const std::string name = c.given ? c.given : "unset";
        EXPECT_EQ(twice[0], c.seconds) << name;
        EXPECT_EQ(twice[1], c.seconds) << name;
        const bool wrong = c.given && c.seconds == 10;
        EXPECT_EQ(said.str(), wrong ? "torvalex: TVX_LOCK_WAIT=" + name +
                                          " is not a number of seconds from 0 to 600; a copy waits 10 seconds "
                                          "for another\n"
                                    : "")
            << name;
    }
    ::unsetenv("TVX_LOCK_WAIT");
}

TEST(FileLock, OneHolderAtATimeAcrossAReplacedGuardedFile) {
    testing::TempDir dir;
    const fs::path lockFile = dir.path / ".A.lock", guarded = dir.path / "A";
    ::setenv("TVX_LOCK_WAIT", "0.05", 1);
    {
        const FileLock first(lockFile);
        ASSERT_TRUE(first.held());
        std::ofstream(dir.path / "B") << "new";
        fs::rename(dir.path / "B", guarded);  // the guarded file replaced: the lock is the same
        EXPECT_FALSE(FileLock(lockFile).held());
    }
    EXPECT_TRUE(FileLock(lockFile).held());
    EXPECT_TRUE(fs::is_regular_file(lockFile));  // kept for the next copy
    ::unsetenv("TVX_LOCK_WAIT");
}

}  // namespace
}  // namespace tvx
