#pragma once
// What the program's files hold, field by field: the "WRITE #" / "INPUT #" text forms of the
// sequential files and the binary fields of the random-access records.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tvx {

// "WRITE #" form: texts in double quotes, numbers without blanks, items separated by commas.
using WriteItem = std::variant<std::string, float>;
std::string WriteFormat(const std::vector<WriteItem>& items);  // no line end

// "INPUT #" reader over a text: items separated by commas or line ends; a quoted text runs to
// its closing quote; raises 62 when asked for an item past the end.
struct SequentialReader {
    explicit SequentialReader(std::string text);
    std::string readText();
    float readNumber();  // Val of the item
    bool atEnd() const;

private:
    std::string text_;
    std::size_t pos_ = 0;
};

// Binary fields of random-access records (little-endian).
std::string SingleToBytes(float x);  // MKS$: IEEE single, 4 bytes
float BytesToSingle(std::string_view b4);  // CVS
std::string IntegerToBytes(int16_t x);  // MKI$: 2 bytes
int16_t BytesToInteger(std::string_view b2);  // CVI

}  // namespace tvx
