#include "cli/option_values.h"

#include <string_view>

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
