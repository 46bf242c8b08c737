#include "platform/numbers/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>

#include "tests/testing/decimal_comma_locale.h"

namespace tvx {
namespace {

constexpr float Largest = std::numeric_limits<float>::max();
constexpr float Smallest = std::numeric_limits<float>::denorm_min();

TEST(ReadNumber, OneGrammarForTheWholeText) {
    const std::pair<const char*, float> taken[] = {
        {"25", 25.0f},
        {"+100", 100.0f},
        {"-.5", -0.5f},
        {"7.", 7.0f},
        {"0.70", 0.7f},
        {"1e3", 1000.0f},
        {"1E-2", 0.01f},
        {"+2.5e+1", 25.0f},
        {"007", 7.0f},
        {"1e0003", 1000.0f},
        {"0e999999999999999999", 0.0f},
        {"1e-999999999999999999", 0.0f},
        {"3.4028235e38", Largest},  // the largest single
        {"1.4e-45", Smallest},  // the smallest, and what rounds to it from above half of it
        {"7.1e-46", Smallest},
        {"7e-46", 0.0f},
    };
    for (const auto& [text, value] : taken) EXPECT_EQ(ReadNumber(text), value) << '"' << text << '"';
    for (const char* text : {"0x10", "inf", "nan", " 5", "5 ", "", "+", ".", "1e", "1e+", "1,5", "12.5.3",
                             "--1", "5 mm", "3.4028236e38", "1e999999999999999999"})
        EXPECT_FALSE(ReadNumber(text)) << '"' << text << '"';
    EXPECT_TRUE(std::signbit(*ReadNumber("-0")));
}

TEST(ReadNumber, CommaModeTakesACommaOrAPoint) {
    const NumberForm comma{.mark = DecimalMark::CommaOrPoint};
    EXPECT_EQ(ReadNumber("0,353", comma), 0.353f);
    EXPECT_EQ(ReadNumber("0.353", comma), 0.353f);
    EXPECT_EQ(ReadNumber("-,5e1", comma), -5.0f);
    EXPECT_FALSE(ReadNumber("1,2.3", comma));
    EXPECT_FALSE(ReadNumber("1.234,5", comma));
    EXPECT_EQ(NumberLength("1,5;2", DecimalMark::CommaOrPoint), 3u);
    EXPECT_EQ(NumberLength("1,5;2"), 1u);
}

// The unit moves the decimal point before the one rounding: 56.3 l is the single .0563 m^3,
// which 56.3f * 0.001f is not.
TEST(ReadNumber, UnitShiftRoundsOnce) {
    EXPECT_EQ(ReadNumber("56.3", {.shift = -3}), 0.0563f);
    EXPECT_NE(56.3f * 0.001f, 0.0563f);
    EXPECT_EQ(ReadNumber("2.5e1", {.shift = -3}), 0.025f);
    EXPECT_EQ(ReadNumber("1500", {.shift = -6}), 0.0015f);
    EXPECT_EQ(ReadNumber("3.4028235e35", {.shift = 3}), Largest);
    EXPECT_FALSE(ReadNumber("3.4028236e35", {.shift = 3}));
}

// Every rounding as the C library's own conversion makes it in the C locale.
TEST(ReadNumber, RoundsAsTheCLibraryInTheCLocale) {
    std::mt19937 random(29);
    for (int i = 0; i < 20000; ++i) {
        std::string text = std::to_string(random() % 100000000);
        text.insert(random() % text.size(), ".");
        text += "e" + std::to_string(static_cast<int>(random() % 90) - 50);
        const float reference = std::strtof(text.c_str(), nullptr);
        if (!std::isfinite(reference)) continue;
        ASSERT_EQ(ReadNumber(text), reference) << text;
    }
}

TEST(NumberLength, LongestNumberAtTheStart) {
    struct Case {
        const char* text;
        std::size_t length;
    };
    const Case cases[] = {{"1,5", 1}, {"+7x", 2}, {"1e", 1}, {"1e+", 1},  {"2e-3s", 4},  {".", 0},
                          {"-", 0},   {"x1", 0},  {" 1", 0}, {"0x10", 1}, {"12.5.3", 4}, {"", 0}};
    for (const Case& c : cases) EXPECT_EQ(NumberLength(c.text), c.length) << '"' << c.text << '"';
}

TEST(ShortestNumber, ReadsBackAsTheSameSingle) {
    for (float x :
         {0.1f, 1e-7f, 123456.79f, -45.000004f, 0.0563f, std::nextafter(1.0f, 2.0f), Largest, Smallest}) {
        const std::string text = ShortestNumber(x);
        EXPECT_EQ(ReadNumber(text), x) << text;
    }
    EXPECT_EQ(ShortestNumber(10.0f), "10");
    EXPECT_EQ(ShortestNumber(0.0563f), "0.0563");
    EXPECT_EQ(ShortestNumber(1e-5f), "1e-05");
    EXPECT_EQ(ShortestNumber(std::nullopt, "null"), "null");
    EXPECT_EQ(ShortestNumber(std::optional(2.5f), ""), "2.5");
}

// A value in a smaller unit, as a page shows H in mH: the point moves in the text.
TEST(ShortestNumber, InASmallerUnitWithoutTheProductsRounding) {
    EXPECT_EQ(ShortestNumberIn(0.0004f, 3), "0.4");
    EXPECT_EQ(ShortestNumberIn(0.0563f, 3), "56.3");
    EXPECT_EQ(ShortestNumberIn(1.5e-5f, 3), "0.015");
    EXPECT_EQ(ShortestNumberIn(2.0f, 0), "2");
    EXPECT_EQ(ShortestNumberIn(3e38f, 3), "3e+38");  // past the single's range: as it is
}

TEST(FixedNumber, RoundsTheExactValueAsPrintfInTheCLocale) {
    for (double x : {0.125, 0.375, 2.5, 3.5, -0.04, 1234.5678, 1e-9, 99.995, 56.3, 1e20}) {
        for (int decimals : {0, 1, 2, 3}) {
            char reference[64];
            std::snprintf(reference, sizeof reference, "%.*f", decimals, x);
            EXPECT_EQ(FixedNumber(x, decimals), reference) << x << " to " << decimals;
        }
    }
    EXPECT_EQ(FixedNumber(0.375, 2), "0.38");
    EXPECT_EQ(FixedNumber(0.125, 2), "0.12");
}

// Under a locale whose decimal mark is a comma the C library reads "0.5" as 0 and writes
// "0,5"; the program's reader and writer do neither.
TEST(DecimalCommaLocale, ReachesNeitherReaderNorWriter) {
    const testing::DecimalCommaLocale comma;
    ASSERT_TRUE(comma.active());
    EXPECT_EQ(ReadNumber("0.5"), 0.5f);
    EXPECT_FALSE(ReadNumber("0,5"));
    EXPECT_EQ(ReadNumber("56.3", {.shift = -3}), 0.0563f);
    EXPECT_EQ(ShortestNumber(0.5f), "0.5");
    EXPECT_EQ(FixedNumber(2.5, 2), "2.50");
}

}  // namespace
}  // namespace tvx
