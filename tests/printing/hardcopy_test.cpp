#include <gtest/gtest.h>

#include "platform/errors/numbered_error.h"
#include "printing/printing.h"
#include "tests/testing/printed_bytes.h"

namespace tvx {
namespace {

constexpr std::size_t BandBytes = 4 + 2 + 5 + 640;
const std::string BandStart = std::string("\r\x1bJ\x15\r\n\x1b*\x06\x80\x02", 11);

// The byte printed for column x of the band that starts at pixel row y0.
unsigned char ColumnByte(const std::string& sent, int y0, int x) {
    return static_cast<unsigned char>(sent[(y0 / 8) * BandBytes + 11 + x]);
}

TEST(ScreenHardcopy, EmptyPageLayout) {
    Program p;
    const auto printed = testing::RecordPrinted(p.con.printer);
    ScreenHardcopy(p);
    const std::string& sent = *printed;
    ASSERT_EQ(sent.size(), 60 * BandBytes + 3);
    for (int band = 0; band < 60; ++band) {
        ASSERT_EQ(sent.substr(band * BandBytes, 11), BandStart) << band;
        ASSERT_EQ(sent.substr(band * BandBytes + 11, 640), std::string(640, '\0')) << band;
    }
    EXPECT_EQ(sent.substr(60 * BandBytes), "\x0c\r\n");
    EXPECT_FALSE(p.con.printer.rawOpen);
    EXPECT_EQ(p.state.hardcopyBusy, 0);
}

TEST(ScreenHardcopy, DotsOfOneColumn) {
    Program p;
    const auto printed = testing::RecordPrinted(p.con.printer);
    Page& page = p.con.page;
    page.pixel(10, 8) = 15;  // top row of band 1
    page.pixel(11, 15) = 1;  // bottom row of band 1, the darkest colour still prints
    for (int y = 16; y < 24; ++y) page.pixel(20, y) = 7;  // a full column of band 2
    page.pixel(30, 475) = 8;  // row 3 of the last band
    page.pixel(639, 0) = 12;
    const Page before = page;
    ScreenHardcopy(p);
    const std::string& sent = *printed;
    EXPECT_EQ(ColumnByte(sent, 8, 10), 128);
    EXPECT_EQ(ColumnByte(sent, 8, 11), 1);
    EXPECT_EQ(ColumnByte(sent, 8, 12), 0);
    EXPECT_EQ(ColumnByte(sent, 16, 20), 255);
    EXPECT_EQ(ColumnByte(sent, 472, 30), 16);
    EXPECT_EQ(ColumnByte(sent, 0, 639), 128);
    EXPECT_EQ(ColumnByte(sent, 0, 10), 0);
    EXPECT_EQ(page.pixels, before.pixels);
}

TEST(ScreenHardcopy, WorldWindowPutBack) {
    Program p;
    const auto printed = testing::RecordPrinted(p.con.printer);
    p.con.setWindow(1, -15, 2.4f, 5);
    p.con.pset(2, 0, 9);  // world (2, 0): pixel column 456, row 359
    ScreenHardcopy(p);
    const Console::Window& w = p.con.window();
    EXPECT_TRUE(w.active);
    EXPECT_EQ(w.x1, 1.0f);
    EXPECT_EQ(w.y1, -15.0f);
    EXPECT_EQ(w.x2, 2.4f);
    EXPECT_EQ(w.y2, 5.0f);
    EXPECT_EQ(p.con.pixelX(2), 456);
    const std::string& sent = *printed;
    const int y = p.con.pixelY(0);
    EXPECT_EQ(ColumnByte(sent, y / 8 * 8, 456), 1 << (7 - y % 8));

    Program plain;
    ScreenHardcopy(plain);
    EXPECT_FALSE(plain.con.window().active);
}

TEST(ScreenHardcopy, PrinterFailureLeavesChannelForTheHandler) {
    Program p;
    p.con.printer.sink.write = [](void*, const std::string&) { RaiseError(err::OutOfPaper); };
    p.con.setWindow(1, -15, 2.4f, 5);
    EXPECT_THROW(ScreenHardcopy(p), NumberedError);
    EXPECT_EQ(p.state.hardcopyBusy, 1);
    EXPECT_TRUE(p.con.printer.rawOpen);
    // Once the handler has closed the channel, the next copy opens it again and completes.
    p.con.printer.closeRaw();
    const auto printed = testing::RecordPrinted(p.con.printer);
    ScreenHardcopy(p);
    EXPECT_EQ(p.state.hardcopyBusy, 0);
    EXPECT_EQ(printed->size(), 60 * BandBytes + 3);
}

}  // namespace
}  // namespace tvx
