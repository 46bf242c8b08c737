// Line input driven by any keys: every line handed back has no comma outside double quotes
// and no blanks at its ends, and is what the keys typed after BACKSPACE and ESC edited it; a
// line with such a comma is refused and asked again; the position stays on the page.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/numbered_error.h"
#include "platform/text.h"

using namespace tvx;

namespace {

[[noreturn]] void Fail(const char* what, const std::string& line) {
    std::fprintf(stderr, "line input: %s [%s]\n", what, line.c_str());
    std::abort();
}

// Keys a user can press at a line input, the editing ones and the comma often.
const char* const Keys[] = {
    "\r", "\x08", "\x1b", ",", "\"", " ", "a", "Z", "1", ".", "-", "è", "░", "€", "\t", "\x01",
    "\0;", "\0H", "\0P", "\0K", "\0M", "\0S", "{", "?",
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
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) return true;
    }
    return false;
}

// The lines the keys should give: printable keys add their character (at most 255), BACKSPACE
// takes the last one off, ESC clears, ENTER ends; a line with a comma is asked again.
std::deque<std::string> ExpectedLines(const std::deque<std::string>& keys) {
    std::deque<std::string> lines;
    std::deque<std::string> typed;
    for (const std::string& key : keys) {
        if (key == "\r") {
            std::string line;
            for (const std::string& c : typed) line += c;
            typed.clear();
            if (!CommaOutsideQuotes(line)) lines.push_back(Trim(line));
        } else if (key == "\x08") {
            if (!typed.empty()) typed.pop_back();
        } else if (key == "\x1b") {
            typed.clear();
        } else {
            const std::string code = ToCp437(key);
            if (code.size() == 1 && static_cast<uint8_t>(code[0]) >= 32 && typed.size() < 255)
                typed.push_back(FromCp437(code));
        }
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    Console con;
    const int row = in.ConsumeIntegralInRange<int>(1, 30);
    const int col = in.ConsumeIntegralInRange<int>(1, 80);
    const int form = in.ConsumeIntegralInRange<int>(0, 2);
    const std::string prompt = form == 0 ? in.ConsumeRandomLengthString(100) : "";
    while (in.remaining_bytes() > 0) con.keys.push_back(KeyOf(in));
    std::deque<std::string> expected = ExpectedLines(con.keys);

    con.locate(row, col);
    try {
        while (true) {
            const std::string line = form == 0 ? con.lineInput(prompt) : con.lineInputQuestion(form == 2);
            if (expected.empty()) Fail("a line more than typed", line);
            if (line != expected.front()) Fail("not the line typed", line);
            expected.pop_front();
            if (con.row() < 1 || con.row() > 30 || con.column() < 1 || con.column() > 81)
                Fail("position off the page", line);
        }
    } catch (const KeysExhausted&) {
    }
    if (!expected.empty()) Fail("a typed line was not handed back", expected.front());
    return 0;
}
