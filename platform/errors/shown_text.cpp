// Escaping and quoting texts from outside for a terminal.
#include "platform/errors/shown_text.h"

#include <algorithm>
#include <iostream>

namespace tvx {

namespace {

constexpr char Hex[] = "0123456789abcdef";

void AppendEscaped(std::string& out, std::string_view bytes) {
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += "\\x";
        out += Hex[b >> 4];
        out += Hex[b & 15];
    }
}

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

}  // namespace

std::size_t Utf8CharLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto b0 = static_cast<unsigned char>(text[0]);
    if (b0 < 0x80) return 1;
    std::size_t length = 0;
    char32_t code = 0, least = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF)
        length = 2, code = b0 & 0x1F, least = 0x80;
    else if (b0 >= 0xE0 && b0 <= 0xEF)
        length = 3, code = b0 & 0x0F, least = 0x800;
    else if (b0 >= 0xF0 && b0 <= 0xF4)
        length = 4, code = b0 & 0x07, least = 0x10000;
    else
        return 0;
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (!IsContinuation(b)) return 0;
        code = (code << 6) | (b & 0x3F);
    }
    // No overlong form, no surrogate, nothing past U+10FFFF.
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8CharLength(text.substr(at));
        const auto b0 = static_cast<unsigned char>(text[at]);
        const bool control =
            length == 1 ? b0 < 0x20 || b0 == 0x7F
                        : length == 2 && b0 == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
        if (length == 0 || control) {
            AppendEscaped(out, text.substr(at, length == 0 ? 1 : length));
            at += length == 0 ? 1 : length;
            continue;
        }
        out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

std::string QuotedStart(std::string_view text) {
    std::size_t characters = 0, startBytes = 0;
    for (std::size_t at = 0; at < text.size(); ++characters) {
        const std::size_t length = Utf8CharLength(text.substr(at));
        at += length == 0 ? 1 : length;
        if (characters + 1 == QuotedLength) startBytes = at;
    }
    if (characters <= QuotedLength) return "\"" + Escaped(text) + "\"";
    return "\"" + Escaped(text.substr(0, startBytes)) + "...\" (" + std::to_string(characters) +
           " characters)";
}

EscapingBuffer::~EscapingBuffer() {
    pass(true);
    target_->pubsync();
}

EscapingBuffer::int_type EscapingBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    xsputn(&byte, 1);
    return c;
}

std::streamsize EscapingBuffer::xsputn(const char* bytes, std::streamsize count) {
    pending_.append(bytes, static_cast<std::size_t>(count));
    pass(false);
    return count;
}

int EscapingBuffer::sync() {
    return target_->pubsync();
}

void EscapingBuffer::pass(bool whole) {
    // The start of a character that may still be completed stays pending.
    std::size_t keep = 0;
    if (!whole) {
        const std::size_t from = pending_.size() > 3 ? pending_.size() - 3 : 0;
        for (std::size_t at = from; at < pending_.size(); ++at) {
            const auto b = static_cast<unsigned char>(pending_[at]);
            const std::size_t needs = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
            bool continued = true;
            for (std::size_t next = at + 1; next < pending_.size(); ++next)
                continued = continued && IsContinuation(static_cast<unsigned char>(pending_[next]));
            if (needs > pending_.size() - at && continued) keep = pending_.size() - at;
        }
    }
    const std::string_view ready = std::string_view(pending_).substr(0, pending_.size() - keep);
    std::string shown;
    for (std::size_t start = 0; start < ready.size();) {
        const std::size_t end = std::min(ready.find_first_of("\n\t", start), ready.size());
        shown += Escaped(ready.substr(start, end - start));
        if (end < ready.size()) shown += ready[end];
        start = end + 1;
    }
    target_->sputn(shown.data(), static_cast<std::streamsize>(shown.size()));
    pending_.erase(0, ready.size());
}

EscapedStandardError::EscapedStandardError() : plain_(std::cerr.rdbuf()), escaping_(plain_) {
    std::cerr.rdbuf(&escaping_);
}

EscapedStandardError::~EscapedStandardError() {
    std::cerr.rdbuf(plain_);
}

std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8CharLength(text.substr(at));
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++at;
            continue;
        }
        out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

}  // namespace tvx
