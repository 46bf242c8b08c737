// The printer's text channel (80-column lines, CR LF, code page 437) and raw channel.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/errors/numbered_error.h"
#include "platform/printer/printer.h"
#include "tests/testing/error_of.h"
#include "tests/testing/printed_bytes.h"

namespace tvx {
namespace {

using testing::ErrorOf;

// The 81st character forces the break, so the ten b's start a new line and println then ends that
// one.
TEST(PrinterText, A90CharacterLineArrivesAsTwoLines) {
    Printer printer;
    const auto sent = testing::RecordPrinted(printer);
    std::string line(80, 'a');
    line += std::string(10, 'b');
    printer.println(line);
    EXPECT_EQ(*sent, std::string(80, 'a') + "\r\n" + std::string(10, 'b') + "\r\n");
}

// A full line sends no break by itself. If it did, println would add a second CR LF and leave a
// blank line before the y.
TEST(PrinterText, ExactlyEightyCharactersGiveOneLineEnd) {
    Printer printer;
    const auto sent = testing::RecordPrinted(printer);
    printer.println(std::string(80, 'x'));
    printer.println("y");
    EXPECT_EQ(*sent, std::string(80, 'x') + "\r\ny\r\n");
}

TEST(PrinterText, ControlCodesAndEscapeSequencesTakeNoPosition) {
    // A rule of 80 characters after a run of line feeds and "ESC H" stays one printed line.
    Printer printer;
    const auto sent = testing::RecordPrinted(printer);
    printer.print(
        "\n\n\x1b"
        "H");
    printer.print(std::string(80, 'x'));
    EXPECT_EQ(*sent,
              "\n\n\x1b"
              "H" +
                  std::string(80, 'x'));
    // Had ESC and H been counted, the line would have filled after 78 x's and a CR LF would stand
    // inside the rule.
    EXPECT_EQ(printer.column, 80);
    // The pending break goes out only now, ahead of the character that needs it.
    printer.print("y");
    EXPECT_EQ(sent->substr(sent->size() - 3), "\r\ny");
}

TEST(PrinterText, TextsAreSentInCodePage437) {
    Printer printer;
    const auto sent = testing::RecordPrinted(printer);
    printer.println("╔═ è");
    // Each character becomes one byte, whatever its length in the source text.
    EXPECT_EQ(*sent, "\xC9\xCD \x8A\r\n");
}

TEST(PrinterText, ZonesAndTabs) {
    Printer printer;
    const auto sent = testing::RecordPrinted(printer);
    printer.print("A");
    // From column 1 the zone pads with 13 spaces to column 14, so B takes the 15th position.
    printer.zone();
    printer.print("B");
    EXPECT_EQ(*sent, "A" + std::string(13, ' ') + "B");
    // This empties the record only; the printer still stands after the B, which is why println
    // comes next.
    sent->clear();
    printer.println();
    printer.print("abc");
    // Tab positions count from 1: three letters and six spaces put the d in position 10.
    printer.tab(10);
    printer.print("d");
    printer.tab(5);  // already past column 5: next line first
    EXPECT_EQ(*sent, "\r\nabc      d\r\n    ");
    // The column counts characters already on the line, so 4 means the next one lands in position
    // 5.
    EXPECT_EQ(printer.column, 4);
}

TEST(PrinterRaw, BytesPassUnchangedWithoutWidth) {
    Printer printer;
    const auto sent = testing::RecordPrinted(printer);
    // Raw writing needs openRaw first, and a second openRaw is refused while the channel is open.
    EXPECT_EQ(ErrorOf([&] { printer.writeRaw("x"); }), err::BadFileNumber);
    printer.openRaw();
    EXPECT_EQ(ErrorOf([&] { printer.openRaw(); }), err::FileAlreadyOpen);
    std::string band(300, '\xDB');
    // The length is given because the literal begins with a zero byte, which would otherwise end
    // it at once.
    band += std::string("\x00\x1b*", 3);
    printer.writeRaw(band);
    EXPECT_EQ(*sent, band);
    printer.closeRaw();
    EXPECT_FALSE(printer.rawOpen);
}

TEST(PrinterSink, ReceivesEveryByteAndTheJobEnd) {
    struct Device {
        std::string bytes;
        int jobs = 0;
    } device;
    Printer printer;
    // The sink keeps a plain pointer, so the device must outlive its use by the printer.
    printer.sink.context = &device;
    printer.sink.write = [](void* c, const std::string& b) { static_cast<Device*>(c)->bytes += b; };
    printer.sink.endJob = [](void* c) { ++static_cast<Device*>(c)->jobs; };
    printer.print("12");
    printer.println("3");
    printer.openRaw();
    printer.writeRaw("\x0c");
    printer.endJob();
    // Text and raw bytes reach the same sink in call order, and ending the job adds none.
    EXPECT_EQ(device.bytes, "123\r\n\x0c");
    EXPECT_EQ(device.jobs, 1);
}

TEST(PrinterSink, AFailingDeviceRaisesAndKeepsNothing) {
    Printer printer;
    // The error thrown inside the sink passes through println to its caller.
    printer.sink.write = [](void*, const std::string&) { RaiseError(err::OutOfPaper); };
    EXPECT_EQ(ErrorOf([&] { printer.println("x"); }), err::OutOfPaper);
}

}  // namespace
}  // namespace tvx
