// The "WRITE #" / "INPUT #" forms of the sequential files and the binary fields of records.
#include "platform/files/field_forms.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "platform/errors/numbered_error.h"
#include "platform/screen/text.h"

namespace tvx {

std::string WriteFormat(const std::vector<WriteItem>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ',';
        if (const auto* text = std::get_if<std::string>(&items[i]))
            out += "\"" + *text + "\"";
        else
            out += Trim(NumberText(std::get<float>(items[i])));
    }
    return out;
}

// ---- sequential input ----------------------------------------------------------------------

namespace {

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}
constexpr char EndOfFileMark = '\x1a';  // DOS editors end text files with Ctrl-Z

}  // namespace

SequentialReader::SequentialReader(std::string text) : text_(std::move(text)) {
    std::size_t mark = text_.find(EndOfFileMark);
    if (mark != std::string::npos) text_.resize(mark);
}

bool SequentialReader::atEnd() const {
    std::size_t k = pos_;
    while (k < text_.size() && (text_[k] == ' ' || IsLineEnd(text_[k]))) ++k;
    return k >= text_.size();
}

namespace {

// After an item: blanks, then one comma or one line end (CR LF counts as one).
void SkipSeparator(const std::string& text, std::size_t& pos) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos >= text.size()) return;
    if (text[pos] == ',') {
        ++pos;
    } else if (IsLineEnd(text[pos])) {
        if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
        ++pos;
    }
}

}  // namespace

std::string SequentialReader::readText() {
    if (atEnd()) RaiseError(err::InputPastEnd);
    while (text_[pos_] == ' ' || IsLineEnd(text_[pos_])) ++pos_;
    std::string item;
    if (text_[pos_] == '"') {
        std::size_t close = text_.find('"', pos_ + 1);
        if (close == std::string::npos) close = text_.size();
        item = text_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = std::min(close + 1, text_.size());
        // Anything between the closing quote and the separator is not part of the item.
        while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
    } else {
        std::size_t end = pos_;
        while (end < text_.size() && text_[end] != ',' && !IsLineEnd(text_[end])) ++end;
        item = TrimRight(text_.substr(pos_, end - pos_));
        pos_ = end;
    }
    SkipSeparator(text_, pos_);
    return item;
}

float SequentialReader::readNumber() {
    if (atEnd()) RaiseError(err::InputPastEnd);
    while (text_[pos_] == ' ' || IsLineEnd(text_[pos_])) ++pos_;
    // A number ends at a blank as well: "1             NAME" is a number and then a text.
    std::size_t end = pos_;
    while (end < text_.size() && text_[end] != ' ' && text_[end] != ',' && !IsLineEnd(text_[end])) ++end;
    float value = Val(text_.substr(pos_, end - pos_));
    pos_ = end;
    SkipSeparator(text_, pos_);
    return value;
}

// ---- binary fields -------------------------------------------------------------------------

static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559, "IEEE single precision");

std::string SingleToBytes(float x) {
    uint32_t bits = std::bit_cast<uint32_t>(x);
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);  // least significant first
    return b;
}

float BytesToSingle(std::string_view b4) {
    if (b4.size() < 4) RaiseError(err::IllegalCall);
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(static_cast<unsigned char>(b4[i])) << (8 * i);
    return std::bit_cast<float>(bits);
}

std::string IntegerToBytes(int16_t x) {
    auto bits = static_cast<uint16_t>(x);
    return {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
}

int16_t BytesToInteger(std::string_view b2) {
    if (b2.size() < 2) RaiseError(err::IllegalCall);
    auto bits =
        static_cast<uint16_t>(static_cast<unsigned char>(b2[0]) | (static_cast<unsigned char>(b2[1]) << 8));
    return static_cast<int16_t>(bits);
}

}  // namespace tvx
