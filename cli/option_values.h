#pragma once
// The checks of the command line's values, in the words its messages use.
#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

#include "jobs/box_export.h"

namespace tvx {

struct CommandLine;

// A check of an option's value: the message that follows "OPTION: " when it fails.
CLI::Validator Wants(std::function<bool(const std::string&)> good, std::string wanted);

// A number of the one number grammar (ReadNumber) above 0.
bool Positive(const std::string& text);

bool Matches(const std::string& text, const char* form);  // the whole text, a regular expression
// MM-DD-YYYY naming a day of the calendar: 02-29 only in a leap year, no 04-31.
bool IsCalendarDate(const std::string& text);
// The words of a command given as one text, split at blanks.
std::vector<std::string> SplitWords(const std::string& text);
// The drive when none is given: $XDG_DATA_HOME/torvalex, else ~/.local/share/torvalex.
std::string DefaultDrive();

// The limits of an option's number, both taken: stated in the help as "LOW to HIGH UNIT" and
// checked at parse time ("VALUE is not WHAT from LOW to HIGH UNIT").
struct NumberRange {
    float low, high;
    const char* unit;  // "" when the words say it
    const char* what;  // "a power", "a share"
};
std::string RangeText(const NumberRange& range);  // "0.01 to 10000 W"
CLI::Validator InRange(const NumberRange& range);

// The ranges of the options that take a number.
inline constexpr NumberRange PowerRange{0.01f, 10000, "W", "a power"};
inline constexpr NumberRange VoltageRange{0.01f, 1000, "V", "a voltage"};
inline constexpr NumberRange VelocityLimitRange{1, 100, "m/s", "a velocity"};
inline constexpr NumberRange PanelRange{3, 60, "mm", "a thickness"};
inline constexpr NumberRange DriverVolumeRange{0, 100, "l", "a volume"};
inline constexpr NumberRange BracingRange{0, 50, "%", "a share"};
inline constexpr NumberRange DuctWallRange{0, 20, "mm", "a thickness"};
inline constexpr NumberRange ExportEndRange{LowestExportEndHz, HighestExportEndHz, "Hz", "a frequency"};

// Two outputs of one run that name one file (the same name, or names that links lead to one
// file): the later would replace the earlier. The words for the first such pair, or "".
std::string SharedOutput(const CommandLine& c);

// The first option of argv that would take the option after it as its value ("--drive
// --dry-run"), as the one line saying so; "" when there is none. A value that starts with "--"
// is given as --opt=VALUE.
std::string ValueThatIsAnOption(const CLI::App& app, int argc, const char* const* argv);

}  // namespace tvx
