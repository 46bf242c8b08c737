// The extension file beside the archive: one tab-separated line per record, after a header.
#include "archive/driver_extensions.h"

#include <charconv>
#include <vector>

#include "archive/driver_import_sources.h"  // CleanText
#include "platform/files.h"
#include "platform/text.h"

namespace tvx {

namespace {

constexpr const char* Header =
    "# TORVALEX woofer data beside Woofers.NEW: record, maker, name, Le (H), Rms (kg/s), voice coils, "
    "source\n";

constexpr std::size_t MaxSourceLength = 120;  // characters: a file name and a date, with room

std::string Number(float x) {
    if (x <= 0) return "";
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr);
}

// A text of a line: no tab or line end inside it.
std::string Field(std::string_view text) {
    return CleanText(text);
}

std::vector<std::string_view> Split(std::string_view line, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = line.find(separator, start);
        parts.push_back(line.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// A number as the file writes it (the shortest C form), or empty for unknown.
bool ReadValue(std::string_view text, float& x) {
    x = 0;
    if (text.empty()) return true;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), x);
    return error == std::errc() && end == text.data() + text.size() && x > 0;
}

bool ReadWhole(std::string_view text, long& n) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    return error == std::errc() && end == text.data() + text.size() && n > 0;
}

}  // namespace

ExtensionTable ParseExtensions(std::string_view text) {
    ExtensionTable table;
    for (std::string_view line : Split(text, '\n')) {
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line.starts_with('#')) continue;
        const std::vector<std::string_view> f = Split(line, '\t');
        long n = 0, coils = 0;
        ExtensionLine entry;
        if (f.size() != 7 || !ReadWhole(f[0], n) || !ReadValue(f[3], entry.data.Le) ||
            !ReadValue(f[4], entry.data.Rms) || (!f[5].empty() && !ReadWhole(f[5], coils)) || coils > 9)
            continue;
        entry.maker = Field(f[1]), entry.name = Field(f[2]);
        entry.data.voiceCoils = static_cast<int>(coils);
        entry.data.source = Field(f[6]);
        table[n] = entry;
    }
    return table;
}

std::string ExtensionText(const ExtensionTable& table) {
    std::string text = Header;
    for (const auto& [n, e] : table) {
        text += std::to_string(n) + '\t' + Field(e.maker) + '\t' + Field(e.name) + '\t' + Number(e.data.Le) +
                '\t' + Number(e.data.Rms) + '\t' +
                (e.data.voiceCoils > 0 ? std::to_string(e.data.voiceCoils) : "") + '\t' +
                Field(e.data.source) + '\n';
    }
    return text;
}

ExtensionLine LineFor(const TransducerParams& record, const DriverExtension& data) {
    ExtensionLine line{Field(record.Maker), Field(record.Name), data};
    line.data.source = Left(Field(data.source), MaxSourceLength);
    return line;
}

const DriverExtension* ExtensionFor(const ExtensionTable& table, long n, const TransducerParams& record) {
    const auto found = table.find(n);
    if (found == table.end()) return nullptr;
    const ExtensionLine& e = found->second;
    // In any case: a woofer in memory holds its maker and name in capitals.
    const bool same = UpperCase(e.maker) == UpperCase(Field(record.Maker)) &&
                      UpperCase(e.name) == UpperCase(Field(record.Name));
    return same ? &e.data : nullptr;
}

ExtensionTable ReadExtensions(Program& p) {
    if (!p.con.files.exists(ExtensionFile)) return {};
    return ParseExtensions(ReadRegularFile(p.con.files.resolve(ExtensionFile), ExtensionFileLimit));
}

std::pair<std::filesystem::path, std::string> ExtensionFileImage(Program& p, const ExtensionTable& table) {
    return {p.con.files.resolve(ExtensionFile), ExtensionText(table)};
}

void WriteExtensions(Program& p, const ExtensionTable& table) {
    std::filesystem::path failing;
    WriteFilesTogether({ExtensionFileImage(p, table)}, failing);
}

void StoreExtensionLine(Program& p, long n, const TransducerParams& record, const DriverExtension& data) {
    ExtensionTable table = ReadExtensions(p);
    table[n] = LineFor(record, data);
    WriteExtensions(p, table);
}

void RemoveExtensionLine(Program& p, long n) {
    ExtensionTable table = ReadExtensions(p);
    if (table.erase(n) > 0) WriteExtensions(p, table);
}

}  // namespace tvx
