// The arithmetic helpers raise 5, 6 and 11 where implausible data would otherwise give
// infinities or NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/errors/numbered_error.h"
#include "platform/numbers/checked_math.h"

namespace tvx {
namespace {

// Each helper runs through a std::function that discards its result, so the cases compare just the
// error number it raises.
TEST(CheckedMath, FailuresRaiseTheirNumbers) {
    struct Case {
        const char* name;
        std::function<void()> call;
        int error;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The choice of error depends on the operands: 0 to the power -1 counts as a division by zero,
    // while -8 to the power 0.5 is an illegal call. CInt is judged after rounding, so 32767.6
    // becomes 32768 and no longer fits 16 bits.
    const Case cases[] = {
        {"1/0", [] { Div(1, 0); }, err::DivisionByZero},
        {"0/0", [] { Div(0, 0); }, err::DivisionByZero},
        {"1e38/1e-38", [] { Div(1e38f, 1e-38f); }, err::Overflow},
        {"sqrt(-1)", [] { Sqrt(-1); }, err::IllegalCall},
        {"ln(0)", [] { Ln(0); }, err::IllegalCall},
        {"ln(-1)", [] { Ln(-1); }, err::IllegalCall},
        {"log10(0)", [] { Log10(0, 2.302585f); }, err::IllegalCall},
        {"exp(100)", [] { Exp(100); }, err::Overflow},
        {"(-8)^0.5", [] { Pow(-8, 0.5f); }, err::IllegalCall},
        {"10^50", [] { Pow(10, 50); }, err::Overflow},
        {"0^-1", [] { Pow(0, -1); }, err::DivisionByZero},
        {"fin(inf)", [inf] { Fin(inf); }, err::Overflow},
        {"fin(nan)", [] { Fin(std::nanf("")); }, err::Overflow},
        {"cint(32767.6)", [] { CInt(32767.6f); }, err::Overflow},
        {"cint(-32768.6)", [] { CInt(-32768.6f); }, err::Overflow},
    };
    for (const Case& c : cases) {
        // Zero means nothing was raised, so a helper that quietly returns infinity or NaN fails
        // the comparison.
        int raised = 0;
        try {
            c.call();
        } catch (const NumberedError& e) {
            raised = e.number;
        }
        EXPECT_EQ(raised, c.error) << c.name;
    }
}

TEST(CheckedMath, ValidArgumentsGiveSinglePrecisionResults) {
    EXPECT_FLOAT_EQ(Div(1, 4), 0.25f);
    EXPECT_FLOAT_EQ(Sqrt(2), std::sqrt(2.0f));
    EXPECT_NEAR(Log10(100, 2.302585f), 2.0f, 1e-6f);
    EXPECT_FLOAT_EQ(Pow(-2, 3), -8.0f);  // an integer exponent allows a negative base
    EXPECT_FLOAT_EQ(Pow(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(Exp(0), 1.0f);
    // Floor goes towards minus infinity; cutting off the fraction would give -1.
    EXPECT_FLOAT_EQ(Floor(-1.5f), -2.0f);
    EXPECT_NEAR(Atn(1) * 4, 3.141593f, 1e-6f);
}

TEST(CheckedMath, RoundingTiesGoToEven) {
    // 2.5 lies midway between 2 and 3 and takes the even one; rounding halves up would give 3.
    EXPECT_EQ(CInt(2.5f), 2);
    EXPECT_EQ(CInt(3.5f), 4);
    EXPECT_EQ(CInt(-2.5f), -2);
    EXPECT_EQ(CInt(2.6f), 3);
    // Past the limit but still accepted, because the nearest integer is 32767 itself.
    EXPECT_EQ(CInt(32767.4f), 32767);
    EXPECT_EQ(CInt(-32768.4f), -32768);
    EXPECT_FLOAT_EQ(RoundEven(40.5f), 40.0f);
    EXPECT_FLOAT_EQ(RoundEven(41.5f), 42.0f);
}

}  // namespace
}  // namespace tvx
