// A room curve file: what it takes (comments, blank lines, blanks, tabs or a comma) and the
// line it is refused at.
#include "simulation/room_curve.h"

#include <gtest/gtest.h>

#include <string>

#include "simulation/signal_chain.h"

namespace tvx {
namespace {

TEST(RoomCurve, CommentsBlanksAndEitherSeparator) {
    // Line ends are mixed here, CRLF and LF, and the last line has none, so the final point also
    // checks that the end of the text closes a line.
    const RoomCurveRead r = ReadRoomCurve("# measured\r\n; room\n* gain\n\n  20\t6.5\n40, 3\r\n100 ,0\n1e5 -40");
    ASSERT_EQ(r.fault, RoomCurveFault::None);
    // Exact comparison works because 6.5 and the whole numbers have exact float values; 1e5 is
    // taken as 100000, while 100001 is refused in the next test.
    const std::vector<RoomPoint> want = {{20, 6.5f}, {40, 3}, {100, 0}, {100000, -40}};
    EXPECT_EQ(r.points, want);
}

TEST(RoomCurve, RefusedAtItsLine) {
    struct Case {
        const char* text;
        RoomCurveFault fault;
        int line;
    };
    // With too few points the line is the last one read: "# nothing\n\n" gives 2, since a final
    // newline starts no further line.
    const Case cases[] = {
        {"20 6\n40 3 1\n", RoomCurveFault::NotTwoNumbers, 2},
        {"20 6\n40\n", RoomCurveFault::NotTwoNumbers, 2},
        {"20 6\n40,,3\n", RoomCurveFault::NotTwoNumbers, 2},
        {"20 6\n40,\n", RoomCurveFault::NotTwoNumbers, 2},
        {"#\n20 six\n", RoomCurveFault::NotTwoNumbers, 2},
        {"20 6\n40 3,5\n", RoomCurveFault::NotTwoNumbers, 2},
        {"0.99 6\n40 3\n", RoomCurveFault::OutOfRange, 1},
        {"20 40.01\n", RoomCurveFault::OutOfRange, 1},
        {"20 6\n100001 3\n", RoomCurveFault::OutOfRange, 2},
        {"20 6\n20 3\n", RoomCurveFault::NotRising, 2},
        {"# nothing\n\n", RoomCurveFault::TooFewPoints, 2},
        {"20 6\n", RoomCurveFault::TooFewPoints, 1},
    };
    for (const Case& c : cases) {
        const RoomCurveRead r = ReadRoomCurve(c.text);
        EXPECT_EQ(r.fault, c.fault) << c.text;
        EXPECT_EQ(r.line, c.line) << c.text;
        // Points read before the bad line are dropped too, so a refused curve is never half
        // filled.
        EXPECT_TRUE(r.points.empty()) << c.text;
    }
}

TEST(RoomCurve, TakesItsLimitOfPointsRefusesOneMore) {
    std::string text;
    for (std::size_t i = 1; i <= MaxRoomPoints; ++i) text += std::to_string(i) + " 0\n";
    EXPECT_EQ(ReadRoomCurve(text).points.size(), MaxRoomPoints);
    // 1000 continues the rising order only while MaxRoomPoints is below 1000; otherwise this line
    // would also break the order.
    text += "1000 0\n";
    const RoomCurveRead r = ReadRoomCurve(text);
    EXPECT_EQ(r.fault, RoomCurveFault::TooManyPoints);
    EXPECT_EQ(r.line, static_cast<int>(MaxRoomPoints) + 1);
}

}  // namespace
}  // namespace tvx
