// Number texts, masks, text to number, character-counted cuts and code page 437.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <regex>

#include "platform/errors/numbered_error.h"
#include "platform/screen/cp437.h"
#include "platform/screen/text.h"
#include "tests/testing/error_of.h"

namespace tvx {
namespace {

using testing::ErrorOf;

TEST(UsingMask, SingleFieldCases) {
    struct Case {
        const char* mask;
        float value;
        const char* expected;
    };
    const Case cases[] = {
        {"###.#", 1234.5f, "%1234.5"},  // integer digits overflow: printed in full
        {"###.#", -45.3f, "-45.3"},  // the sign takes a position
        {".####", 1.2f, "%1.2000"},  // no position before the point at all
        {"##", 8.0f, " 8"},
        {"####", 0.0f, "   0"},
        {"#.##", 0.5f, "0.50"},  // leading zero when a "#" precedes the point
        {".####", 0.05f, ".0500"},  // none when the field starts with the point
        {"#.###", 12.5f, "%12.500"},
        {"##.#", 100.0f, "%100.0"},
        {"#.#", 9.96f, "%10.0"},  // rounding carries into a new digit
        {"##.#", 1.15f, " 1.2"},  // rounded as the number reads, half away from zero
        {"##.#", -1.25f, "-1.3"},
        {"##.#", -0.04f, " 0.0"},  // no sign on a value that rounds to zero
        {"#.##", -0.5f, "-.50"},  // the zero gives way to the sign
        {".##", -0.5f, "%-.50"},
        {"####.#", 0.75f, "   0.8"},
        {"##.", 12.0f, "12."},
        {"###", 2.5f, "  3"},
        {"#####.#", 12345.67f, "12345.7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UsingMask(c.mask, {c.value}), c.expected) << c.mask << " " << c.value;
}

TEST(UsingMask, LiteralTextAndSeveralFields) {
    EXPECT_EQ(UsingMask("Fs = ###.# Hz", {25.0f}), "Fs =  25.0 Hz");
    EXPECT_EQ(UsingMask("Lung.=##.##cm", {5.0f}), "Lung.= 5.00cm");
    EXPECT_EQ(UsingMask("Volume=###.##lt Fb=###.#Hz", {50.5f, 40.0f}), "Volume= 50.50lt Fb= 40.0Hz");
    // Fewer values than fields: the text after the last value's field still prints.
    EXPECT_EQ(UsingMask(".###  ##.##   #.##          #     Non ottenibile", {0.4f, 2.5f, 1.25f, 3.0f}),
              ".400   2.50   1.25          3     Non ottenibile");
    // An overflow pushes the rest of the line to the right.
    EXPECT_EQ(UsingMask("║ ##.# ║ #.# ║", {100.0f, 1.0f}), "║ %100.0 ║ 1.0 ║");
    // More values than fields: the mask starts again.
    EXPECT_EQ(UsingMask("## ", {1.0f, 2.0f}), " 1  2 ");
    EXPECT_EQ(UsingMask("-^():'", {1.0f}), "-^():'");
    EXPECT_EQ(UsingMask(" :## ", std::vector<float>{4.0f}), " : 4 ");
}

TEST(NumberText, PlainNumbers) {
    struct Case {
        float value;
        const char* expected;
    };
    const Case cases[] = {
        {25.0f, " 25 "},
        {0.5f, " .5 "},
        {-1.5f, "-1.5 "},
        {0.0f, " 0 "},
        {1.5f, " 1.5 "},
        {1.0f / 3.0f, " .3333333 "},
        {123456.7f, " 123456.7 "},
        {1234567.0f, " 1234567 "},
        {0.001f, " .001 "},
        {-0.25f, "-.25 "},
        {345.0f, " 345 "},
        {1e8f, " 1E+08 "},
        {123456789.0f, " 1.234568E+08 "},
        {2.5e-5f, " .000025 "},
        {2.5e-8f, " 2.5E-08 "},
        {-1.25e9f, "-1.25E+09 "},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberText(c.value), c.expected) << c.value;
    EXPECT_EQ(IntegerText(25), " 25 ");
    EXPECT_EQ(IntegerText(-3), "-3 ");
    EXPECT_EQ(Str(1), " 1");
    EXPECT_EQ(Str(-3), "-3");
}

TEST(Val, LongestNumericPrefix) {
    struct Case {
        const char* text;
        float expected;
    };
    const Case cases[] = {
        {"1,5", 1.0f},     {"", 0.0f},     {"  2.5 ", 2.5f}, {"1e3", 1000.0f}, {"1E-2", 0.01f},
        {"abc", 0.0f},     {"-.5", -0.5f}, {"+7x", 7.0f},    {"1e", 1.0f},     {".", 0.0f},
        {"12.5.3", 12.5f}, {"-", 0.0f},    {"0.70", 0.7f},   {"3 4", 3.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Val(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(ErrorOf([] { Val("1e50"); }), err::Overflow);
}

TEST(TextServices, CountCharactersNotBytes) {
    EXPECT_EQ(TextLength("Città è"), 7u);
    EXPECT_EQ(Left("Città", 4), "Citt");
    EXPECT_EQ(Left("ab", 5), "ab");
    EXPECT_EQ(Right("àèì", 2), "èì");
    EXPECT_EQ(Mid("Città", 4, 2), "tà");
    EXPECT_EQ(Mid("Città", 3), "ttà");
    EXPECT_EQ(Mid("abc", 5), "");
    EXPECT_EQ(Instr("abè d", "d"), 5u);
    EXPECT_EQ(Instr("abc", "x"), 0u);
    EXPECT_EQ(Repeat("═", 3), "═══");
    EXPECT_EQ(Spaces(3), "   ");
    EXPECT_EQ(PadRight("città", 7), "città  ");
    EXPECT_EQ(PadLeft("è", 3), "  è");
    EXPECT_EQ(PadRight("abc", 2), "abc");  // longer than its column: whole
    EXPECT_EQ(UpperCase("città q"), "CITTà Q");
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    EXPECT_EQ(Trim("   "), "");
}

TEST(TextServices, CharacterCodes) {
    EXPECT_EQ(Chr(176), "░");
    EXPECT_EQ(Chr(65), "A");
    EXPECT_EQ(Chr(13), "\r");
    EXPECT_EQ(Asc("║x"), 186);
    EXPECT_EQ(Asc("A"), 65);
    EXPECT_EQ(ErrorOf([] { Chr(256); }), err::IllegalCall);
    EXPECT_EQ(ErrorOf([] { Chr(-1); }), err::IllegalCall);
    EXPECT_EQ(ErrorOf([] { Asc(""); }), err::IllegalCall);
}

TEST(Cp437, EveryCodeRoundTrips) {
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    EXPECT_EQ(ToCp437(FromCp437(all)), all);
}

TEST(Cp437, BoxDrawingAndAccentsHaveTheirCodes) {
    EXPECT_EQ(ToCp437("╔═╗║╚╝─┌"), "\xC9\xCD\xBB\xBA\xC8\xBC\xC4\xDA");
    EXPECT_EQ(ToCp437("èàùìé°"), "\x8A\x85\x97\x8D\x82\xF8");
    EXPECT_EQ(FromCp437("\xB0\xB1\xB2\xDB\xFE"), "░▒▓█■");
    EXPECT_EQ(Cp437Char(0xFF), "\u00A0");
}

// The screen's view of a code: every code but 0 reads back as itself, and no control byte
// is ever written out.
TEST(Cp437, EveryGlyphIsPrintableAndReadsBackAsItsCode) {
    for (int c = 1; c < 256; ++c) {
        const std::string glyph = Cp437Glyph(static_cast<uint8_t>(c));
        EXPECT_EQ(ToCp437(glyph), std::string(1, static_cast<char>(c))) << c;
        for (unsigned char byte : glyph) EXPECT_TRUE(byte >= 32 && byte != 0x7F) << c;
    }
    EXPECT_EQ(Cp437Glyph(0), " ");
    EXPECT_EQ(Cp437Glyph(27), "←");
    EXPECT_EQ(Cp437Glyph(0x7F), "⌂");
    EXPECT_EQ(Cp437Glyph('A'), "A");
    EXPECT_EQ(Cp437Glyph(0xC9), "╔");
}

TEST(Cp437, UnknownAndBrokenCharactersBecomeQuestionMarks) {
    EXPECT_EQ(ToCp437("€x"), "?x");
    EXPECT_EQ(ToCp437("a\xFF"
                      "b"),
              "a?b");
    EXPECT_EQ(ToCp437("\xC3"), "?");  // cut in the middle of a character
    EXPECT_EQ(ToCp437("►"), "\x10");  // the PC's picture of a control code
}

TEST(DateText, MonthDayYearOfToday) {
    std::string date = DateText();
    ASSERT_TRUE(std::regex_match(date, std::regex(R"(\d\d-\d\d-\d{4})"))) << date;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    EXPECT_EQ(std::stoi(date.substr(6)), local.tm_year + 1900);
    EXPECT_EQ(std::stoi(date.substr(0, 2)), local.tm_mon + 1);
}

}  // namespace
}  // namespace tvx
