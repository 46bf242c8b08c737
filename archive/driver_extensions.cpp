// The extension file beside the archive: one tab-separated line per record, after a header.
#include "archive/driver_extensions.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "archive/driver_import_sources.h"  // CleanText
#include "archive/driver_value_ranges.h"
#include "platform/errors/numbered_error.h"
#include "platform/errors/shown_text.h"
#include "platform/files/files.h"
#include "platform/numbers/number_text.h"
#include "platform/screen/text.h"

namespace tvx {

namespace {

constexpr const char* Header =
    "# TORVALEX woofer data beside Woofers.NEW: record, maker, name, Le (H), Rms (kg/s), voice coils, "
    "source, then key=value fields\n";

constexpr std::size_t MaxSourceLength = 120;  // characters: a file name and a date, with room
constexpr std::size_t FixedFields = 7;

// The `key=value` fields after the seven fixed ones, in the order they are written.
struct ExtensionKey {
    const char* key;
    float DriverExtension::*number;  // or
    std::string DriverExtension::*text;
    const DriverValueRange* range = nullptr;  // of a number: a value beyond it is not taken
};

constexpr ExtensionKey ExtensionKeys[] = {
    {"name", nullptr, &DriverExtension::fullName},
    {"R2", &DriverExtension::R2, nullptr, &R2Range},
    {"L2", &DriverExtension::L2, nullptr, &L2Range},
};

// A value, or nothing for one not known (0).
std::string Number(float x) {
    return ShortestNumber(x > 0 ? std::optional(x) : std::nullopt, "");
}

// A text of a line: no tab or line end inside it, and UTF-8 throughout (a file name need not be).
std::string Field(std::string_view text) {
    return ValidUtf8(CleanText(text));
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

// A number as the file writes it within the range of its value, or empty for unknown.
bool ReadValue(std::string_view text, float& x, const DriverValueRange& range) {
    x = 0;
    if (text.empty()) return true;
    const std::optional<float> value = ReadNumber(text);
    if (!value || *value <= 0 || !ValueBeyondRange(range, *value).empty()) return false;
    x = *value;
    return true;
}

bool ReadWhole(std::string_view text, long& n) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    return error == std::errc() && end == text.data() + text.size() && n > 0;
}

// A field after the fixed ones into `data`, when its key is known and its value reads.
void TakeKeyField(std::string_view field, DriverExtension& data) {
    const std::size_t equals = field.find('=');
    if (equals == std::string_view::npos) return;
    const std::string_view key = field.substr(0, equals), value = field.substr(equals + 1);
    for (const ExtensionKey& k : ExtensionKeys) {
        if (key != k.key) continue;
        float number = 0;
        if (k.text) data.*k.text = Field(value);
        if (k.number && k.range && ReadValue(value, number, *k.range)) data.*k.number = number;
    }
}

std::string KeyFields(const DriverExtension& data) {
    std::string fields;
    for (const ExtensionKey& k : ExtensionKeys) {
        const std::string value = k.text ? Field(data.*k.text) : Number(data.*k.number);
        if (!value.empty()) fields += '\t' + std::string(k.key) + '=' + value;
    }
    return fields;
}

// One line of the file; false for the header, a comment or a damaged line.
bool ParseLine(std::string_view line, long& n, ExtensionLine& entry) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.starts_with('#')) return false;
    const std::vector<std::string_view> f = Split(line, '\t');
    long coils = 0;
    if (f.size() < FixedFields || !ReadWhole(f[0], n) || !ReadValue(f[3], entry.data.Le, LeRange) ||
        !ReadValue(f[4], entry.data.Rms, RmsRange) || (!f[5].empty() && !ReadWhole(f[5], coils)) || coils > 9)
        return false;
    entry.maker = Field(f[1]), entry.name = Field(f[2]);
    entry.data.voiceCoils = static_cast<int>(coils);
    entry.data.source = Field(f[6]);
    for (std::size_t i = FixedFields; i < f.size(); ++i) TakeKeyField(f[i], entry.data);
    return true;
}

}  // namespace

ExtensionTable ParseExtensions(std::string_view text) {
    ExtensionTable table;
    for (std::string_view line : Split(text, '\n')) {
        long n = 0;
        ExtensionLine entry;
        if (ParseLine(line, n, entry)) table[n] = entry;
    }
    return table;
}

std::string ExtensionLineText(long n, const ExtensionLine& e) {
    return std::to_string(n) + '\t' + Field(e.maker) + '\t' + Field(e.name) + '\t' + Number(e.data.Le) +
           '\t' + Number(e.data.Rms) + '\t' +
           (e.data.voiceCoils > 0 ? std::to_string(e.data.voiceCoils) : "") + '\t' + Field(e.data.source) +
           KeyFields(e.data) + '\n';
}

std::string ExtensionText(const ExtensionTable& table) {
    std::string text = Header;
    for (const auto& [n, e] : table) text += ExtensionLineText(n, e);
    return text;
}

ExtensionLine LineFor(const TransducerParams& record, const DriverExtension& data) {
    ExtensionLine line{Field(record.Maker), Field(record.Name), data};
    line.data.source = Left(Field(data.source), MaxSourceLength);
    line.data.fullName = Left(Field(data.fullName), MaxSourceLength);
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

namespace {

// The file's text; "" when there is none.
std::string ExtensionFileText(Program& p) {
    std::string text;
    const HostFileRead read = ReadHostFile(p.con.files.resolve(ExtensionFile), ExtensionFileLimit, text);
    switch (read.outcome) {
    case HostFileRead::Read: return text;
    case HostFileRead::Missing: return "";
    case HostFileRead::Unreadable: throw ExtensionFileError(err::PermissionDenied, "cannot be read");
    case HostFileRead::TooLarge:
        throw ExtensionFileError(err::FileNotFound,
                                 "is larger than " + std::to_string(ExtensionFileLimit >> 20) + " MB, its limit");
    case HostFileRead::NotAFile: throw ExtensionFileError(err::FileNotFound, read.kind);
    }
    RaiseError(err::FileNotFound);
}

// Each line of the file's text with its record number (0 for the header, comments and damaged
// lines), in the file's order.
template <typename Visit>
void EachLine(std::string_view text, Visit visit) {
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        long n = 0;
        if (line.starts_with('#') || !ReadWhole(line.substr(0, line.find('\t')), n)) n = 0;
        visit(n, line);
    }
}

// The file with the line of record n taken out and, when `line` is given, put in its place in
// the order of the records: written only when it changes, under the archive's lock. The file
// is edited as text, so an archive of many records costs no table of them.
void ChangeLine(Program& p, WooferArchive& archive, long n, const std::string* line) {
    const FileLock lock = archive.holdOffOtherCopies();
    if (!lock.held()) RaiseError(err::PermissionDenied);
    const std::string old = ExtensionFileText(p);
    std::string text = Header;
    bool placed = line == nullptr, changed = line != nullptr;
    EachLine(old, [&](long k, std::string_view kept) {
        if (k == 0) return;
        if (k == n) {
            changed = true;
            return;
        }
        if (!placed && k > n) text += *line, placed = true;
        text.append(kept) += '\n';
    });
    if (!placed) text += *line;
    if (!changed) return;
    std::filesystem::path failing;
    WriteFilesTogether({{p.con.files.resolve(ExtensionFile), text}}, failing);
}

}  // namespace

std::string ExtensionFileProblem(Program& p, const ExtensionFileError& e) {
    return "the woofer archive's extension file " + p.con.files.resolve(ExtensionFile).string() + " " + e.why;
}

ExtensionTable ReadExtensions(Program& p) {
    return ParseExtensions(ExtensionFileText(p));
}

void StoreExtensionLine(Program& p, WooferArchive& archive, long n, const TransducerParams& record,
                        const DriverExtension& data) {
    const std::string line = ExtensionLineText(n, LineFor(record, data));
    ChangeLine(p, archive, n, &line);
}

void RemoveExtensionLine(Program& p, WooferArchive& archive, long n) {
    ChangeLine(p, archive, n, nullptr);
}

ExtensionIndex::ExtensionIndex(Program& p) : text_(ExtensionFileText(p)) {
    std::size_t at = 0;
    EachLine(text_, [&](long k, std::string_view line) {
        if (k > 0) lines_.emplace_back(k, at);
        at += line.size() + 1;
    });
    // The later of two lines for one record counts, as in the table the file reads into.
    std::stable_sort(lines_.begin(), lines_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

const DriverExtension* ExtensionIndex::find(long n, const TransducerParams& record) {
    auto last = std::upper_bound(lines_.begin(), lines_.end(), n, [](long k, const auto& e) { return k < e.first; });
    found_.clear();
    for (auto at = last; at != lines_.begin() && (at - 1)->first == n;) {
        --at;
        const std::size_t start = at->second;
        const std::size_t end = std::min(text_.find('\n', start), text_.size());
        found_ = ParseExtensions(std::string_view(text_).substr(start, end - start));
        if (!found_.empty()) break;  // a damaged later line leaves the one before it
    }
    return ExtensionFor(found_, n, record);
}

void EachExtensionLine(Program& p, const std::function<void(long, const ExtensionLine&)>& visit) {
    EachLine(ExtensionFileText(p), [&](long k, std::string_view line) {
        long n = 0;
        ExtensionLine entry;
        if (k > 0 && ParseLine(line, n, entry)) visit(n, entry);
    });
}

DriverExtension ExtensionOf(Program& p, long n, const TransducerParams& record) {
    DriverExtension found;
    EachLine(ExtensionFileText(p), [&](long k, std::string_view line) {
        if (k != n) return;
        const ExtensionTable one = ParseExtensions(line);
        if (const DriverExtension* e = ExtensionFor(one, n, record)) found = *e;
    });
    return found;
}

std::string KeptExtensionLines(Program& p, long records) {
    std::string kept = Header;
    EachLine(ExtensionFileText(p), [&](long k, std::string_view line) {
        if (k > 0 && k <= records) kept.append(line) += '\n';
    });
    return kept;
}

}  // namespace tvx
