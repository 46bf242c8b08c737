#pragma once
// What a woofer record cannot hold, kept in one text file beside the archive,
// \HFX\Woofers\Woofers.EXT: the voice-coil inductance Le (with its losses), the mechanical resistance Rms, the
// number of voice coils, where the data came from and the name the source gave when the record
// holds it cut. Each line is keyed by its record number
// with the record's maker and name as a check, so it survives the deletion of other records
// and tells two records of one maker and name apart; a line whose record is deleted or holds
// another woofer counts for nothing and goes with the next write. The archive file itself
// keeps its format byte for byte.
//
// How the file grows: a line holds seven tab-separated fields first (record, maker, name, Le,
// Rms, voice coils, source), always; any further field is `key=value`, written only when the
// record has that value, so a line without one is read by every version. A reader takes the
// keys it knows and passes over the others. A new field is one row of ExtensionKeys (in
// driver_extensions.cpp) and one member here.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "archive/woofer_archive.h"
#include "core/program.h"
#include "platform/errors/numbered_error.h"

namespace tvx {

inline constexpr const char* ExtensionFile = "\\HFX\\Woofers\\Woofers.EXT";
// Far above the lines of any archive an import makes (some 70 bytes a record: 3.8 million).
inline constexpr std::size_t ExtensionFileLimit = 256u * 1024 * 1024;

// The most voice coils a driver file may give a woofer, and the counts it may give: a whole
// number from 0 (not known) to that.
inline constexpr int MaxVoiceCoils = 4;
inline bool IsVoiceCoilCount(float n) {
    return n >= 0 && n <= MaxVoiceCoils && n == static_cast<float>(static_cast<int>(n));
}

struct DriverExtension {
    float Le = 0;  // H; 0 = unknown
    float Rms = 0;  // kg/s; 0 = unknown
    int voiceCoils = 0;  // 0 = unknown
    std::string source;  // where the data came from; "" = not known
    std::string fullName;  // key `name`: the name as the source gave it; "" = the record's own
    // Keys `R2` and `L2`: the coil's eddy-current loss, R2 (Ohm) parallel L2 (H) in series with
    // Le (then the series part of the LR-2 model); 0 = unknown, the coil a plain Le.
    float R2 = 0, L2 = 0;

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

// The file could not be read: raised as error 53 (or 70 when unreadable) with what is wrong
// with it, so that a job names the extension file, not the archive.
struct ExtensionFileError : NumberedError {
    ExtensionFileError(int number, std::string why) : NumberedError(number), why(std::move(why)) {}
    std::string why;  // "is a FIFO", "is larger than 256 MB", "cannot be read"
};
// "the woofer archive's extension file PATH is a FIFO"
std::string ExtensionFileProblem(Program& p, const ExtensionFileError& e);

// The file of the drive; a missing file is an empty table. One that is no regular file or is
// larger than ExtensionFileLimit: error 53.
ExtensionTable ReadExtensions(Program& p);
// After record n was written with `record`: its line now holds `data`. Under the archive's
// lock, as every write of the archive (error 70 when another copy keeps it).
void StoreExtensionLine(Program& p, WooferArchive& archive, long n, const TransducerParams& record,
                        const DriverExtension& data);
// After record n was deleted: its line goes (nothing is written when it has none).
void RemoveExtensionLine(Program& p, WooferArchive& archive, long n);
// The file's lines found by record number, the file held as its text with a small index, so
// that a large archive costs little more than the file's size.
class ExtensionIndex {
public:
    explicit ExtensionIndex(Program& p);
    // As ExtensionFor: the data of record n when its line belongs to that woofer.
    const DriverExtension* find(long n, const TransducerParams& record);

private:
    std::string text_;
    std::vector<std::pair<long, std::size_t>> lines_;  // record number, where its line starts
    ExtensionTable found_;  // the line asked for last
};

// Each line of the file that reads, in the file's order, without a table of them.
void EachExtensionLine(Program& p, const std::function<void(long, const ExtensionLine&)>& visit);
// The data of record n, all unknown when it has no line of its own.
DriverExtension ExtensionOf(Program& p, long n, const TransducerParams& record);

// For a replacement of the file written line by line (the import's): its header and the lines
// of the records 1 .. `records` as the file holds them now, then each new line.
std::string KeptExtensionLines(Program& p, long records);
std::string ExtensionLineText(long n, const ExtensionLine& line);

}  // namespace tvx
