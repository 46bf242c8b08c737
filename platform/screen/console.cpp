// The console's text side: the page and its grid, printing with wrap and scroll, the key
// queue and the host's keys, line input with echo and editing, and the system services.
#include "platform/screen/console.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "platform/errors/numbered_error.h"
#include "platform/screen/cp437.h"
#include "platform/screen/font.h"
#include "platform/screen/text.h"
#include "platform/sound/cues.h"

namespace tvx {

namespace {

constexpr int ZoneWidth = 14;
// A scripted run whose script is used up and that keeps polling for a key is waiting for a
// key that never comes; no program loop polls this often without waiting.
constexpr int EmptyPollsBeforeExhausted = 100000;
const char* const RefusalText = "?Ricominciare da capo";
// A loop polling for keys shows the page at this rate, not at every poll.
constexpr std::chrono::milliseconds PollPresentInterval{15};

// Key names of the key script, upper case.
std::string NamedKey(const std::string& name) {
    struct Named {
        const char* name;
        int scan;
        const char* plain;
    };
    static const Named table[] = {
        {"ENTER", 0, "\r"},     {"ESC", 0, "\x1b"},    {"BS", 0, "\x08"},     {"BKSP", 0, "\x08"},
        {"TAB", 0, "\t"},       {"F1", 59, nullptr},   {"F2", 60, nullptr},   {"F3", 61, nullptr},
        {"F4", 62, nullptr},    {"F5", 63, nullptr},   {"F6", 64, nullptr},   {"F7", 65, nullptr},
        {"F8", 66, nullptr},    {"F9", 67, nullptr},   {"F10", 68, nullptr},  {"F11", 133, nullptr},
        {"F12", 134, nullptr},  {"UP", 72, nullptr},   {"DOWN", 80, nullptr}, {"LEFT", 75, nullptr},
        {"RIGHT", 77, nullptr}, {"HOME", 71, nullptr}, {"END", 79, nullptr},  {"PGUP", 73, nullptr},
        {"PGDN", 81, nullptr},  {"INS", 82, nullptr},  {"DEL", 83, nullptr},
        {"CTRLLEFT", scan::CtrlLeft, nullptr}, {"CTRLRIGHT", scan::CtrlRight, nullptr},
    };
    for (const Named& n : table)
        if (name == n.name) return n.plain ? std::string(n.plain) : ExtendedKey(n.scan);
    throw std::invalid_argument("unknown key name {" + name + "} in key script");
}

// Bytes of the character at pos: a UTF-8 lead byte with the continuation bytes it announces
// (as many as follow); any other byte stands alone, as the code page mapping reads it.
std::size_t CharLength(std::string_view s, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(s[pos]);
    const std::size_t announced = (lead & 0xE0) == 0xC0   ? 1
                                  : (lead & 0xF0) == 0xE0 ? 2
                                  : (lead & 0xF8) == 0xF0 ? 3
                                                          : 0;
    std::size_t k = pos + 1;
    while (k < s.size() && k - pos <= announced && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80) ++k;
    return k - pos;
}

bool HasCommaOutsideQuotes(std::string_view line) {
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            return true;
    }
    return false;
}

}  // namespace

Console::Console() = default;

void Console::queueKeys(std::string_view script) {
    // A faulty script is refused whole: nothing of it is queued.
    std::deque<std::string> parsed;
    std::size_t pos = 0;
    while (pos < script.size()) {
        char c = script[pos];
        if (c == '{' && pos + 1 < script.size() && script[pos + 1] == '{') {
            parsed.emplace_back("{");
            pos += 2;
        } else if (c == '{') {
            std::size_t close = script.find('}', pos);
            if (close == std::string_view::npos) throw std::invalid_argument("unclosed { in key script");
            parsed.push_back(NamedKey(UpperCase(script.substr(pos + 1, close - pos - 1))));
            pos = close + 1;
        } else if (c == '\r' || c == '\n') {
            parsed.emplace_back("\r");
            pos += (c == '\r' && pos + 1 < script.size() && script[pos + 1] == '\n') ? 2 : 1;
        } else if (c == '\0') {
            ++pos;  // no key gives a bare zero: it would read as the start of an extended key
        } else {
            std::size_t length = CharLength(script, pos);
            // The byte order mark some editors put at the start of a file is no key.
            if (script.substr(pos, length) != "\xEF\xBB\xBF") parsed.emplace_back(script.substr(pos, length));
            pos += length;
        }
    }
    keys.insert(keys.end(), parsed.begin(), parsed.end());
}

// ---- page and text ----

void Console::selectPage() {
    clearPage();
    colour_ = 7;
    page.palette = Page::StandardPalette();
    window_ = Window{};
}

void Console::clearPage() {
    page.pixels.fill(0);
    page.grid.fill(GridCell{});
    row_ = 1;
    col_ = 1;
}

void Console::locate(int row, int col) {
    if (row < 1 || row > GridRows || col < 1 || col > GridColumns) RaiseError(err::IllegalCall);
    row_ = row;
    col_ = col;
}

void Console::setColour(int colour) {
    if (colour < 0 || colour > 15) RaiseError(err::IllegalCall);
    colour_ = colour;
}

void Console::print(std::string_view utf8) {
    for (char code : ToCp437(utf8)) putChar(static_cast<uint8_t>(code));
}

void Console::println(std::string_view utf8) {
    print(utf8);
    newLine();
}

void Console::zone() {
    int next = ((col_ - 1) / ZoneWidth + 1) * ZoneWidth + 1;
    if (next > GridColumns) {
        newLine();
        return;
    }
    print(Spaces(next - col_));
}

void Console::printAt(int row, int col, std::string_view utf8) {
    locate(row, col);
    print(utf8);
}

int Console::ColumnOf(float computed) {
    float column = std::nearbyint(computed);
    if (!(column >= 1.0f && column <= static_cast<float>(GridColumns))) RaiseError(err::IllegalCall);
    return static_cast<int>(column);
}

// A character written in the last column leaves the position past the line; the next
// character (or a line end) moves to the next row. So a full line on row 30 does not scroll.
void Console::putChar(uint8_t code) {
    if (col_ > GridColumns) newLine();
    GridCell& cell = page.cell(row_, col_);
    cell.code = code;
    cell.colour = static_cast<uint8_t>(colour_);
    DrawGlyph(page, row_, col_, code, static_cast<uint8_t>(colour_));
    ++col_;
}

void Console::newLine() {
    col_ = 1;
    if (row_ < GridRows) {
        ++row_;
        return;
    }
    constexpr int CellHeight = PageHeight / GridRows;
    std::copy(page.pixels.begin() + CellHeight * PageWidth, page.pixels.end(), page.pixels.begin());
    std::fill(page.pixels.end() - CellHeight * PageWidth, page.pixels.end(), 0);
    std::copy(page.grid.begin() + GridColumns, page.grid.end(), page.grid.begin());
    std::fill(page.grid.end() - GridColumns, page.grid.end(), GridCell{});
}

// ---- keyboard ----

void Console::flashForRefusal() {
    if (!speaker.refusalUnseen) return;
    speaker.refusalUnseen = false;
    if (!visualBell) return;
    const Page shown = page;
    for (uint8_t& pixel : page.pixels) pixel ^= 0x0F;  // every colour to its inverse
    show(VisualBellHold);
    page.pixels = shown.pixels;
    present();
}

std::string Console::inkey() {
    flashForRefusal();
    if (!keys.empty()) {
        std::string key = keys.front();
        keys.pop_front();
        emptyPolls_ = 0;
        return key;
    }
    auto now = std::chrono::steady_clock::now();
    if (now - lastPresent_ >= PollPresentInterval) present();
    if (host.key) return host.key(host.context, false);
    if (++emptyPolls_ >= EmptyPollsBeforeExhausted) throw KeysExhausted();
    return "";
}

std::string Console::waitKey() {
    flashForRefusal();
    emptyPolls_ = 0;
    if (!keys.empty()) return inkey();
    present();
    if (!host.key) throw KeysExhausted();
    return host.key(host.context, true);
}

// A whole text row as it is now, cells and pixels, to put back exactly.
Console::SavedRow Console::saveRow(int row) const {
    constexpr int CellHeight = PageHeight / GridRows;
    SavedRow saved{row, {}, getImage(0, (row - 1) * CellHeight, PageWidth - 1, row * CellHeight - 1)};
    saved.cells.assign(&page.cell(row, 1), &page.cell(row, 1) + GridColumns);
    return saved;
}

void Console::restoreRow(const SavedRow& saved) {
    constexpr int CellHeight = PageHeight / GridRows;
    std::copy(saved.cells.begin(), saved.cells.end(), &page.cell(saved.row, 1));
    putImage(0, (saved.row - 1) * CellHeight, saved.image);
}

// The echo stays on the input's row and ends at the field's last column, so typing never
// wraps, scrolls the page or writes over a frame. A field narrower than the shortest answer a
// line must take scrolls: it shows the end of what was typed. Only the columns that typed text
// covers are ever written. A refused line shows the refusal on a neighbouring row and asks
// again at the same place; once a line is taken, both rows are as they were before the question.
std::string Console::readLine(std::string_view prompt, bool stayOnLine, int lastColumn, std::string_view f1Line) {
    const int startRow = row_, startCol = col_;
    const SavedRow inputRow = saveRow(startRow);
    std::optional<SavedRow> refusalRow;
    while (true) {
        print(prompt);
        if (col_ > GridColumns) newLine();
        const int fieldStart = col_;
        const std::size_t fieldWidth = static_cast<std::size_t>(std::max(lastColumn - fieldStart + 1, 0));
        const std::size_t capacity = std::max(fieldWidth, ShortestLineCapacity);
        std::vector<uint8_t> typed;  // code page 437, one byte per typed character
        // The tail of the line that fits the field, from its first column.
        auto drawField = [&] {
            col_ = fieldStart;
            const std::size_t shown = std::min(typed.size(), fieldWidth);
            for (std::size_t i = typed.size() - shown; i < typed.size(); ++i) putChar(typed[i]);
        };
        auto eraseLast = [&] {
            typed.pop_back();
            if (typed.size() >= fieldWidth) {  // still scrolled: the field stays full
                drawField();
                return;
            }
            col_ = fieldStart + static_cast<int>(typed.size());
            putChar(' ');
            --col_;
        };
        while (true) {
            std::string key = waitKey();
            if (key == "\r") break;
            if (!f1Line.empty() && key == ExtendedKey(scan::F1)) {
                const std::string answer = ToCp437(f1Line);
                typed.assign(answer.begin(), answer.end());
                break;
            }
            if (key == "\x08") {
                if (!typed.empty()) eraseLast();
                continue;
            }
            if (key == "\x1b") {
                while (!typed.empty()) eraseLast();
                continue;
            }
            std::string code = ToCp437(key);
            if (code.size() != 1 || static_cast<uint8_t>(code[0]) < 32)
                continue;  // extended and control keys do not edit the line
            if (typed.size() >= capacity || fieldWidth == 0) {  // the line is full: not taken
                speaker.cue(cue::Refused);
                continue;
            }
            typed.push_back(static_cast<uint8_t>(code[0]));
            drawField();
        }
        std::string line;
        for (uint8_t c : typed) line += FromCp437(std::string(1, static_cast<char>(c)));
        if (!HasCommaOutsideQuotes(line)) {
            if (refusalRow) {
                const int row = row_, col = col_;
                restoreRow(*refusalRow);
                row_ = row;
                col_ = col;
            }
            if (!stayOnLine) newLine();
            return Trim(line);
        }
        const int echoRow = row_;
        if (!refusalRow) refusalRow = saveRow(echoRow < GridRows ? echoRow + 1 : echoRow - 1);
        const int refusalLength = TextLength(RefusalText);
        locate(refusalRow->row, std::min(startCol, GridColumns - refusalLength + 1));
        print(RefusalText);
        restoreRow(inputRow);
        row_ = startRow;
        col_ = startCol;
    }
}

std::string Console::lineInput(std::string_view prompt, int lastColumn, std::string_view f1Line) {
    return readLine(prompt, false, lastColumn, f1Line);
}

std::string Console::lineInputQuestion(bool stayOnLine, int lastColumn) {
    return readLine("? ", stayOnLine, lastColumn);
}

// ---- system ----

std::string Console::date() const {
    return fixedDate.empty() ? DateText() : fixedDate;
}

void Console::runShell() {
    // No terminal to give the shell: the user hears the refusal instead of nothing.
    if (host.shell && !host.shell(host.context)) speaker.cue(cue::Refused);
}

void Console::present() {
    lastPresent_ = std::chrono::steady_clock::now();
    if (host.present) host.present(host.context, page);
}

void Console::show(std::chrono::milliseconds hold) {
    lastPresent_ = std::chrono::steady_clock::now();
    if (host.show) host.show(host.context, page, static_cast<int>(hold.count()));
}

}  // namespace tvx
