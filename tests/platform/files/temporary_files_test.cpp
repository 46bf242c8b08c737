// The run's temporaries: removed by an ending signal (only by the process that made them) and,
// after a run killed outright, by a later run that makes a temporary in their folder and finds
// their writer gone.
#include "platform/files/temporary_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>

#include "tests/testing/temp_dir.h"

namespace tvx {
namespace {

namespace fs = std::filesystem;

// A child process that makes a temporary in `dir`, reports its path through a pipe and waits
// to be signalled; `forkAgain` has it fork a grandchild that waits instead, so that the signal
// reaches a process that did not make the temporary.
struct Writer {
    pid_t pid = -1;
    fs::path temporary;

    Writer(const fs::path& dir, bool forkAgain) {
        int report[2];
        EXPECT_EQ(::pipe(report), 0);
        pid = ::fork();
        if (pid == 0) {
            ::close(report[0]);
            fs::path made;
            if (CreateTemporary(dir, WriteAsidePrefix, "", made) < 0) ::_exit(3);
            pid_t waiter = forkAgain ? ::fork() : 0;
            if (waiter > 0) {  // the maker waits for its child, then ends of itself
                int status = 0;
                ::waitpid(waiter, &status, 0);
                ::_exit(0);
            }
            const std::string line = made.string() + "\n" + std::to_string(::getpid()) + "\n";
            if (::write(report[1], line.data(), line.size()) < 0) ::_exit(4);
            for (;;) ::pause();
        }
        ::close(report[1]);
        std::string text;
        char buffer[512];
        while (std::count(text.begin(), text.end(), '\n') < 2) {
            const ssize_t n = ::read(report[0], buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(report[0]);
        const std::size_t cut = text.find('\n');
        temporary = text.substr(0, cut);
        signalled = std::stoi(text.substr(cut + 1));
    }

    // Sends the signal to the waiting process; returns how it ended.
    int end(int signal) {
        ::kill(signalled, signal);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }

    pid_t signalled = -1;
};

struct SignalCase {
    const char* name;
    int signal;
};

class EndingSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(EndingSignal, RemovesTheRunsTemporary) {
    testing::TempDir dir;
    Writer writer(dir.path, false);
    ASSERT_TRUE(fs::exists(writer.temporary));
    EXPECT_TRUE(
        writer.temporary.filename().string().starts_with(".tvx-write-" + HostField() + "-" +
                                                         std::to_string(writer.pid) + "-"));
    const int status = writer.end(GetParam().signal);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal);
    EXPECT_FALSE(fs::exists(writer.temporary));
}

INSTANTIATE_TEST_SUITE_P(Temporaries, EndingSignal,
                         ::testing::Values(SignalCase{"Term", SIGTERM}, SignalCase{"Int", SIGINT},
                                           SignalCase{"Hup", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Temporaries, ForkedChildLeavesParentsTemporary) {
    testing::TempDir dir;
    Writer writer(dir.path, true);
    ASSERT_NE(writer.signalled, writer.pid);
    writer.end(SIGTERM);
    EXPECT_TRUE(fs::exists(writer.temporary));
}

TEST(Temporaries, KillNineLeftoversGoWhenWriterIsGone) {
    testing::TempDir dir;
    Writer killed(dir.path, false);
    Writer running(dir.path, false);
    killed.end(SIGKILL);
    ASSERT_TRUE(fs::exists(killed.temporary));  // nothing could remove it
    // Names that are not the program's temporaries, or not plain files, are never touched; nor
    // is a temporary of the same writer's pid on another host sharing the drive, nor one named
    // without a host.
    const std::string gone = std::to_string(killed.pid);
    const fs::path others[] = {dir.path / ".tvx-write-XXXXXX",
                               dir.path / ("tvx-write-" + HostField() + "-1-abc"),
                               dir.path / (".printing-" + HostField() + "-notapid-abc"),
                               dir.path / "ROAD.frd",
                               dir.path / (".tvx-write-" + HostField() + "x-" + gone + "-abcdef"),
                               dir.path / (".tvx-write-other.host-" + gone + "-abcdef"),
                               dir.path / (".tvx-write-" + gone + "-abcdef")};
    for (const fs::path& other : others) std::ofstream(other) << "x";
    const fs::path folder = dir.path / (".printing-" + HostField() + "-" + gone + "-abcdef");
    fs::create_directory(folder);

    EXPECT_EQ(RemoveStaleTemporaries(dir.path), 1);
    EXPECT_FALSE(fs::exists(killed.temporary));
    EXPECT_TRUE(fs::exists(running.temporary));
    for (const fs::path& other : others) EXPECT_TRUE(fs::exists(other)) << other;
    EXPECT_TRUE(fs::exists(folder));
    running.end(SIGTERM);
}

// Only a folder being written is read for leftovers: a temporary made elsewhere leaves them.
TEST(Temporaries, KillNineLeftoverGoesWhenItsFolderIsNextWritten) {
    testing::TempDir dir;
    fs::create_directory(dir.path / "other");
    Writer killed(dir.path, false);
    killed.end(SIGKILL);
    fs::path made;
    for (const fs::path& folder : {dir.path / "other", dir.path}) {
        const int fd = CreateTemporary(folder, WriteAsidePrefix, "", made);
        ASSERT_GE(fd, 0);
        ::close(fd);
        EXPECT_EQ(fs::exists(killed.temporary), folder != dir.path) << folder;
        fs::remove(made);
        UnregisterTemporary(made);
    }
}

// The host field keeps letters, digits and dots, so that the pid after it is found again.
TEST(Temporaries, HostFieldIsCleanedAndCut) {
    const struct {
        std::string host, field;
    } cases[] = {
        {"build-01.example.org", "build_01.example.org"},
        {"", "_"},
        {"a b\x1b]0;x", "a_b__0_x"},
        {std::string(40, 'h'), std::string(HostFieldLength, 'h')},
        {"caf\xc3\xa9", "caf__"},
    };
    for (const auto& c : cases) EXPECT_EQ(HostFieldOf(c.host), c.field) << c.host;
}

// A sweep by another user never removes a live temporary it could unlink: the writer runs as
// root, the sweeping child as nobody, in a folder open to all.
TEST(Temporaries, SweepByAnotherUserLeavesALiveOne) {
    if (::geteuid() != 0) GTEST_SKIP() << "skipped: needs root to run the sweep as another user";
    testing::TempDir dir;
    fs::permissions(dir.path, fs::perms::all);
    fs::path live;
    const int fd = CreateTemporary(dir.path, WriteAsidePrefix, "", live);
    ASSERT_GE(fd, 0);
    Writer killed(dir.path, false);  // made after the live one: that one's making swept nothing
    killed.end(SIGKILL);
    const pid_t sweeper = ::fork();
    if (sweeper == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
        ::_exit(RemoveStaleTemporaries(dir.path));
    }
    int status = 0;
    ::waitpid(sweeper, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);  // the dead writer's one: the sweep could remove files
    EXPECT_FALSE(fs::exists(killed.temporary));
    EXPECT_TRUE(fs::exists(live));
    ::close(fd);
    ::unlink(live.c_str());
    UnregisterTemporary(live);
}

TEST(Temporaries, UnregisteredOneStaysOnSignal) {
    testing::TempDir dir;
    const pid_t child = ::fork();
    if (child == 0) {
        fs::path made;
        if (CreateTemporary(dir.path, PrintoutPrefix, ".pdf", made) < 0) ::_exit(3);
        const fs::path kept = dir.path / "kept.pdf";
        if (::rename(made.c_str(), kept.c_str()) != 0) ::_exit(4);
        UnregisterTemporary(made);
        std::ofstream(made) << "a file of that name made after the rename";  // not the run's any more
        ::raise(SIGTERM);
        ::_exit(5);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(fs::exists(dir.path / "kept.pdf"));
    int left = 0;
    for (const auto& entry : fs::directory_iterator(dir.path))
        left += entry.path().filename().string().starts_with(".printing-") ? 1 : 0;
    EXPECT_EQ(left, 1);
}

}  // namespace
}  // namespace tvx
