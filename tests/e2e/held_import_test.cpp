// Two copies of the program, each a process of its own, on one archive: while one import is
// held between its read of the archive and its rename, another copy's import, append, replace
// or deletion waits for it and is then kept; one that cannot wait so long reports the archive
// busy and changes nothing. Ended there by a signal, or killed outright, the held import leaves
// the archive as it was, and its temporary goes at once or at the next write into its folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <thread>

#include "archive/driver_import.h"
#include "archive/woofer_archive.h"
#include "archive/woofer_record.h"
#include "platform/errors/numbered_error.h"
#include "platform/files/file_writer.h"
#include "platform/files/files.h"
#include "tests/e2e/drive_fixtures.h"
#include "tests/e2e/scenario_runner.h"

namespace tvx::e2e {
namespace {

namespace fs = std::filesystem;

// A process running `job` on the drive; its exit status is what job returns.
pid_t Start(const fs::path& drive, const std::function<int(Program&)>& job) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        auto p = std::make_unique<Program>();
        p->con.files.driveRoot = drive;
        p->con.fixedDate = "12-23-2026";
        int status = 99;
        try {
            status = job(*p);
        } catch (const NumberedError& e) {
            status = 100 + e.number % 100;
        } catch (...) {
        }
        ::_exit(status);
    }
    return pid;
}

int StatusOf(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int Import(Program& p, const fs::path& file) {
    std::ostringstream out, err;
    return ImportDrivers(p, file.string(), false, out, err);
}

// The pipes of the held import: it says when it has read the archive and waits to go on.
int reachedPipe[2], goPipe[2];

// Its first write (of the archive's replacement; the extension file's follows) is held.
ssize_t HeldWrite(int fd, const void* bytes, size_t n) {
    static bool held = false;
    char c = 'r';
    if (!held && (::write(reachedPipe[1], &c, 1) != 1 || ::read(goPipe[0], &c, 1) != 1)) return -1;
    held = true;
    return ::write(fd, bytes, n);
}

TransducerParams Woofer(const char* maker, const char* name) {
    TransducerParams w = SampleWoofers()[0];
    w.Maker = maker, w.Name = name;
    return w;
}

struct Second {
    const char* name;
    std::function<int(Program&)> job;
    std::function<void(const std::vector<TransducerParams>& records)> check;
};

struct HeldImport : ::testing::Test {
    TempDrive drive;
    fs::path ours = drive.root / "ours.csv", theirs = drive.root / "theirs.csv";

    void SetUp() override {
        WriteArchive(drive.root, SampleWoofers());
        WriteWholeFile(ours,
                       "Maker;Name;Fs (Hz);Qts;Qes;Mms [g];Sd (cm2);Znom;Re (Ohm);Xmax (mm);Pe (W)\n"
                       "HELD;FIRST;30;0,353;0,4;30;500;8;6;5;100\n"
                       "HELD;SECOND;30;0,353;0,4;30;500;8;6;5;100\n");
        WriteWholeFile(theirs,
                       "Maker;Name;Fs (Hz);Qts;Qes;Mms [g];Sd (cm2);Znom;Re (Ohm);Xmax (mm);Pe (W)\n"
                       "OTHER;IMPORT;30;0,353;0,4;30;500;8;6;5;100\n");
        ASSERT_EQ(::pipe(reachedPipe), 0);
        ASSERT_EQ(::pipe(goPipe), 0);
    }
    void TearDown() override {
        for (int fd : {reachedPipe[0], reachedPipe[1], goPipe[0], goPipe[1]}) ::close(fd);
        ::unsetenv("TVX_LOCK_WAIT");
    }

    // The first import, held once it has read the archive and is writing its replacement.
    pid_t StartHeldImport() {
        const pid_t pid = Start(drive.root, [&](Program& p) {
            fileWriterCalls.write = HeldWrite;
            return Import(p, ours);
        });
        char c;
        EXPECT_EQ(::read(reachedPipe[0], &c, 1), 1);
        return pid;
    }
    void Release() {
        const char c = 'g';
        EXPECT_EQ(::write(goPipe[1], &c, 1), 1);
    }
    std::vector<std::string> Temporaries() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(drive.root / "HFX" / "Woofers"))
            if (entry.path().filename().string().starts_with(".tvx-write-"))
                names.push_back(entry.path().filename().string());
        return names;
    }
    std::vector<TransducerParams> Records() {
        const std::string bytes = ReadWholeFile(ArchiveFile(drive.root));
        std::vector<TransducerParams> records;
        for (std::size_t at = 0; at + WooferRecordSize <= bytes.size(); at += WooferRecordSize)
            records.push_back(DecodeWooferRecord(bytes.substr(at, WooferRecordSize)));
        return records;
    }
};

TEST_F(HeldImport, ASecondCopyWaitsAndIsKept) {
    const Second cases[] = {
        {"import", [&](Program& p) { return Import(p, theirs); },
         [](const auto& r) {
             ASSERT_EQ(r.size(), 7u);
             EXPECT_EQ(r[6].Name, "IMPORT");
         }},
        {"append",
         [](Program& p) {
             WooferArchive archive(p);
             return archive.append(EncodeWooferRecord(Woofer("OTHER", "APPENDED"))) == 7 ? 0 : 1;
         },
         [](const auto& r) {
             ASSERT_EQ(r.size(), 7u);
             EXPECT_EQ(r[6].Name, "APPENDED");
         }},
        {"replace",
         [](Program& p) {
             WooferArchive archive(p);
             archive.write(2, EncodeWooferRecord(Woofer("OTHER", "REPLACED")));
             return 0;
         },
         [](const auto& r) {
             ASSERT_EQ(r.size(), 6u);
             EXPECT_EQ(r[1].Name, "REPLACED");
         }},
        {"delete",
         [](Program& p) {
             WooferArchive archive(p);
             archive.markDeleted(3);
             return 0;
         },
         [](const auto& r) {
             ASSERT_EQ(r.size(), 6u);
             EXPECT_NE(r[2].Name, SampleWoofers()[2].Name);
         }},
    };
    for (const Second& c : cases) {
        SCOPED_TRACE(c.name);
        WriteArchive(drive.root, SampleWoofers());
        const pid_t held = StartHeldImport();
        const pid_t second = Start(drive.root, c.job);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        int status = 0;
        EXPECT_EQ(::waitpid(second, &status, WNOHANG), 0) << "the second copy did not wait";
        Release();
        EXPECT_EQ(StatusOf(held), 0);
        EXPECT_EQ(StatusOf(second), 0);
        std::vector<TransducerParams> records = Records();
        ASSERT_GE(records.size(), 6u);
        EXPECT_EQ(records[4].Name, "FIRST");  // the held import's drivers, after the four samples
        EXPECT_EQ(records[5].Name, "SECOND");
        c.check(records);
    }
}

TEST_F(HeldImport, ACopyThatWaitsTooLongChangesNothing) {
    ::setenv("TVX_LOCK_WAIT", "0.2", 1);
    const pid_t held = StartHeldImport();
    const pid_t importing = Start(drive.root, [&](Program& p) { return Import(p, theirs); });
    const pid_t appending = Start(drive.root, [](Program& p) {
        WooferArchive archive(p);
        archive.append(EncodeWooferRecord(Woofer("OTHER", "APPENDED")));
        return 0;
    });
    EXPECT_EQ(StatusOf(importing), 1);
    EXPECT_EQ(StatusOf(appending), 100 + err::PermissionDenied);  // error 70 in the window
    Release();
    EXPECT_EQ(StatusOf(held), 0);
    EXPECT_EQ(Records().size(), 6u);
}

TEST_F(HeldImport, EndedBySignalItLeavesTheArchiveAndNoTemporary) {
    const std::string before = ReadWholeFile(ArchiveFile(drive.root));
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const pid_t held = StartHeldImport();
        // The worst moment: the replacements of the archive and its extension file are half made.
        ASSERT_EQ(Temporaries().size(), 2u);
        ::kill(held, signal);
        EXPECT_EQ(StatusOf(held), 128 + signal);
        EXPECT_EQ(Temporaries().size(), 0u);
        EXPECT_EQ(ReadWholeFile(ArchiveFile(drive.root)), before);
    }
}

TEST_F(HeldImport, KilledItsTemporaryGoesAtTheNextWriteThere) {
    const std::string before = ReadWholeFile(ArchiveFile(drive.root));
    for (int i = 0; i < 3; ++i) {
        const pid_t held = StartHeldImport();
        ::kill(held, SIGKILL);
        EXPECT_EQ(StatusOf(held), 128 + SIGKILL);
    }
    // Each import's start removed the two before (archive and extension file): none pile up.
    EXPECT_EQ(Temporaries().size(), 2u);
    EXPECT_EQ(ReadWholeFile(ArchiveFile(drive.root)), before);

    // A write beside a copy that is still writing leaves that copy's temporary alone.
    const pid_t running = StartHeldImport();
    const pid_t start = Start(drive.root, [](Program& p) {
        WriteTextFile(p.con.files, "\\HFX\\Woofers\\NOTE.TXT", "a file written beside the archive");
        return 0;
    });
    EXPECT_EQ(StatusOf(start), 0);
    EXPECT_EQ(Temporaries().size(), 2u);
    Release();
    EXPECT_EQ(StatusOf(running), 0);
    EXPECT_EQ(Temporaries().size(), 0u);
    EXPECT_EQ(Records().size(), 6u);
}

}  // namespace
}  // namespace tvx::e2e
