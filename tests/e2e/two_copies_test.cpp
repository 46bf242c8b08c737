// Two copies of the program on one drive, each in a process of its own, storing at once: no
// record of the woofer archive is lost or torn, and a box file is always one whole box.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <set>

#include "archive/woofer_record.h"
#include "platform/errors/numbered_error.h"
#include "platform/hosts/headless_host.h"
#include "shell/shell.h"
#include "tests/e2e/drive_fixtures.h"
#include "tests/e2e/scenario_runner.h"

namespace tvx::e2e {
namespace {

namespace fs = std::filesystem;

// A copy of the program in a child process on the given drive. Keys are typed in batches; when
// the copy wants a key and has none left it says so, and reads the next batch.
class Copy {
public:
    explicit Copy(const fs::path& drive) {
        int keys[2], idle[2];
        if (::pipe(keys) != 0 || ::pipe(idle) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        if (pid_ == 0) {
            ::close(keys[1]);
            ::close(idle[0]);
            // The other copies' ends stay with the test alone, so that each copy sees its own end.
            for (int fd : OpenEnds()) ::close(fd);
            Child child{keys[0], idle[1]};
            ::_exit(child.run(drive));
        }
        ::close(keys[0]);
        ::close(idle[1]);
        keys_ = keys[1];
        idle_ = idle[0];
        OpenEnds().insert(keys_);
        OpenEnds().insert(idle_);
        waitIdle();  // at the intro screen
    }
    ~Copy() { finish(); }

    void type(const std::string& script) {
        const auto length = static_cast<uint32_t>(script.size());
        WriteAll(keys_, &length, sizeof length);
        WriteAll(keys_, script.data(), script.size());
    }
    // Blocks until the copy has used up its keys and waits for more.
    void waitIdle() {
        char c;
        ASSERT_EQ(::read(idle_, &c, 1), 1) << "the copy ended";
    }
    bool idleNow() {
        pollfd p{idle_, POLLIN, 0};
        return ::poll(&p, 1, 0) == 1;
    }
    // Ends the copy (its keys run out); its exit status, 0 when it ran as the program should.
    int finish() {
        if (pid_ <= 0) return status_;
        ::close(keys_);
        ::close(idle_);
        OpenEnds().erase(keys_);
        OpenEnds().erase(idle_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        return status_;
    }

private:
    static std::set<int>& OpenEnds() {
        static std::set<int> ends;
        return ends;
    }

    struct Child {
        int keys, idle;
        Program* p = nullptr;

        static std::string Key(void* context, bool) {
            Child& c = *static_cast<Child*>(context);
            while (c.p->con.keys.empty()) {
                const char ready = 'w';
                WriteAll(c.idle, &ready, 1);
                uint32_t length = 0;
                if (!ReadAll(c.keys, &length, sizeof length)) throw KeysExhausted();
                std::string script(length, '\0');
                if (!ReadAll(c.keys, script.data(), length)) throw KeysExhausted();
                c.p->con.queueKeys(script);
            }
            std::string key = c.p->con.keys.front();
            c.p->con.keys.pop_front();
            return key;
        }
        int run(const fs::path& drive) {
            auto program = std::make_unique<Program>();
            p = program.get();
            p->con.files.driveRoot = drive;
            p->con.host.context = this;
            p->con.host.key = Key;
            try {
                return RunHeadless(p->con, "", {}, [&] { StartProgram(*p); }).keysExhausted ? 0 : 2;
            } catch (...) {
                return 3;
            }
        }
    };

    static void WriteAll(int fd, const void* data, std::size_t size) {
        const char* bytes = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t n = ::write(fd, bytes, size);
            if (n <= 0) throw std::runtime_error("pipe write");
            bytes += n, size -= static_cast<std::size_t>(n);
        }
    }
    static bool ReadAll(int fd, void* data, std::size_t size) {
        char* bytes = static_cast<char*>(data);
        while (size > 0) {
            const ssize_t n = ::read(fd, bytes, size);
            if (n <= 0) return false;
            bytes += n, size -= static_cast<std::size_t>(n);
        }
        return true;
    }

    pid_t pid_ = 0;
    int keys_ = -1, idle_ = -1;
    int status_ = 0;
};

// A woofer typed by hand up to the store's question, with the archive open.
std::string TypedWoofer(const std::string& name) {
    return "24"
           "30{ENTER}4{ENTER}{ENTER}0.383{ENTER}"
           "{ENTER}{ENTER}0.035{ENTER}0.1{ENTER}"
           "8{ENTER}0.005{ENTER}6{ENTER}40{ENTER}100{ENTER}" +
           name + "{ENTER}ACME{ENTER}SM";
}

// The first copy opened the archive and asks where the record goes; meanwhile the second copy
// appends one. The first copy's append goes after it, not over it.
TEST(TwoCopies, AppendsOfBothCopiesAreKept) {
    TempDrive drive;
    WriteArchive(drive.root, SampleWoofers());
    const std::string before = ReadWholeFile(ArchiveFile(drive.root));

    Copy first(drive.root), second(drive.root);
    first.type(TypedWoofer("FIRST"));
    first.waitIdle();
    second.type(TypedWoofer("SECOND") + "C");
    second.waitIdle();
    first.type("C");
    first.waitIdle();
    EXPECT_EQ(first.finish(), 0);
    EXPECT_EQ(second.finish(), 0);

    const std::string after = ReadWholeFile(ArchiveFile(drive.root));
    ASSERT_EQ(after.size(), before.size() + 2 * WooferRecordSize);
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_EQ(DecodeWooferRecord(after.substr(before.size(), WooferRecordSize)).Name, "SECOND");
    EXPECT_EQ(DecodeWooferRecord(after.substr(before.size() + WooferRecordSize)).Name, "FIRST");
}

// Both copies store their own box under one name, again and again, while a third process
// reads it: every read is the whole of one of the two boxes.
TEST(TwoCopies, ABoxFileStoredByBothIsAlwaysOneWholeBox) {
    TempDrive drive;
    WriteArchive(drive.root, SampleWoofers());
    const fs::path boxDir = drive.root / "HFX" / "SPEAKERS";
    fs::create_directories(boxDir);
    Copy first(drive.root), second(drive.root);
    first.type("1R1{ENTER}Ek215{ENTER}7.36{ENTER}S5ONE.BX{ENTER}S");
    second.type("1R3{ENTER}Ek215{ENTER}7.36{ENTER}S5TWO.BX{ENTER}S");
    first.waitIdle();
    second.waitIdle();
    const std::set<std::string> boxes{ReadWholeFile(boxDir / "ONE.BX"), ReadWholeFile(boxDir / "TWO.BX")};
    ASSERT_EQ(boxes.size(), 2u) << "the two designs must differ";

    std::string stores;
    for (int i = 0; i < 150; ++i) stores += "5SAME.BX{ENTER}S";
    first.type(stores);
    second.type(stores);
    int reads = 0;
    bool firstDone = false, secondDone = false;
    while (!(firstDone && secondDone)) {
        firstDone = firstDone || first.idleNow();
        secondDone = secondDone || second.idleNow();
        if (!fs::exists(boxDir / "SAME.BX")) continue;
        const std::string read = ReadWholeFile(boxDir / "SAME.BX");
        ++reads;
        ASSERT_TRUE(boxes.count(read)) << "read " << reads << ": " << read;
    }
    EXPECT_EQ(first.finish(), 0);
    EXPECT_EQ(second.finish(), 0);
    EXPECT_TRUE(boxes.count(ReadWholeFile(boxDir / "SAME.BX")));
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(boxDir)) names.insert(entry.path().filename().string());
    EXPECT_EQ(names,
              (std::set<std::string>{"ONE.BX", "SAME.BX", "TWO.BX"}));  // no half-written stand-in left
}

}  // namespace
}  // namespace tvx::e2e
