/*
 * Parses a room curve line by line and stops at the first fault. Items splits each line that is
 * neither blank nor a comment, and ReadRoomCurve checks the two numbers against their ranges and
 * the point before. A fault is returned as a fresh result, so points already read are dropped with
 * it.
 */
#include "simulation/room_curve.h"

#include <optional>
#include <string>

#include "platform/numbers/number_text.h"
#include "simulation/signal_chain.h"

namespace tvx {

namespace {

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

// The line's items parted by blanks or one comma (with blanks either side).
std::vector<std::string_view> Items(std::string_view line) {
    std::vector<std::string_view> items;
    std::size_t i = 0;
    bool afterComma = false;
    for (;;) {
        while (i < line.size() && Blank(line[i])) ++i;
        if (i == line.size()) {
            if (afterComma) items.emplace_back();  // a comma with nothing after it
            return items;
        }
        if (line[i] == ',') {
            // Two commas in a row keep an empty item between them: "50,,3" gives three items and
            // is refused, while "50 , 3" gives two.
            if (afterComma || items.empty()) items.emplace_back();  // an empty item
            afterComma = true;
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < line.size() && !Blank(line[i]) && line[i] != ',') ++i;
        items.push_back(line.substr(start, i - start));
        afterComma = false;
    }
}

RoomCurveRead Fault(RoomCurveFault fault, int line) {
    RoomCurveRead r;
    r.fault = fault;
    r.line = line;
    return r;
}

}  // namespace

RoomCurveRead ReadRoomCurve(std::string_view text) {
    RoomCurveRead r;
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before any line is skipped, so that a fault names the line as an editor numbers
        // it.
        ++number;
        // Text with CR LF line ends leaves the CR behind.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::size_t first = 0;
        while (first < line.size() && Blank(line[first])) ++first;
        if (first == line.size() || line[first] == '#' || line[first] == ';' || line[first] == '*') continue;
        const std::vector<std::string_view> items = Items(line);
        if (items.size() != 2) return Fault(RoomCurveFault::NotTwoNumbers, number);
        const std::optional<float> f = ReadNumber(items[0]), dB = ReadNumber(items[1]);
        if (!f || !dB) return Fault(RoomCurveFault::NotTwoNumbers, number);
        if (*f < MinRoomHz || *f > MaxRoomHz || *dB < -MaxRoomDb || *dB > MaxRoomDb)
            return Fault(RoomCurveFault::OutOfRange, number);
        // A repeated frequency is refused too.
        if (!r.points.empty() && !(*f > r.points.back().f)) return Fault(RoomCurveFault::NotRising, number);
        // Tested before the point is added: exactly MaxRoomPoints are accepted, one more is a
        // fault.
        if (r.points.size() == MaxRoomPoints) return Fault(RoomCurveFault::TooManyPoints, number);
        r.points.push_back({*f, *dB});
    }
    if (r.points.size() < 2) return Fault(RoomCurveFault::TooFewPoints, number);
    return r;
}

}  // namespace tvx
