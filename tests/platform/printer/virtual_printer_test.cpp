// The virtual printer: what the escape sequences do to the sheets, how the ink falls on them,
// and where the printed jobs go.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "platform/errors/numbered_error.h"
#include "platform/files/file_writer.h"
#include "platform/files/temporary_files.h"
#include "platform/printer/printer_destinations.h"
#include "platform/printer/printout_pdf.h"
#include "platform/printer/virtual_printer.h"
#include "platform/screen/console.h"
#include "tests/platform/printer/listening_socket.h"
#include "tests/testing/file_bytes.h"
#include "tests/testing/temp_dir.h"

namespace tvx {
namespace {

using testing::FileBytes;

// Positions below are in the units of the sheets: x in 1/720 inch from the left edge (the line
// starts 1/4 inch in), y in 1/216 inch from the top (the first line a third of an inch down).
constexpr int Left = 180, Top = 72;

std::vector<PrintedSheet> Interpret(const std::string& bytes) {
    return InterpretPrinterBytes(bytes);
}

std::string LineEnds(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "\r\n";
    return s;
}

TEST(VirtualPrinterText, SixLinesAnInchAndRunsKeepPitchAndWeight) {
    const auto sheets = Interpret(
        "AB\r\n\x1bGC\x1bH\x1b"
        "ED\x1b"
        "F\r\n\r\nE");
    ASSERT_EQ(sheets.size(), 1u);
    const auto& t = sheets[0].texts;
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].codes, "AB");
    EXPECT_EQ(t[0].x720, Left);
    EXPECT_EQ(t[0].y216, Top);
    EXPECT_EQ(t[0].pitch720, 72);
    EXPECT_FALSE(t[0].doubleStrike);
    EXPECT_EQ(t[1].codes, "C");
    EXPECT_EQ(t[1].y216, Top + 36);
    EXPECT_TRUE(t[1].doubleStrike);
    EXPECT_EQ(t[2].codes, "D");
    EXPECT_EQ(t[2].x720, Left + 72);
    EXPECT_TRUE(t[2].emphasised);
    EXPECT_FALSE(t[2].doubleStrike);
    EXPECT_EQ(t[3].codes, "E");  // the second empty line is skipped, weight back to normal
    EXPECT_EQ(t[3].y216, Top + 3 * 36);
    EXPECT_FALSE(t[3].emphasised);
}

TEST(VirtualPrinterText, CondensedUntilDc2DoubleForALine) {
    struct Case {
        const char* name;
        std::string bytes;
        int pitch1;
        int x2;
        int pitch2;
        int y2;
    };
    const Case cases[] = {
        {"ESC SI then DC2",
         "\x1b\x0f"
         "ABC\x12"
         "D",
         42, Left + 3 * 42, 72, Top},
        {"SI then DC2",
         "\x0f"
         "ABC\x12"
         "D",
         42, Left + 3 * 42, 72, Top},
        {"ESC SO to the line end",
         "\x1b\x0e"
         "ABC\r\nD",
         144, Left, 72, Top + 36},
        {"SO to the line end",
         "\x0e"
         "ABC\r\nD",
         144, Left, 72, Top + 36},
        {"condensed double width",
         "\x0f\x0e"
         "ABC\r\nD",
         84, Left, 42, Top + 36},
    };
    for (const Case& c : cases) {
        const auto sheets = Interpret(c.bytes);
        ASSERT_EQ(sheets.size(), 1u) << c.name;
        const auto& t = sheets[0].texts;
        ASSERT_EQ(t.size(), 2u) << c.name;
        EXPECT_EQ(t[0].codes, "ABC") << c.name;
        EXPECT_EQ(t[0].pitch720, c.pitch1) << c.name;
        EXPECT_EQ(t[1].x720, c.x2) << c.name;
        EXPECT_EQ(t[1].pitch720, c.pitch2) << c.name;
        EXPECT_EQ(t[1].y216, c.y2) << c.name;
    }
}

TEST(VirtualPrinterText, FullLineEndsItselfAndDoubleWidth) {
    auto sheets = Interpret(std::string(81, 'X'));
    ASSERT_EQ(sheets[0].texts.size(), 2u);
    EXPECT_EQ(sheets[0].texts[0].codes.size(), 80u);  // 8 inches at 10 characters per inch
    EXPECT_EQ(sheets[0].texts[1].x720, Left);
    EXPECT_EQ(sheets[0].texts[1].y216, Top + 36);

    sheets = Interpret("\x1b\x0e" + std::string(41, 'W'));
    ASSERT_EQ(sheets[0].texts.size(), 2u);
    EXPECT_EQ(sheets[0].texts[0].codes.size(), 40u);
    EXPECT_EQ(sheets[0].texts[1].pitch720, 72);

    sheets = Interpret("\x0f" + std::string(137, 'c') + "d");  // 137 condensed fit in 8 inches
    ASSERT_EQ(sheets[0].texts.size(), 2u);
    EXPECT_EQ(sheets[0].texts[0].codes.size(), 137u);
}

TEST(VirtualPrinterSheets, FormFeedsAndLongRunsOfLinesGiveSheets) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t sheets;
    };
    const Case cases[] = {
        {"nothing", "", 0},
        {"only line ends and modes", "\x1bG\r\n\r\n\x1bH", 0},
        {"a lone form feed ejects a blank sheet", "\f\r\n", 1},
        {"text then a form feed", "A\f\r\n", 1},
        {"text, form feed, text", "A\fB", 2},
        {"two form feeds", "A\f\f", 2},
        {"line ends past the bottom of the form", "A" + LineEnds(70) + "Z", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(Interpret(c.bytes).size(), c.sheets) << c.name;

    auto sheets = Interpret("A\fB");
    EXPECT_EQ(sheets[1].texts[0].y216, Top);  // every sheet starts at the top of form
    EXPECT_EQ(sheets[1].texts[0].x720, Left);

    sheets = Interpret("A" + LineEnds(70) + "Z");  // continuous form: the 71st line is on the next sheet
    EXPECT_EQ(sheets[1].texts[0].y216, Top + 70 * 36 - 2376);
    EXPECT_TRUE(Interpret(std::string(10, '\n') + "\f")[0].blank());
}

TEST(VirtualPrinterImage, BitImageColumnsAtNinetyDotsPerInch) {
    // ESC * 6 with 3 columns, then text right after the image on the same line.
    const auto sheets = Interpret(std::string("\x1b*\x06\x03\x00\x80\x01\xff", 8) + "A");
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_EQ(sheets[0].images.size(), 1u);
    const PrintedImage& im = sheets[0].images[0];
    EXPECT_EQ(im.x720, Left);
    EXPECT_EQ(im.y216, Top);
    EXPECT_EQ(im.columnPitch720, 8);
    EXPECT_EQ(im.columns, std::string("\x80\x01\xff", 3));
    EXPECT_EQ(sheets[0].texts[0].x720, Left + 3 * 8);

    // 640 columns are 7.11 inches: they fit; a band started further right is cut at 8 inches.
    std::string wide = "\x1b*\x06";
    wide += static_cast<char>(128);
    wide += static_cast<char>(2);
    wide += std::string(640, '\x01');
    EXPECT_EQ(Interpret(wide)[0].images[0].columns.size(), 640u);
    EXPECT_EQ(Interpret(std::string(20, ' ') + wide)[0].images[0].columns.size(),
              static_cast<std::size_t>((5760 - 20 * 72) / 8));
}

std::string HardcopyBand(char column) {
    std::string band = "\r\x1bJ\x15\r\n\x1b*\x06";
    band += static_cast<char>(128);
    band += static_cast<char>(2);
    return band + std::string(640, column);
}

TEST(VirtualPrinterImage, HardcopyBandsLeaveNoStripes) {
    // The line end after ESC J is absorbed: the bands are 21/216 inch apart, so the top pin of
    // each band falls on the bottom pin row of the one before.
    const auto sheets = Interpret(HardcopyBand('\xff') + HardcopyBand('\xff') + "\f\r\n");
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_EQ(sheets[0].images.size(), 2u);
    EXPECT_EQ(sheets[0].images[0].y216, Top + 21);
    EXPECT_EQ(sheets[0].images[1].y216, Top + 42);

    const SheetRaster r = RasterizeSheet(sheets[0]);
    const int x = (Left + 4) / 2 + 320 * 4;  // centre of a column in 360 dpi pixels
    const int firstRow = (Top + 21) * 360 / 216 + 1, lastRow = (Top + 42 + 24) * 360 / 216 - 2;
    for (int y = firstRow; y <= lastRow; ++y) ASSERT_TRUE(r.inked(x, y)) << "gap at row " << y;
    EXPECT_FALSE(r.inked(x, firstRow - 4));
    EXPECT_FALSE(r.inked(x, lastRow + 4));

    // A line feed not preceded by ESC J moves the paper as usual.
    EXPECT_EQ(Interpret("\x1bJ\x15\r\nA\r\nB")[0].texts[1].y216, Top + 21 + 36);
}

TEST(VirtualPrinterRaster, FramesJoinAcrossCellsAndLines) {
    // ╔══╗ / ║  ║ / ╚══╝ in code page 437.
    const std::string frame = "\xc9\xcd\xcd\xbb\r\n\xba  \xba\r\n\xc8\xcd\xcd\xbc";
    const SheetRaster r = RasterizeSheet(Interpret(frame)[0]);
    const int cellW = 36, lineH = 60, x0 = Left / 2, y0 = Top * 360 / 216;
    const int outerX = x0 + cellW / 2 - 6, outerY = y0 + lineH / 2 - 6;
    for (int y = outerY; y <= y0 + 2 * lineH + lineH / 2 + 6; ++y)
        ASSERT_TRUE(r.inked(outerX, y)) << "left line broken at " << y;
    for (int x = outerX; x <= x0 + 3 * cellW + cellW / 2 + 6; ++x)
        ASSERT_TRUE(r.inked(x, outerY)) << "top line broken at " << x;
    EXPECT_FALSE(r.inked(x0 + cellW / 2, y0 + lineH / 2));  // between the two lines of ╔
    EXPECT_FALSE(r.inked(x0 + 2 * cellW, y0 + lineH + lineH / 2));  // inside the frame

    // A letter leaves ink inside its cell only.
    const SheetRaster a = RasterizeSheet(Interpret("H")[0]);
    int inked = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.inked(x, y)) {
                ++inked;
                ASSERT_TRUE(x >= x0 - 3 && x < x0 + cellW + 3 && y >= y0 - 3 && y < y0 + lineH + 3);
            }
    EXPECT_GT(inked, 100);
}

struct PrintoutDirectory : ::testing::Test {
    testing::TempDir temp;
    std::filesystem::path dir = temp.path / "printout";  // not made yet

    static int PageCount(const std::filesystem::path& file) {
        const std::string pdf = FileBytes(file);
        const std::regex page("/Type /Page[^s]");
        return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), {}));
    }
};

TEST_F(PrintoutDirectory, NamesByDateAndTimeWithASuffixWhenTaken) {
    std::filesystem::create_directories(dir);
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 23;
    t.tm_hour = 10;
    t.tm_min = 15;
    t.tm_sec = 30;
    t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    EXPECT_EQ(PrintoutName(dir, when, 1), dir / "2026-12-23_101530.pdf");
    std::ofstream(dir / "2026-12-23_101530.pdf") << "x";
    EXPECT_EQ(WritePrintoutPdf(Interpret("A"), dir, when), dir / "2026-12-23_101530_2.pdf");
    EXPECT_EQ(FileBytes(dir / "2026-12-23_101530.pdf"), "x");  // a file of that name stays
}

// Printouts finished in the same second, by copies of the program running at once, each take
// a name of their own: none replaces another.
TEST_F(PrintoutDirectory, PrintoutsFinishedAtOnceKeepEveryDocument) {
    std::filesystem::create_directories(dir);
    constexpr int Copies = 12;
    const std::time_t when = 1'800'000'000;
    pid_t copies[Copies];
    for (pid_t& copy : copies) {
        copy = fork();
        if (copy == 0) {
            try {
                WritePrintoutPdf(Interpret("ONE OF TWELVE"), dir, when);
                _exit(0);
            } catch (...) {
                _exit(3);
            }
        }
    }
    for (const pid_t copy : copies) {
        int status = 0;
        waitpid(copy, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    int pdfs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        pdfs += FileBytes(entry.path()).starts_with("%PDF-") && entry.path().filename().string()[0] != '.';
    EXPECT_EQ(pdfs, Copies);
    EXPECT_TRUE(std::filesystem::exists(PrintoutName(dir, when, Copies)));
}

// A printout is on the disk before it has its name: when the sync fails no printout appears,
// and nothing is left aside.
TEST_F(PrintoutDirectory, APrintoutIsSyncedBeforeItIsNamed) {
    std::filesystem::create_directories(dir);
    const FileWriterCalls saved = fileWriterCalls;
    fileWriterCalls.fsync = [](int) { return errno = EIO, -1; };
    int raised = 0;
    try {
        WritePrintoutPdf(Interpret("A"), dir, 1'800'000'000);
    } catch (const NumberedError& e) {
        raised = e.number;
    }
    fileWriterCalls = saved;
    EXPECT_EQ(raised, err::PrinterFault);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(PrintoutDirectory, EachJobIsOnePdfNoneIsLost) {
    {
        VirtualPrinter printer(dir);
        printer.write("REPORT\fSECOND SHEET\f\r\n");
        printer.endJob();
        ASSERT_FALSE(printer.lastPrintout.empty());
        EXPECT_EQ(FileBytes(printer.lastPrintout).substr(0, 5), "%PDF-");
        EXPECT_EQ(PageCount(printer.lastPrintout), 2);

        printer.write("\r\n");  // a job that prints nothing gives no file
        printer.endJob();
        printer.write("\f\r\n");  // nor does a form feed alone
        printer.endJob();
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

        printer.write("LEFT WHEN THE PROGRAM ENDS");
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);
}

TEST_F(PrintoutDirectory, RawFileCollectsTheBytesOfEveryJob) {
    std::filesystem::create_directories(dir);
    const auto file = dir / "lpt1.prn";
    std::ofstream(file, std::ios::binary) << "OLD";
    Console con;
    ConnectPrinter(con, {file.string(), ""});
    con.printer.println(
        "\x1bG"
        "ABC");
    con.printer.endJob();
    con.printer.print("\f");
    con.printer.endJob();
    EXPECT_EQ(FileBytes(file), "OLD\x1bGABC\r\n\f");
}

// A printer device receives a job's bytes in large writes, by the job's end at the latest; what
// it cannot take is a printer error then.
TEST_F(PrintoutDirectory, PrinterDeviceFailuresBecomePrinterErrors) {
    std::filesystem::create_directories(dir);
    ASSERT_EQ(mkfifo((dir / "unread-fifo").c_str(), 0600), 0);
    std::ofstream(dir / "ordinary-file") << "KEEP";
    struct Case {
        std::string device;
        int error;
    };
    const Case cases[] = {
        {"/nonexistent/usb/lp0", err::DeviceUnavailable},  // not connected
        {"/dev/full", err::OutOfPaper},  // ENOSPC, as a driver out of paper
        {(dir / "unread-fifo").string(), err::DeviceUnavailable},  // nobody reads: no wait for ever
        {(dir / "ordinary-file").string(), err::DeviceUnavailable},  // put there since the start
    };
    for (const Case& c : cases) {
        Console con;
        ConnectPrinter(con, {"", c.device});
        try {
            con.printer.println("TEST");
            con.printer.endJob();
            ADD_FAILURE() << c.device << " accepted the bytes";
        } catch (const NumberedError& e) {
            EXPECT_EQ(e.number, c.error) << c.device;
        }
    }
    EXPECT_EQ(FileBytes(dir / "ordinary-file"), "KEEP");

    Console con;  // a device that takes the bytes
    ConnectPrinter(con, {"", "/dev/null"});
    con.printer.println("TEST");
    con.printer.endJob();
}

// Each finished printout is named to the host, and a long job counts its pages there first.
TEST_F(PrintoutDirectory, HostHearsOfEachPageAndTheEnd) {
    Console con;
    con.files.driveRoot = dir;
    std::vector<std::string> notices;
    con.host.context = &notices;
    con.host.notice = [](void* c, const std::string& text) {
        static_cast<std::vector<std::string>*>(c)->push_back(text);
    };
    ConnectPrinter(con, {});
    con.printer.println("SHEET 1\fSHEET 2");
    con.printer.endJob();
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[0], "printing page 1");
    EXPECT_EQ(notices[1], "printing page 2");
    const auto printout = std::filesystem::directory_iterator(dir / "PRINTOUT")->path();
    EXPECT_EQ(notices[2], printout.filename().string());
}

// A job's sheets become pages as the paper leaves them, however the bytes are cut: here
// eleven 1-inch paper moves, sent one byte at a time, pass the first sheet before the job ends.
TEST_F(PrintoutDirectory, SheetsArePrintedAsThePaperLeavesThem) {
    int pages = 0;
    VirtualPrinter printer(dir, {.progress = [&pages](int page) { pages = page; },
                                 .finished = {},
                                 .printCommand = {},
                                 .meanwhile = {}});
    std::string bytes = "A";
    for (int inch = 0; inch < 11; ++inch) bytes += "\x1bJ\xd8";
    for (char byte : bytes) printer.write(std::string(1, byte));
    EXPECT_EQ(pages, 1);
    printer.write("B");
    printer.endJob();
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(PageCount(printer.lastPrintout), 2);
}

// The print command gets the finished PDF as its last argument; one that cannot be started
// or that fails is a printer error, and the printout stays.
TEST_F(PrintoutDirectory, ThePrintCommandTakesEachPrintout) {
    std::filesystem::create_directories(dir);
    const auto script = dir / "lp";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$@\" >> \"$(dirname \"$0\")/printed\"\nexit $EXIT\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    struct Case {
        std::vector<std::string> command;
        const char* exit;
        int error;
    };
    const Case cases[] = {
        {{script.string(), "-d", "Office"}, "0", 0},
        {{script.string()}, "3", err::PrinterFault},
        {{(dir / "no-such-command").string()}, "0", err::DeviceUnavailable},
    };
    std::string expected;  // what the script was given, run after run
    for (const Case& c : cases) {
        setenv("EXIT", c.exit, 1);
        VirtualPrinter printer(dir / "PRINTOUT",
                               {.progress = {}, .finished = {}, .printCommand = c.command, .meanwhile = {}});
        printer.write("REPORT\r\n");
        try {
            printer.endJob();
            EXPECT_EQ(c.error, 0) << c.command[0];
        } catch (const NumberedError& e) {
            EXPECT_EQ(e.number, c.error) << c.command[0];
        }
        EXPECT_EQ(FileBytes(printer.lastPrintout).substr(0, 5), "%PDF-") << c.command[0];
        if (c.command[0] == script.string()) {
            for (std::size_t i = 1; i < c.command.size(); ++i) expected += c.command[i] + "|";
            expected += printer.lastPrintout.string() + "|";
        }
    }
    unsetenv("EXIT");
    EXPECT_EQ(FileBytes(dir / "printed"), expected);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "PRINTOUT"), {}), 3);
}

// A printout gets the mode of any file the user creates (0666 less the umask), so that
// another user, or a print spooler running as one, can read it.
TEST_F(PrintoutDirectory, PrintoutsTakeTheModeOfCreatedFiles) {
    const mode_t before = umask(0);
    for (const mode_t mask : {mode_t{022}, mode_t{002}, mode_t{077}}) {
        umask(mask);
        VirtualPrinter printer(dir);
        printer.write("REPORT\r\n");
        printer.endJob();
        struct stat made {};
        ASSERT_EQ(stat(printer.lastPrintout.c_str(), &made), 0);
        EXPECT_EQ(made.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
    }
    umask(before);
}

// A printout being written when the run is ended leaves nothing behind: an ending signal
// removes its hidden file at once; after kill -9 the sweep of the next temporary made there finds
// its writer gone and removes it.
TEST_F(PrintoutDirectory, AnEndedRunLeavesNoPrintoutAside) {
    std::filesystem::create_directories(dir);
    auto Asides = [this] {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            count += entry.path().filename().string().starts_with(".printing-");
        return count;
    };
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        if (now.sa_handler == SIG_IGN) continue;  // it would not end the run (nohup, a background job)
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t writer = fork();
        if (writer == 0) {
            try {
                VirtualPrinter printer(dir);
                printer.write("FIRST SHEET\f");  // the sheet has left: the document is being written
                if (write(ready[1], "!", 1) == 1)
                    for (;;) pause();
            } catch (const std::exception& e) {
                std::cerr << e.what() << "\n";
            }
            _exit(3);
        }
        close(ready[1]);
        char byte = 0;
        EXPECT_EQ(read(ready[0], &byte, 1), 1) << signal;
        close(ready[0]);
        EXPECT_EQ(Asides(), 1) << signal;
        kill(writer, signal);
        int status = 0;
        waitpid(writer, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        if (signal == SIGKILL) {
            EXPECT_EQ(Asides(), 1);
            EXPECT_EQ(RemoveStaleTemporaries(dir), 1);
        }
        EXPECT_EQ(Asides(), 0) << signal;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

// A FIFO or socket takes the printer's bytes as a device does; a reader that goes away is a
// printer that is not there, not the end of the program.
TEST_F(PrintoutDirectory, PrinterFifosAndSocketsTakeTheBytes) {
    std::filesystem::create_directories(dir);
    const auto socketPath = dir / "printer.socket";
    int listener = -1;
    ASSERT_NO_FATAL_FAILURE(testing::ListenAt(socketPath, listener));
    Console con;
    ConnectPrinter(con, {"", socketPath.string()});
    con.printer.println("OVER THE SOCKET");
    con.printer.endJob();
    const int accepted = accept(listener, nullptr, nullptr);
    char received[64] = {};
    EXPECT_EQ(read(accepted, received, sizeof received - 1), 17);
    EXPECT_STREQ(received, "OVER THE SOCKET\r\n");
    close(accepted);

    const auto fifoPath = dir / "printer.fifo";
    ASSERT_EQ(mkfifo(fifoPath.c_str(), 0600), 0);
    const int reader = open(fifoPath.c_str(), O_RDONLY | O_NONBLOCK);
    ConnectPrinter(con, {"", fifoPath.string()});
    con.printer.println("INTO THE FIFO");
    con.printer.endJob();
    EXPECT_EQ(read(reader, received, sizeof received), 15);
    close(reader);

    // A job larger than one write, with the reader gone after the first write (which fills the
    // FIFO's buffer exactly).
    const int leaving = open(fifoPath.c_str(), O_RDONLY | O_NONBLOCK);
    con.printer.openRaw();
    con.printer.writeRaw(std::string(64 * 1024, 'x'));
    close(leaving);
    try {
        con.printer.writeRaw("MORE");
        con.printer.endJob();
        ADD_FAILURE() << "a FIFO without a reader accepted the bytes";
    } catch (const NumberedError& e) {
        EXPECT_EQ(e.number, err::DeviceUnavailable);
    }
    close(listener);
}

TEST_F(PrintoutDirectory, TheVirtualPrinterIsTheDefaultDestination) {
    Console con;
    con.files.driveRoot = dir;
    ConnectPrinter(con, {});
    con.printer.println("TORVALEX");
    con.printer.endJob();
    ASSERT_TRUE(std::filesystem::is_directory(dir / "PRINTOUT"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "PRINTOUT"), {}), 1);
}

}  // namespace
}  // namespace tvx
