#pragma once
// Texts from outside (names, file names, lines of a file) as a message or a listing shows them
// on a terminal: nothing in them can move the cursor, retitle the window or change colours,
// and a line of any length is quoted by its start.
#include <cstddef>
#include <streambuf>
#include <string>
#include <string_view>

namespace tvx {

// The text with every control character (C0, DEL and the C1 codes U+0080 to U+009F) and every
// byte that is no part of a valid UTF-8 character written as \xNN, byte by byte.
std::string Escaped(std::string_view text);

// The text escaped and in double quotes; past QuotedLength characters only its start, then
// "..." and its length: "AAAAA..." (10000 characters).
inline constexpr std::size_t QuotedLength = 40;
std::string QuotedStart(std::string_view text);

// The text with every byte that is no part of a valid UTF-8 character made U+FFFD.
std::string ValidUtf8(std::string_view text);

// A stream's buffer that passes what is written on to `target` escaped as Escaped() does, line
// ends and tabs kept: put in front of standard error, so that no message can carry a name's
// control characters to the terminal. A character split across two writes is held until it
// is whole.
class EscapingBuffer : public std::streambuf {
public:
    explicit EscapingBuffer(std::streambuf* target) : target_(target) {}
    ~EscapingBuffer() override;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

private:
    void pass(bool whole);  // the pending bytes on, all of them when `whole`
    std::streambuf* target_;
    std::string pending_;
};

// While it lives, std::cerr writes through an EscapingBuffer.
class EscapedStandardError {
public:
    EscapedStandardError();
    ~EscapedStandardError();
    EscapedStandardError(const EscapedStandardError&) = delete;
    EscapedStandardError& operator=(const EscapedStandardError&) = delete;

private:
    std::streambuf* plain_;
    EscapingBuffer escaping_;
};

// The length of the valid UTF-8 character at the start of `text`, 0 when there is none.
std::size_t Utf8CharLength(std::string_view text);

}  // namespace tvx
