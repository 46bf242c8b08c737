#pragma once
// The pieces the three data sheets share: the heading, the box-drawing frames and the test
// for the maximum-power columns. PrintReport (printing.h) puts them together.
#include <string>

#include "core/program.h"

namespace tvx {

// The printer's control sequences the data sheets use.
inline constexpr const char* DoubleStrikeOn = "\x1bG";
inline constexpr const char* DoubleStrikeOff = "\x1bH";
inline constexpr const char* DoubleWidthLine = "\x1b\x0e";  // ends with the line
inline constexpr const char* CondensedOn = "\x1b\x0f";
inline constexpr const char* CondensedOff = "\x12";
inline constexpr const char* FormFeedCode = "\f";

// "╔", n times "═", "╗" and its closing counterpart.
std::string FrameTop(int n);
std::string FrameBottom(int n);

// The maximum-power columns of the table exist once the power sweep has run.
bool MaxPowerComputed(const ResponseTable& table);

// Double strike on, the product notice in double width, the date and the report key.
void PrintReportHeading(Program& p, const std::string& key);
// The box type, the woofer and the box file name: the first lines of reports 2 and 3.
void PrintBoxIdentity(Program& p);

void PrintWooferReport(Program& p);  // report 1
void PrintBoxReport(Program& p);  // report 2
void PrintTableReport(Program& p);  // report 3

}  // namespace tvx
