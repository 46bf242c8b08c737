#include "cli/option_values.h"

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/command_line.h"
#include "platform/files/file_writer.h"
#include "platform/numbers/number_text.h"

namespace tvx {

CLI::Validator Wants(std::function<bool(const std::string&)> good, std::string wanted) {
    return CLI::Validator(
        [good = std::move(good), wanted = std::move(wanted)](std::string& value) {
            return good(value) ? std::string() : value + " is not " + wanted;
        },
        "");
}

bool Matches(const std::string& text, const char* form) {
    return std::regex_match(text, std::regex(form));
}

bool IsCalendarDate(const std::string& text) {
    if (!Matches(text, "(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])-[0-9]{4}")) return false;
    const int month = std::stoi(text.substr(0, 2)), day = std::stoi(text.substr(3, 2)),
              year = std::stoi(text.substr(6));
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return day <= Days[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::vector<std::string> SplitWords(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::string DefaultDrive() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return (std::filesystem::path(data) / "torvalex").string();
    const char* home = std::getenv("HOME");
    return (std::filesystem::path(home && *home ? home : ".") / ".local/share/torvalex").string();
}

bool Positive(const std::string& text) {
    const std::optional<float> v = ReadNumber(text);
    return v && *v > 0;
}

std::string RangeText(const NumberRange& range) {
    return ShortestNumber(range.low) + " to " + ShortestNumber(range.high) + (*range.unit ? " " : "") +
           range.unit;
}

CLI::Validator InRange(const NumberRange& range) {
    return Wants(
        [range](const std::string& text) {
            const std::optional<float> v = ReadNumber(text);
            return v && *v >= range.low && *v <= range.high;
        },
        std::string(range.what) + " from " + RangeText(range));
}

std::string SharedOutput(const CommandLine& c) {
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--frd", &c.exportRequest.frd},
        {"--zma", &c.exportRequest.zma},
        {"--csv", &c.exportRequest.csv},
        {"--csv", &c.listCsv},
        {"--html", &c.report.html},
        {"--screenshot", &c.outputs.pngPath},
        {"--text", &c.outputs.gridPath},
        {"--sound-log", &c.outputs.soundLogPath},
        {"--wav", &c.outputs.wavPath},
        {"--printer", &c.printer.rawFile},
        {"--export-drivers", &c.exportDriversFile},
    };
    std::vector<std::pair<const char*, std::filesystem::path>> files;
    for (const auto& [option, name] : outputs) {
        if (name->empty() || *name == "-") continue;
        const std::filesystem::path file = WrittenFile(*name);
        if (file.empty()) continue;  // refused as no file by the job itself
        for (const auto& [other, earlier] : files)
            if (earlier == file)
                return std::string(other) + " and " + option + " name one file, " + *name +
                       ": give each output a file of its own";
        files.emplace_back(option, file);
    }
    return "";
}

std::string ValueThatIsAnOption(const CLI::App& app, int argc, const char* const* argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--") return "";  // what follows is no option
        if (!word.starts_with("--") || word.find('=') != std::string_view::npos) continue;
        const CLI::Option* option = app.get_option_no_throw(std::string(word));
        if (!option || option->get_items_expected_min() == 0) continue;
        const std::string_view next = argv[i + 1];
        if (next.starts_with("--"))
            return option->get_name() + " needs a value: " + option->get_type_name() + ", not the option " +
                   std::string(next) + " (a value that starts with -- is given as " + option->get_name() +
                   "=VALUE)";
        ++i;  // the value
    }
    return "";
}

}  // namespace tvx
