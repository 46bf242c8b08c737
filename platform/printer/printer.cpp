// The printer's text channel (80-column lines, CR LF) and its raw channel. Each call hands the
// sink one chunk, so a printing command costs a few writes, not one per byte.
#include "platform/printer/printer.h"

#include "platform/errors/numbered_error.h"
#include "platform/screen/cp437.h"

namespace tvx {

namespace {

constexpr int LineWidth = 80;
constexpr int ZoneWidth = 14;
const std::string LineEnd = "\r\n";

}  // namespace

void Printer::print(std::string_view utf8) {
    std::string out;
    for (char byte : ToCp437(utf8)) {
        if (column == LineWidth) {
            out += LineEnd;
            column = 0;
        }
        out += byte;
        // Only what the head prints takes a position: control codes and the command letter
        // of an escape sequence do not (a line feed or an "ESC H" never shortens a line).
        if (byte == '\r')
            column = 0;
        else if (afterEscape)
            afterEscape = false;
        else if (byte == '\x1b')
            afterEscape = true;
        else if (static_cast<unsigned char>(byte) >= 32)
            ++column;
    }
    send(out);
}

void Printer::println(std::string_view utf8) {
    print(utf8);
    send(LineEnd);
    column = 0;
}

void Printer::zone() {
    int next = (column / ZoneWidth + 1) * ZoneWidth;
    if (next >= LineWidth) {
        send(LineEnd);
        column = 0;
        return;
    }
    print(std::string(next - column, ' '));
}

void Printer::tab(int column1) {
    if (column1 < 1) column1 = 1;
    if (column1 > LineWidth) column1 = (column1 - 1) % LineWidth + 1;
    if (column > column1 - 1) {
        send(LineEnd);
        column = 0;
    }
    print(std::string(column1 - 1 - column, ' '));
}

void Printer::openRaw() {
    if (rawOpen) RaiseError(err::FileAlreadyOpen);
    rawOpen = true;
}

void Printer::writeRaw(const std::string& bytes) {
    if (!rawOpen) RaiseError(err::BadFileNumber);
    send(bytes);
}

void Printer::closeRaw() {
    rawOpen = false;
}

void Printer::endJob() {
    column = 0;
    if (sink.endJob) sink.endJob(sink.context);
}

void Printer::send(const std::string& bytes) {
    if (bytes.empty()) return;
    if (sink.write) sink.write(sink.context, bytes);
}

}  // namespace tvx
