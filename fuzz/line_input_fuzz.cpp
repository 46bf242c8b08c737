// Line input driven by any keys: every line handed back has no comma outside double quotes
// and no blanks at its ends, and is exactly what was echoed: the echo stays on the input's
// row and never passes its last column (79 on the page, 75 in the right-hand panel: a key that
// no longer fits is not taken), and the page shows
// the echo the line was read from. A line with such a comma is refused and asked again at
// the same place; the position stays on the page.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>

#include "platform/errors/numbered_error.h"
#include "platform/screen/console.h"
#include "platform/screen/cp437.h"
#include "platform/screen/text.h"

using namespace tvx;

namespace {

[[noreturn]] void Fail(const char* what, const std::string& line) {
    std::fprintf(stderr, "line input: %s [%s]\n", what, line.c_str());
    std::abort();
}

// Keys a user can press at a line input, the editing ones and the comma often.
const char* const Keys[] = {
    "\r", "\x08", "\x1b", ",",    "\"",  " ",   "a",   "Z",   "1",   ".",   "-", "è",
    "░",  "€",    "\t",   "\x01", "\0;", "\0H", "\0P", "\0K", "\0M", "\0S", "{", "?",
};

std::string KeyOf(FuzzedDataProvider& in) {
    const int choice = in.ConsumeIntegralInRange<int>(0, std::size(Keys) + 95);
    if (choice < static_cast<int>(std::size(Keys))) {
        const char* key = Keys[choice];
        return key[0] == '\0' ? std::string(key, 2) : std::string(key);
    }
    return std::string(1, static_cast<char>(32 + choice - std::size(Keys)));  // printable ASCII
}

bool CommaOutsideQuotes(const std::string& line) {
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            return true;
    }
    return false;
}

constexpr int PageLastColumn = 79, PanelLastColumn = 75;

// The column the echo starts at: the prompt is printed from the position and wraps at the
// end of the row.
int EchoColumn(int column, const std::string& prompt) {
    const int promptLength = static_cast<int>(ToCp437(prompt).size());
    return (column - 1 + promptLength) % 80 + 1;
}

// Columns of the field from the echo column to the last column.
std::size_t FieldWidth(int echoColumn, int lastColumn) {
    return static_cast<std::size_t>(std::max(lastColumn - echoColumn + 1, 0));
}

// The line (code page 437) the keys should give: printable keys add their character while the
// line holds fewer than its field's columns or 16 characters, whichever is more (a field of
// no column takes none), BACKSPACE takes the last one off, ESC clears, ENTER ends; a line with
// a comma is asked again from the same column. Empty when the keys run out first.
std::optional<std::string> ExpectedLine(const std::deque<std::string>& keys, int echoColumn, int lastColumn) {
    const std::size_t width = FieldWidth(echoColumn, lastColumn);
    const std::size_t capacity = width == 0 ? 0 : std::max<std::size_t>(width, 16);
    std::string typed;
    for (const std::string& key : keys) {
        if (key == "\r") {
            if (!CommaOutsideQuotes(FromCp437(typed))) return typed;
            typed.clear();
        } else if (key == "\x08") {
            if (!typed.empty()) typed.pop_back();
        } else if (key == "\x1b") {
            typed.clear();
        } else {
            const std::string code = ToCp437(key);
            if (code.size() == 1 && static_cast<uint8_t>(code[0]) >= 32 && typed.size() < capacity)
                typed += code;
        }
    }
    return std::nullopt;
}

std::string GridText(const Console& con, int row, int column, std::size_t length) {
    std::string shown;
    for (std::size_t i = 0; i < length; ++i)
        shown += static_cast<char>(con.page.cell(row, column + static_cast<int>(i)).code);
    return shown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    Console con;
    const int row = in.ConsumeIntegralInRange<int>(1, 30);
    const int col = in.ConsumeIntegralInRange<int>(1, 80);
    const int form = in.ConsumeIntegralInRange<int>(0, 2);
    const int lastColumn = in.ConsumeBool() ? PanelLastColumn : PageLastColumn;
    const std::string prompt = form == 0 ? in.ConsumeRandomLengthString(100) : "";
    while (in.remaining_bytes() > 0) con.keys.push_back(KeyOf(in));
    con.locate(row, col);
    std::optional<std::string> echo;
    try {
        while (true) {
            const int echoColumn = EchoColumn(con.column(), form == 0 ? prompt : "? ");
            echo = ExpectedLine(con.keys, echoColumn, lastColumn);
            const std::string line =
                form == 0 ? con.lineInput(prompt, lastColumn) : con.lineInputQuestion(form == 2, lastColumn);
            if (!echo) Fail("a line more than typed", line);
            if (line != Trim(FromCp437(*echo))) Fail("not the line typed", line);
            // The field shows the end of the line, never past its last column.
            const std::size_t shown = std::min(echo->size(), FieldWidth(echoColumn, lastColumn));
            const int echoRow = form == 2 ? con.row() : con.row() - 1;  // a line end may scroll
            if (GridText(con, echoRow, echoColumn, shown) != echo->substr(echo->size() - shown))
                Fail("the page does not show the end of the line", line);
            if (con.row() < 1 || con.row() > 30 || con.column() < 1 || con.column() > 81)
                Fail("position off the page", line);
        }
    } catch (const KeysExhausted&) {
        if (echo) Fail("a typed line was not handed back", FromCp437(*echo));
    }
    return 0;
}
