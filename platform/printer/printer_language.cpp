// The printer language: the escape sequences of a job's bytes move the head and the paper
// and lay text runs and bit-image lines on the sheets.
#include "platform/printer/printer_language.h"

#include <algorithm>

namespace tvx {

namespace {

// Turns the bytes of one print job into sheets of text runs and bit-image lines. feed cuts its
// input into whole sequences with complete and gives each to step, which moves the head, switches
// a print mode or lays something on a sheet. The head position x_, y_ is shared by all of this: y_
// counts on through the job and never goes back, and the sheet in use is worked out from it.
// Passed sheets go to the callback when a feed ends, and finish must come last to bring out the
// sheet under the head.
constexpr char ESC = 27;
constexpr char LF = 10, FF = 12, CR = 13, SO = 14, SI = 15, DC2 = 18, DC4 = 20;

// Column pitch of the bit-image densities of ESC * m, in 1/720 inch.
int ImageColumnPitch720(int mode) {
    // Each value is 720 divided by the dots per inch, so columns fall on whole units of x_: 720 /
    // 90 = 8.
    switch (mode) {
    case 1:
    case 2: return 6;  // 120 dpi
    case 3: return 3;  // 240 dpi
    case 4: return 9;  // 80 dpi
    case 5: return 10;  // 72 dpi
    case 6: return 8;  // 90 dpi
    default: return 12;  // 60 dpi
    }
}

}  // namespace

void PrinterInterpreter::feed(std::string_view bytes) {
    // Declared out here because bytes may become a view of it for the whole loop.
    std::string joined;
    if (!pending_.empty()) {
        joined = std::move(pending_) + std::string(bytes);
        pending_.clear();
        bytes = joined;
    }
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (!complete(bytes, i)) {
            // Copied, since the caller's bytes need not outlive this call.
            pending_ = std::string(bytes.substr(i));
            break;
        }
        i = step(bytes, i);
    }
    handOnPassedSheets();
}

void PrinterInterpreter::finish() {
    const std::string rest = std::move(pending_);
    pending_.clear();
    // The cut sequence goes to step unchecked: a bit image announcing 100 columns with 40 there
    // prints the 40, an ESC J without its count does nothing.
    for (std::size_t i = 0; i < rest.size();) i = step(rest, i);
    handOnPassedSheets();
    if (!sheets_.empty() && !sheets_.front().blank()) {
        sheetDone_(std::move(sheets_.front()));
    }
    sheets_.clear();
}

PrintedSheet& PrinterInterpreter::sheet() {
    const std::size_t index = static_cast<std::size_t>(sheetIndex() - firstSheet_);
    // Sheets skipped on the way are filled in blank: with firstSheet_ 0 and y_ 5000 the index is
    // 5000 / 2376 = 2, so three sheets are held.
    if (sheets_.size() <= index) sheets_.resize(index + 1);
    return sheets_[index];
}

// Every sheet the paper has passed comes out, blank or not.
void PrinterInterpreter::handOnPassedSheets() {
    while (firstSheet_ < sheetIndex()) {
        if (sheets_.empty()) {
            sheetDone_(PrintedSheet{});
        } else {
            sheetDone_(std::move(sheets_.front()));
            // Keeps sheets_[0] in step with firstSheet_, which moves on below.
            sheets_.erase(sheets_.begin());
        }
        ++firstSheet_;
    }
}

// Whether the sequence starting at b[i] is all there.
bool PrinterInterpreter::complete(std::string_view b, std::size_t i) {
    if (b[i] != ESC) return true;
    if (i + 1 >= b.size()) return false;
    if (b[i + 1] == 'J') return i + 2 < b.size();
    if (b[i + 1] != '*') return true;
    if (i + 4 >= b.size()) return false;
    // The casts matter where char is signed: nL 224 and nH 1 give 224 + 256 = 480 columns, 485
    // bytes in all.
    const std::size_t count = static_cast<uint8_t>(b[i + 3]) + 256u * static_cast<uint8_t>(b[i + 4]);
    return i + 5 + count <= b.size();
}

// What the printer does with LF: the line is done, the paper moves on.
void PrinterInterpreter::lineEnd() {
    x_ = LeftMargin720;
    doubleWidth_ = false;
    // After ESC J 21 the line has moved 21 units, not 21 + 36 = 57.
    if (lineAdvanced_)
        lineAdvanced_ = false;
    else
        y_ += LineSpacing216;
}

void PrinterInterpreter::formFeed() {
    x_ = LeftMargin720;
    doubleWidth_ = false;
    lineAdvanced_ = false;
    long next = sheetIndex() * SheetHeight216 + TopOfForm216;
    // From the first line (72) the next sheet's first line is 2376 + 72 = 2448; a head above the
    // first line of its sheet, say at 2376, goes down to 2448 on that same sheet.
    if (next <= y_) next += SheetHeight216;
    y_ = next;
}

void PrinterInterpreter::printCharacter(uint8_t code) {
    // The 80th pica character starts at 5868 and ends exactly on the edge, 5940, so it still fits;
    // the 81st wraps.
    if (x_ + pitch() > rightEdge()) {  // the line is full: the printer ends it itself
        x_ = LeftMargin720;
        doubleWidth_ = false;
        y_ += LineSpacing216;
    }
    lineAdvanced_ = false;
    // Sheet and pitch are taken after the wrap, which may have reached a new sheet and ended
    // double width.
    PrintedSheet& s = sheet();
    const int w = pitch();
    if (!s.texts.empty()) {
        PrintedText& last = s.texts.back();
        // A run grows only when the head stands right at its end; overprinting after a CR starts a
        // new one.
        if (last.y216 == sheetY() && last.pitch720 == w && last.doubleStrike == doubleStrike_ &&
            last.emphasised == emphasised_ && last.x720 + static_cast<int>(last.codes.size()) * w == x_) {
            last.codes += static_cast<char>(code);
            x_ += w;
            return;
        }
    }
    s.texts.push_back({x_, sheetY(), w, doubleStrike_, emphasised_, std::string(1, static_cast<char>(code))});
    x_ += w;
}

// ESC * m nL nH and the columns; returns the index after the sequence.
std::size_t PrinterInterpreter::bitImage(std::string_view b, std::size_t i) {
    if (i + 4 >= b.size()) return b.size();
    const int mode = static_cast<uint8_t>(b[i + 2]);
    const std::size_t count = static_cast<uint8_t>(b[i + 3]) + 256u * static_cast<uint8_t>(b[i + 4]);
    const std::size_t start = i + 5;
    const std::string_view data = b.substr(start, std::min(count, b.size() - start));
    const int colPitch = ImageColumnPitch720(mode);
    // Columns past the right edge are dropped, not wrapped: from the left margin at 90 dpi, 5760 /
    // 8 = 720 fit.
    const std::size_t fits = x_ < rightEdge() ? static_cast<std::size_t>((rightEdge() - x_) / colPitch) : 0;
    lineAdvanced_ = false;
    sheet().images.push_back(
        {x_, sheetY(), colPitch, std::string(data.substr(0, std::min(fits, data.size())))});
    x_ += static_cast<int>(std::min(fits, data.size())) * colPitch;
    // Dropped columns are passed over too, or they would be read as text.
    return start + data.size();
}

std::size_t PrinterInterpreter::escape(std::string_view b, std::size_t i) {
    if (i + 1 >= b.size()) return b.size();
    switch (b[i + 1]) {
    case 'G': doubleStrike_ = true; break;
    case 'H': doubleStrike_ = false; break;
    case 'E': emphasised_ = true; break;
    case 'F': emphasised_ = false; break;
    case SO: doubleWidth_ = true; break;
    case SI: condensed_ = true; break;
    case 'J':
        if (i + 2 >= b.size()) return b.size();
        y_ += static_cast<uint8_t>(b[i + 2]);
        lineAdvanced_ = true;
        return i + 3;
    case '*': return bitImage(b, i);
    default: break;  // a command this printer does not know: skipped
    }
    // A command with parameters needs a case here and its length in complete.
    return i + 2;
}

std::size_t PrinterInterpreter::step(std::string_view b, std::size_t i) {
    const char c = b[i];
    switch (c) {
    case ESC: return escape(b, i);
    case CR:
        x_ = LeftMargin720;
        doubleWidth_ = false;
        break;
    case LF: lineEnd(); break;
    case FF: formFeed(); break;
    case SO: doubleWidth_ = true; break;
    case DC4: doubleWidth_ = false; break;
    case SI: condensed_ = true; break;
    case DC2: condensed_ = false; break;
    default:
        if (static_cast<uint8_t>(c) >= 32 && c != 127) printCharacter(static_cast<uint8_t>(c));
        break;
    }
    return i + 1;
}

std::vector<PrintedSheet> InterpretPrinterBytes(std::string_view bytes) {
    std::vector<PrintedSheet> sheets;
    PrinterInterpreter interpreter([&sheets](PrintedSheet&& sheet) { sheets.push_back(std::move(sheet)); });
    interpreter.feed(bytes);
    // Without this the last sheet, which the paper has not left, would be missing.
    interpreter.finish();
    return sheets;
}

}  // namespace tvx
