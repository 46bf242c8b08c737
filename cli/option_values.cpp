#include "cli/option_values.h"

#include <filesystem>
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

std::optional<float> Number(const std::string& text) {
    return ReadNumber(text);
}

bool Positive(const std::string& text) {
    const std::optional<float> v = Number(text);
    return v && *v > 0;
}

std::string RangeText(const NumberRange& range) {
    return ShortestNumber(range.low) + " to " + ShortestNumber(range.high) + (*range.unit ? " " : "") +
           range.unit;
}

CLI::Validator InRange(const NumberRange& range) {
    return Wants(
        [range](const std::string& text) {
            const std::optional<float> v = Number(text);
            return v && *v >= range.low && *v <= range.high;
        },
        std::string(range.what) + " from " + RangeText(range));
}

std::string SharedOutput(const CommandLine& c) {
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--frd", &c.exportRequest.frd},      {"--zma", &c.exportRequest.zma},
        {"--csv", &c.exportRequest.csv},      {"--csv", &c.listCsv},
        {"--html", &c.report.html},           {"--screenshot", &c.outputs.pngPath},
        {"--text", &c.outputs.gridPath},      {"--sound-log", &c.outputs.soundLogPath},
        {"--wav", &c.outputs.wavPath},        {"--printer", &c.printer.rawFile},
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
