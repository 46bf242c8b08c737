// Printing never hangs: the print command and a printer that stops taking bytes are waited
// for with a time limit (a short one here, from the environment), the window is kept alive
// meanwhile, and what a command writes reaches the terminal only in part.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "platform/errors/numbered_error.h"
#include "platform/printer/print_command.h"
#include "platform/printer/printer_destinations.h"
#include "platform/printer/printer_wait.h"
#include "platform/screen/console.h"
#include "tests/platform/printer/listening_socket.h"
#include "tests/testing/error_of.h"
#include "tests/testing/file_bytes.h"
#include "tests/testing/temp_dir.h"

namespace tvx {
namespace {

namespace fs = std::filesystem;
using testing::ErrorOf;

// Whether a process is still there: gone, or a zombie nobody has reaped yet.
bool Running(const std::string& pidText) {
    std::ifstream stat("/proc/" + pidText + "/stat");
    std::string pid, name, state;
    return static_cast<bool>(stat >> pid >> name >> state) && state != "Z";
}

struct PrinterWaits : ::testing::Test {
    testing::TempDir temp;
    fs::path dir = temp.path;

    void SetUp() override {
        setenv(PrinterTimeoutVariable, "0.3", 1);
        alarm(30);  // a wait the limit does not end fails the test instead of hanging it
    }
    void TearDown() override {
        alarm(0);
        unsetenv(PrinterTimeoutVariable);
    }

    // A print command: a shell script with this body.
    fs::path Command(const std::string& name, const std::string& body) const {
        const fs::path script = dir / name;
        std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }
    std::string Read(const std::string& name) const { return testing::FileBytes(dir / name); }
};

// The limit is taken from 0.1 to 3600 seconds; anything else leaves the minute of the default.
TEST_F(PrinterWaits, TheLimitComesFromTheEnvironment) {
    struct Case {
        const char* value;
        long ms;
    };
    for (const Case& c :
         {Case{"0.1", 100}, Case{"0.09", 60'000}, Case{"3600", 3'600'000}, Case{"3600.5", 60'000},
          Case{"2.5", 2'500}, Case{"", 60'000}, Case{"10s", 60'000}, Case{"nan", 60'000}}) {
        setenv(PrinterTimeoutVariable, c.value, 1);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(PrinterTimeout().count(), c.ms) << c.value;
        ::testing::internal::GetCapturedStderr();
    }
    unsetenv(PrinterTimeoutVariable);
    EXPECT_EQ(PrinterTimeout(), DefaultPrinterTimeout);
}

// Each way a print command can go wrong is a printer error, and none keeps the program
// waiting past the limit; whatever the command started is stopped with it.
TEST_F(PrinterWaits, EveryEndOfThePrintCommand) {
    struct Case {
        const char* name;
        std::string body;
        int error;
    };
    const Case cases[] = {
        {"prints", "echo queued", 0},
        {"exits-non-zero", "exit 3", err::PrinterFault},
        {"killed-by-a-signal", "kill -KILL $$", err::PrinterFault},
        {"never-ends", "sleep 60 & echo $! > \"$(dirname \"$0\")/child\"; wait", err::PrinterTimeout},
        {"ignores-the-request-to-stop", "trap '' TERM; while :; do sleep 1; done", err::PrinterTimeout},
    };
    for (const Case& c : cases) {
        const fs::path command = Command(c.name, c.body);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(ErrorOf([&] { RunPrintCommand({command.string()}, dir / "job.pdf"); }), c.error) << c.name;
        ::testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(ErrorOf([&] { RunPrintCommand({(dir / "not-there").string()}, dir / "job.pdf"); }),
              err::DeviceUnavailable);
    ASSERT_FALSE(Read("child").empty());
    EXPECT_FALSE(Running(Read("child").substr(0, Read("child").size() - 1))) << "left running";
}

// A command that writes without end fills no terminal: the start of its output is shown, the
// rest counted, and the command is still stopped at the limit.
TEST_F(PrinterWaits, WhatTheCommandWritesIsShownInPart) {
    const fs::path command = Command("chatty", "echo 'request id is Office-7'; printf '\\033[2J'; yes");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ErrorOf([&] { RunPrintCommand({command.string()}, dir / "job.pdf"); }), err::PrinterTimeout);
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown.rfind("request id is Office-7\n?[2Jy\ny\n", 0), 0u) << shown.substr(0, 80);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), PrintCommandCaptureLines + 2);
    EXPECT_NE(shown.find("bytes more, not shown\n"), std::string::npos);
    EXPECT_NE(shown.find("did not end within 0.3 seconds"), std::string::npos);

    const fs::path wide = Command("wide", "while :; do printf '%01000d' 0; done");  // no line end
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ErrorOf([&] { RunPrintCommand({wide.string()}, dir / "job.pdf"); }), err::PrinterTimeout);
    const std::string line = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(line.find_first_not_of('0'), PrintCommandCaptureBytes);
}

// While the command runs the host is called again and again (a window repaints there), and
// closing the window ends the wait at once, the command with it.
TEST_F(PrinterWaits, TheWindowRepaintsAndClosesMeanwhile) {
    setenv(PrinterTimeoutVariable, "20", 1);
    const fs::path command = Command("slow", "echo $$ > \"$(dirname \"$0\")/pid\"; exec sleep 60");
    struct Closed {};
    int repaints = 0;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(RunPrintCommand({command.string()}, dir / "job.pdf",
                                 [&repaints] {
                                     if (++repaints == 5) throw Closed{};
                                 }),
                 Closed);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    ASSERT_FALSE(Read("pid").empty());
    EXPECT_FALSE(Running(Read("pid").substr(0, Read("pid").size() - 1))) << "left running";
}

// A printer FIFO or socket whose reader stops reading is a printer not ready in time; one
// that reads slowly, but keeps reading, is waited for however long the job takes.
TEST_F(PrinterWaits, APrinterThatStopsTakingBytesTimesOut) {
    const fs::path fifo = dir / "printer.fifo", socketPath = dir / "printer.socket";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int fifoReader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    int listener = -1;
    ASSERT_NO_FATAL_FAILURE(testing::ListenAt(socketPath, listener));
    for (const fs::path& device : {fifo, socketPath}) {
        Console con;
        ConnectPrinter(con, {"", device.string()});
        con.printer.openRaw();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(ErrorOf([&] {
                      for (int i = 0; i < 64; ++i) con.printer.writeRaw(std::string(64 * 1024, 'x'));
                      con.printer.endJob();
                  }),
                  err::PrinterTimeout)
            << device;
        EXPECT_NE(::testing::internal::GetCapturedStderr().find(device.string() + " took no bytes"),
                  std::string::npos);
    }

    setenv(PrinterTimeoutVariable, "1", 1);
    std::thread slowReader([fifoReader] {
        char buffer[32 * 1024];
        for (long total = 0; total < 512 * 1024;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const ssize_t n = read(fifoReader, buffer, sizeof buffer);
            if (n == 0) break;  // the printer gave up
            if (n > 0) total += n;
        }
    });
    Console con;
    ConnectPrinter(con, {"", fifo.string()});
    con.printer.openRaw();
    const std::string job(512 * 1024 - 64 * 1024, 'y');  // all but the 64 KiB written above
    EXPECT_EQ(ErrorOf([&] {
                  con.printer.writeRaw(job);
                  con.printer.endJob();
              }),
              0);
    slowReader.join();
    close(fifoReader);
    close(listener);
}

// --printer appends to a file; a FIFO or socket there takes a stream and would wait for a
// reader, so it is refused (the program points at --printer-device). Devices pass.
TEST_F(PrinterWaits, APrinterFileIsNoFifoOrSocket) {
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, (dir / "socket").c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    std::ofstream(dir / "file") << "";
    struct Case {
        fs::path path;
        bool taken;
    };
    for (const Case& c : {Case{dir / "fifo", false}, Case{dir / "socket", false}, Case{"/dev/null", true},
                          Case{dir / "file", true}, Case{dir / "not-yet", true}})
        EXPECT_EQ(CanBePrinterFile(c.path.string()), c.taken) << c.path;
    close(listener);
}

}  // namespace
}  // namespace tvx
