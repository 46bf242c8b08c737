#include "enclosure/numeric_entry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/frame.h"
#include "design_fixture.h"

namespace tvx {
namespace {

using testing::CueCount;
using testing::ProgramWithWoofer;
using testing::TextAt;

TEST(EntryCandidate, RelativeAndAbsoluteLines) {
    struct Case {
        const char* line;
        float current;
        float expected;
    };
    const Case cases[] = {
        {"+0.01", 0.05f, 0.06f}, {"-0.01", 0.05f, 0.04f}, {"-1", 0.05f, -0.95f}, {"0.3", 0.05f, 0.3f},
        {"", 0.05f, 0.0f},       {"abc", 0.05f, 0.0f},    {"+", 0.05f, 0.05f},   {"2.5x", 0.0f, 2.5f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(EntryCandidate(c.line, c.current), c.expected) << "line " << c.line;
}

class EntryPromptTest : public ::testing::Test {
protected:
    std::unique_ptr<Program> p = ProgramWithWoofer(0.35f, 30, 0.06f);
    const EntryPrompt prompt{17, 51, "Vb (m^3) = ", 62, "#.####"};
};

TEST_F(EntryPromptTest, StepUpStoresAndEchoes) {
    float field = 0.05f;
    p->con.queueKeys("+0.01{ENTER}");
    EXPECT_TRUE(EnterPositiveValue(*p, prompt, field));
    EXPECT_FLOAT_EQ(field, 0.06f);
    EXPECT_EQ(TextAt(*p, 17, 51, 17), "Vb (m^3) = 0.0600");
}

TEST_F(EntryPromptTest, NonPositiveCandidateKeepsTheValue) {
    float field = 0.05f;
    p->con.queueKeys("-1{ENTER}");
    EXPECT_TRUE(EnterPositiveValue(*p, prompt, field));
    EXPECT_FLOAT_EQ(field, 0.05f);
    EXPECT_EQ(TextAt(*p, 17, 62, 6), "0.0500");
    EXPECT_EQ(CueCount(*p, "L15O0F"), 0);
}

TEST_F(EntryPromptTest, EmptyLineWithoutValueAbandons) {
    float field = 0;
    p->con.queueKeys("{ENTER}");
    EXPECT_FALSE(EnterPositiveValue(*p, prompt, field));
    EXPECT_EQ(field, 0);
    EXPECT_EQ(CueCount(*p, "L15O0F"), 1);
}

// A typed text longer than the mask is blanked before the echo, up to the panel's inner edge
// and no further.
TEST(EntryEcho, TypedTextLongerThanTheMaskLeavesNothingBesideTheValue) {
    struct Case {
        EntryPrompt prompt;
        float current;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {{17, 54, "Qtc = ", 60, "##.#"}, 0, "0.707", " 0.7"},
        {{17, 54, "Qtc = ", 60, "##.#"}, 0.707f, "+0.05", " 0.8"},
        {{17, 51, "Vb (m^3) = ", 62, "#.####"}, 0, "2.3456789", "2.3457"},
        {{16, 43, "Rapp. di cedev.  Alfat  = ", 69, "#.##"}, 0, "0.707", "0.71"},
        {{15, 50, "Fb (Hz)   = ", 62, "##.# "}, 0, "   31.25", "31.3 "},
        {{17, 54, "Qtc = ", 60, "##.#"}, 0, "0.70000000000000", " 0.7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto p = ProgramWithWoofer(0.35f, 30, 0.06f);
        DrawPanel(*p);
        float field = c.current;
        p->con.queueKeys(std::string(c.typed) + "{ENTER}");
        ASSERT_TRUE(EnterPositiveValue(*p, c.prompt, field));
        const int echoEnd = c.prompt.echoColumn + static_cast<int>(std::strlen(c.shown));
        EXPECT_EQ(TextAt(*p, c.prompt.row, c.prompt.echoColumn, 76 - c.prompt.echoColumn),
                  c.shown + std::string(static_cast<std::size_t>(76 - echoEnd), ' '));
        EXPECT_EQ(TextAt(*p, c.prompt.row, 76, 1), "░");  // the panel's edge stays
    }
}

}  // namespace
}  // namespace tvx
