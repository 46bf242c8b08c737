// Code page 437 <-> UTF-8. Codes 0..127 are ASCII (control codes stay control codes); the
// upper half is the PC character set with its accented letters, box drawing and symbols.
#include "platform/screen/cp437.h"

#include <array>
#include <map>

namespace tvx {

namespace {

constexpr std::array<const char*, 128> UpperHalf = {
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",  // 0x80
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",  // 0x90
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",  // 0xA0
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",  // 0xB0
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",  // 0xC0
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",  // 0xD0
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",  // 0xE0
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00A0",  // 0xF0
};

// The pictures the PC shows for the control codes and DEL; typed in a program text they mean
// that code (the reverse direction keeps control codes as they are).
constexpr std::array<const char*, 32> ControlPictures = {
    "",  "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
};

// Next code point of a UTF-8 text; invalid sequences give one replacement code point.
char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char first = byte(pos);
    int extra = first < 0x80             ? 0
                : (first & 0xE0) == 0xC0 ? 1
                : (first & 0xF0) == 0xE0 ? 2
                : (first & 0xF8) == 0xF0 ? 3
                                         : -1;
    if (extra < 0) {
        ++pos;
        return 0xFFFD;
    }
    char32_t cp = extra == 0 ? first : first & (0x3F >> extra);
    std::size_t k = pos + 1;
    for (int i = 0; i < extra; ++i, ++k) {
        if (k >= s.size() || (byte(k) & 0xC0) != 0x80) {
            pos = k;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(k) & 0x3F);
    }
    pos = k;
    return cp;
}

char32_t SingleCodePoint(const char* utf8) {
    std::size_t pos = 0;
    return NextCodePoint(utf8, pos);
}

const std::map<char32_t, uint8_t>& CodeOfCodePoint() {
    static const std::map<char32_t, uint8_t> table = [] {
        std::map<char32_t, uint8_t> t;
        for (int i = 1; i < 32; ++i) t[SingleCodePoint(ControlPictures[i])] = static_cast<uint8_t>(i);
        t[U'⌂'] = 0x7F;
        for (int i = 0; i < 128; ++i) t[SingleCodePoint(UpperHalf[i])] = static_cast<uint8_t>(0x80 + i);
        // Look-alike letters that users and texts write for the PC's own symbols.
        t[U'\u03B2'] = 0xE1;  // Greek beta
        t[U'\u03BC'] = 0xE6;  // Greek mu
        t[U'\u2126'] = 0xEA;  // ohm sign
        return t;
    }();
    return table;
}

// The same table laid out flat below U+2600 (letters and box drawing: nearly all that is
// printed), so that a catalogue's rules cost no search; 0 where a code point has no code.
constexpr char32_t DenseLimit = 0x2600;
const std::array<uint8_t, DenseLimit>& DenseCodeOfCodePoint() {
    static const std::array<uint8_t, DenseLimit> dense = [] {
        std::array<uint8_t, DenseLimit> d{};
        for (const auto& [cp, code] : CodeOfCodePoint())
            if (cp < DenseLimit) d[cp] = code;
        return d;
    }();
    return dense;
}

}  // namespace

std::string ToCp437(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    const auto& table = CodeOfCodePoint();
    const auto& dense = DenseCodeOfCodePoint();
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
            out += utf8[pos++];
            continue;
        }
        const char32_t cp = NextCodePoint(utf8, pos);
        if (cp < DenseLimit && dense[cp]) {
            out += static_cast<char>(dense[cp]);
            continue;
        }
        auto found = table.find(cp);
        out += found == table.end() ? '?' : static_cast<char>(found->second);
    }
    return out;
}

std::string FromCp437(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) out += Cp437Char(static_cast<uint8_t>(c));
    return out;
}

std::string Cp437Char(uint8_t code) {
    if (code < 0x80) return std::string(1, static_cast<char>(code));
    return UpperHalf[code - 0x80];
}

std::string Cp437Glyph(uint8_t code) {
    if (code == 0) return " ";
    if (code < 32) return ControlPictures[code];
    if (code == 0x7F) return "⌂";
    return Cp437Char(code);
}

std::string ToAscii(std::string_view utf8) {
    // The nearest ASCII of codes 128 to 255, in order.
    static constexpr const char* Upper[128] = {
    "C", "u", "e", "a", "a", "a", "a", "c", "e", "e", "e", "i", "i", "i", "A", "A",
    "E", "ae", "AE", "o", "o", "o", "u", "u", "y", "O", "U", "c", "L", "Y", "Pts", "f",
    "a", "i", "o", "u", "n", "N", "a", "o", "?", "-", "-", "1/2", "1/4", "!", "<<", ">>",
    "#", "#", "#", "|", "+", "+", "+", "+", "+", "+", "|", "+", "+", "+", "+", "+",
    "+", "+", "+", "+", "-", "+", "+", "+", "+", "+", "+", "+", "+", "-", "+", "+",
    "+", "+", "+", "+", "+", "+", "+", "+", "+", "+", "+", "#", "#", "#", "#", "#",
    "a", "ss", "G", "pi", "S", "s", "u", "t", "Ph", "Th", "Ohm", "d", "inf", "ph", "e", "n",
    "=", "+-", ">=", "<=", "(", ")", "/", "~", "deg", ".", ".", "sqrt", "n", "2", "#", " ",
    };
    std::string ascii;
    for (const char c : ToCp437(utf8)) {
        const auto code = static_cast<uint8_t>(c);
        ascii += code >= 0x80 ? Upper[code - 0x80] : code < 0x20 || code == 0x7F ? " " : std::string(1, c);
    }
    return ascii;
}

}  // namespace tvx
