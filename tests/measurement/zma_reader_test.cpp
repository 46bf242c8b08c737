// Impedance files as the measurement programs write them, and the ones that are none.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "measurement/zma_reader.h"

namespace tvx {
namespace {

// `count` data lines of one point each, 8 Ohm at +30 degrees (real 6.93, imaginary 4), made by
// `line` from the point's frequency.
template <typename Line>
std::string Lines(int count, Line line) {
    std::string text;
    // Counting from 1 with N gives 10.5, 20.5 and so on, so the frequencies rise and 20 lines end
    // at 200.5.
    for (int i = 1; i <= count; ++i) text += line(i);
    return text;
}

// One way of writing the same twenty points; the name becomes the suffix of the test's name, so it
// must be unique and hold only letters and digits.
struct Layout {
    const char* name;
    std::string text;
};

class ZmaLayouts : public ::testing::TestWithParam<Layout> {};

TEST_P(ZmaLayouts, ReadAlike) {
    const ImpedanceCurve c = ReadZma(GetParam().text);
    ASSERT_EQ(c.size(), 20u);
    EXPECT_DOUBLE_EQ(c[0].f, 10.5);
    EXPECT_DOUBLE_EQ(c[19].f, 200.5);
    // A magnitude of 8 at 30 degrees and the pair 6.928 and 4 must give the same complex value,
    // since the root of 48 + 16 is 8.
    EXPECT_NEAR(std::abs(c[3].z), 8, 1e-5);  // read in single precision
    EXPECT_NEAR(std::arg(c[3].z) * 180 / std::acos(-1.0), 30, 1e-4);
}

// N(3) is "30.5" and N(3, ",") is "30,5", which lets one helper serve both decimal signs.
std::string N(int i, const char* point = ".") {
    return std::to_string(i * 10) + point + "5";
}

// Only the last layout gives real and imaginary parts, announced by its header; read as magnitude
// and phase, its 6.928 would fail the check for 8 Ohm. The layout with the byte order mark also
// carries a fourth column, which must not disturb the first three.
INSTANTIATE_TEST_SUITE_P(
    Files, ZmaLayouts,
    ::testing::Values(
        Layout{"StarCommentsBlanks",
               "* Impedance measured\n* Freq(Hz) Ohm Deg\n" +
                   Lines(20, [](int i) { return N(i) + "  8.0  30.0\n"; })},
        Layout{"HeaderRowTabsCrlf",
               "Frequency\tMagnitude\tPhase\r\n" + Lines(20, [](int i) { return N(i) + "\t8\t30\r\n"; })},
        Layout{"CommentsCommasCrLineEnds",
               "\"quoted title\"\r# hash\r; semicolon\r' quote\r\r,,\r" +
                   Lines(20, [](int i) { return N(i) + ", 8.0, +30.0\r"; })},
        Layout{"DecimalCommaSemicolons",
               "Freq;Ohm;Deg\n" + Lines(20, [](int i) { return N(i, ",") + ";8,0;30,0\n"; })},
        Layout{"DecimalCommaBlanksWithBom",
               "\xEF\xBB\xBF" + Lines(20, [](int i) { return N(i, ",") + " 8 30 0,25\n"; })},
        Layout{"RealAndImaginary",
               "* Freq(Hz) Real(Ohm) Imag(Ohm)\n" +
                   Lines(20, [](int i) { return N(i) + " 6.928203230275509 4 \n"; })}),
    [](const auto& info) { return std::string(info.param.name); });

struct Refusal {
    const char* name;
    std::string text;
    // Counted from 1; 0 where the refusal concerns the file as a whole, as with too few points or
    // a binary byte.
    int line;
    const char* says;
};

class ZmaRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(ZmaRefusals, NameTheLine) {
    const Refusal& r = GetParam();
    try {
        ReadZma(r.text);
        // Reached only if the text was accepted, which would otherwise let the test pass without a
        // check.
        FAIL() << "read";
    } catch (const ZmaError& e) {
        EXPECT_EQ(e.line, r.line);
        EXPECT_NE(std::string(e.what()).find(r.says), std::string::npos) << e.what();
    }
}

const std::string Twenty = Lines(20, [](int i) { return N(i) + " 8 30\n"; });

INSTANTIATE_TEST_SUITE_P(
    Files, ZmaRefusals,
    ::testing::Values(Refusal{"Nineteen", Lines(19, [](int i) { return N(i) + " 8 30\n"; }), 0, "19 points"},
                      Refusal{"TwoColumns", "10 8\n" + Twenty, 1, "three columns"},
                      Refusal{"WordAfterData", Twenty + "end of data\n", 21, "\"end\" is not a number"},
                      Refusal{"FallingFrequency", Twenty + "20 8 30\n", 21, "must rise"},
                      Refusal{"ZeroImpedance", "5 0 30\n" + Twenty, 1, "above 0 Ohm"},
                      Refusal{"PhaseOutOfRange", "5 8 400\n" + Twenty, 1, "-360 to 360"},
                      Refusal{"NotANumberAtAll", "5 8 nan\n" + Twenty, 1, "not a number"},
                      Refusal{"Binary", Twenty + std::string(1, '\0'), 0, "binary"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZmaSize, TakenAtTheLimitRefusedPastIt) {
    // The star, the padding, the line end and the data add up to exactly the limit, and the
    // padding sits in a comment line so that the twenty points stay readable.
    std::string text = "*" + std::string(ZmaFileLimit - 1 - Twenty.size() - 1, ' ') + "\n" + Twenty;
    ASSERT_EQ(text.size(), ZmaFileLimit);
    EXPECT_EQ(ReadZma(text).size(), 20u);
    EXPECT_THROW(ReadZma(" " + text), ZmaError);
}

}  // namespace
}  // namespace tvx
