// The .wdr text of a driver: the keys the import reads, in the order of README's example.
#include "archive/wdr_writer.h"

#include <utility>

#include "platform/numbers/number_text.h"

namespace tvx {

std::string WdrText(const DataSheet& s, const DriverExtension& e) {
    std::string text = "[Driver]\n";
    if (!s.Maker.empty()) text += "Brand=" + s.Maker + "\n";
    if (!s.Name.empty()) text += "Model=" + s.Name + "\n";
    const std::pair<const char*, float> values[] = {
        {"Fs", s.Fs},   {"Qms", s.Qm},   {"Qes", s.Qe}, {"Qts", s.Qt},   {"Vas", s.Vas}, {"Sd", s.Sd},
        {"Re", s.Re},   {"Znom", s.Znom}, {"Le", e.Le},  {"R2", e.R2},    {"L2", e.L2},   {"BL", s.BxL},
        {"Mms", s.Mms}, {"Cms", s.Cms},  {"Rms", e.Rms}, {"Xmax", s.Xmax}, {"Pe", s.Pe},
    };
    for (const auto& [key, value] : values) text += std::string(key) + "=" + ShortestNumber(value > 0 ? value : 0) + "\n";
    return text;
}

}  // namespace tvx
