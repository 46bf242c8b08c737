#pragma once
// A room-gain curve from a plain text file: one point a line, a frequency in Hz and a level in
// dB parted by blanks, tabs or one comma; blank lines and comment lines (starting with '#',
// ';' or '*') are passed over. Frequencies rise from point to point.
#include <string_view>
#include <vector>

#include "records/signal_chain.h"

namespace tvx {

enum class RoomCurveFault {
    None,
    NotTwoNumbers,  // a line that is not a frequency and a level
    OutOfRange,  // a frequency or a level outside its range
    NotRising,  // a frequency not above the one before it
    TooManyPoints,  // more than MaxRoomPoints
    TooFewPoints,  // fewer than two points in the whole file (line: the last line)
};

struct RoomCurveRead {
    std::vector<RoomPoint> points;  // empty unless the whole file is a curve
    RoomCurveFault fault = RoomCurveFault::None;
    int line = 0;  // the line of the fault, from 1
};

RoomCurveRead ReadRoomCurve(std::string_view text);

}  // namespace tvx
