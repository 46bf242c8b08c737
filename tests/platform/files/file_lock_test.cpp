// The lock between copies: the wait it grants another copy, taken at its limits, and a lock
// file that no rename of the guarded file replaces.
#include "platform/files/file_lock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/testing/temp_dir.h"

namespace tvx {
namespace {

namespace fs = std::filesystem;

TEST(FileLock, TheWaitIsTenSecondsOrWhatTheVariableSaysUpTo600) {
    const struct {
        const char* given;
        double seconds;
    } cases[] = {{nullptr, 10}, {"0", 0},   {"0.25", 0.25}, {"600", 600},
                 {"600.5", 10}, {"-1", 10}, {"", 10},       {"5 s", 10}};
    for (const auto& c : cases) {
        if (c.given)
            ::setenv("TVX_LOCK_WAIT", c.given, 1);
        else
            ::unsetenv("TVX_LOCK_WAIT");
        EXPECT_EQ(LockWaitSeconds(), c.seconds) << (c.given ? c.given : "unset");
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
