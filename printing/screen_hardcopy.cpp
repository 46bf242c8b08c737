// Bit-image copy of the whole page for a 9-pin printer, band by band of 8 pixel rows. Called
// from a graph, whose world window is switched off for the copy and put back afterwards.
#include "printing/printing.h"

namespace tvx {

namespace {

// Carriage return, then the paper advanced by 21/216 inch.
const std::string BandStart = "\r\x1bJ\x15\r\n";
// Bit-image mode 6 for 640 columns (128 + 256 * 2).
const std::string BitImage640 = std::string("\x1b*\x06\x80\x02", 5);

// The 8 dots of one column of the band starting at row y0: bit 7 the top pixel, bit 0 the
// bottom one; every colour but black prints.
char ColumnByte(const Console& con, int x, int y0) {
    int dots = 0;
    for (int k = 0; k < 8; ++k)
        if (con.point(static_cast<float>(x), static_cast<float>(y0 + 7 - k)) > 0) dots |= 1 << k;
    return static_cast<char>(dots);
}

}  // namespace

void ScreenHardcopy(Program& p) {
    const Console::Window graphWindow = p.con.window();
    p.con.resetWindow();
    Printer& printer = p.con.printer;
    printer.openRaw();
    // From here until the copy is complete the error handler must close the raw channel.
    p.state.hardcopyBusy = 1;
    for (int y0 = 0; y0 < PageHeight; y0 += 8) {
        std::string band = BandStart + BitImage640;
        for (int x = 0; x < PageWidth; ++x) band += ColumnByte(p.con, x, y0);
        printer.writeRaw(band);
    }
    printer.writeRaw("\x0c\r\n");
    printer.closeRaw();
    if (graphWindow.active) p.con.setWindow(graphWindow.x1, graphWindow.y1, graphWindow.x2, graphWindow.y2);
    p.state.hardcopyBusy = 0;
}

}  // namespace tvx
