#pragma once
// What a woofer record cannot hold, kept in one text file beside the archive,
// \HFX\Woofers\Woofers.EXT: the voice-coil inductance Le, the mechanical resistance Rms, the
// number of voice coils and where the data came from. Each line is keyed by its record number
// with the record's maker and name as a check, so it survives the deletion of other records
// and tells two records of one maker and name apart; a line whose record is deleted or holds
// another woofer counts for nothing and goes with the next write. The archive file itself
// keeps its format byte for byte.
#include <map>
#include <string>
#include <string_view>

#include "core/program.h"

namespace tvx {

inline constexpr const char* ExtensionFile = "\\HFX\\Woofers\\Woofers.EXT";
// Far above the lines of any archive the program can browse (about 70 bytes a record).
inline constexpr std::size_t ExtensionFileLimit = 64u * 1024 * 1024;

struct DriverExtension {
    float Le = 0;  // H; 0 = unknown
    float Rms = 0;  // kg/s; 0 = unknown
    int voiceCoils = 0;  // 0 = unknown
    std::string source;  // where the data came from; "" = not known

    bool operator==(const DriverExtension&) const = default;
};

struct ExtensionLine {
    std::string maker, name;  // of the record, as stored
    DriverExtension data;

    bool operator==(const ExtensionLine&) const = default;
};

using ExtensionTable = std::map<long, ExtensionLine>;  // by record number

ExtensionTable ParseExtensions(std::string_view text);  // damaged lines are passed over
std::string ExtensionText(const ExtensionTable& table);
// The data of record n when its line belongs to that record's woofer (maker and name in any
// case); nullptr otherwise.
const DriverExtension* ExtensionFor(const ExtensionTable& table, long n, const TransducerParams& record);
ExtensionLine LineFor(const TransducerParams& record, const DriverExtension& data);

// The file of the drive; a missing file is an empty table.
ExtensionTable ReadExtensions(Program& p);
// Replaces the file as a whole, written beside it and renamed over it.
void WriteExtensions(Program& p, const ExtensionTable& table);
// After record n was written with `record`: its line now holds `data`.
void StoreExtensionLine(Program& p, long n, const TransducerParams& record, const DriverExtension& data);
// After record n was deleted: its line goes (nothing is written when it has none).
void RemoveExtensionLine(Program& p, long n);
// What the import writes with the archive: the file's host path and its new text.
std::pair<std::filesystem::path, std::string> ExtensionFileImage(Program& p, const ExtensionTable& table);

}  // namespace tvx
