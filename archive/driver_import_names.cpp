// Names for the drivers of an import: a short name that keeps what tells siblings apart, then
// a "~N" that no other driver holds.
#include "archive/driver_import_names.h"

#include <bit>
#include <filesystem>
#include <regex>

#include "archive/archive.h"
#include "archive/driver_extensions.h"
#include "archive/woofer_record.h"
#include "platform/screen/cp437.h"
#include "platform/screen/text.h"

namespace tvx {

namespace {

// Maker and name as the browser compares them.
std::string Key(const std::string& maker, const std::string& name) {
    return UpperCase(Trim(maker)) + '\n' + UpperCase(Trim(name));
}

}  // namespace

std::string ShortName(const std::string& name, std::size_t limit) {
    if (TextLength(name) <= limit) return name;
    // "17 W LQ Esotec (8-ohm)", "W300 8 Ohms", "W300-8R": the text before, then the impedance.
    static const std::regex impedance(R"(^(.*?)(?:\s|[-_/,(])+(\d+(?:[.,]\d+)?)\s*-?\s*(?:ohms?|Ω|R)\)?$)",
                                      std::regex::icase);
    // The matcher recurses once a character: a name far longer than any driver's is only cut.
    constexpr std::size_t LongestMatched = 256;
    std::smatch m;
    if (name.size() <= LongestMatched && std::regex_match(name, m, impedance) && !TrimRight(m[1].str()).empty()) {
        // Apart by a blank where it fits, else close up, the text before cut where it must.
        const std::string base = TrimRight(m[1].str()), value = m[2].str() + "Ω";
        const std::size_t length = TextLength(value);
        if (TextLength(base) + 1 + length <= limit) return base + " " + value;
        if (length + 2 < limit) {
            const std::string closed = TrimRight(Left(base, limit - length));
            if (!closed.empty() && (closed.back() < '0' || closed.back() > '9')) return closed + value;
            return TrimRight(Left(base, limit - length - 1)) + " " + value;  // digits kept apart
        }
    }
    return TrimRight(Left(name, limit));
}

std::size_t ImportNames::indexOf(const std::string& key) const {
    return texts_.indexOf(key);
}

std::size_t ImportNames::add(const std::string& key, Role role) {
    std::size_t i = texts_.indexOf(key);
    if (i == NameSet::None) {
        texts_.insert(key);
        known_.emplace_back();
        i = known_.size() - 1;
    }
    known_[i].roles |= role;
    return i;
}

bool ImportNames::holds(const std::string& key, Role role) const {
    const std::size_t i = indexOf(key);
    return i != NameSet::None && (known_[i].roles & role);
}

void ImportNames::addArchiveRecord(const std::string& maker, const std::string& name,
                                   const std::string& fullName) {
    // Known by its name as stored too: a file of the archive's own names (its export) finds it.
    add(Key(maker, name), Stored);
    add(Key(maker, name), ArchiveOriginal);
    if (!fullName.empty()) add(Key(maker, fullName), ArchiveOriginal);
}

bool ImportNames::heldByAnother(const std::string& maker, const std::string& name) const {
    return holds(Key(maker, name), Stored);
}

ImportNames::Verdict ImportNames::judge(const std::string& maker, const std::string& given,
                                        std::uint64_t data) const {
    Verdict v;
    const std::string original = Key(maker, given);
    if (holds(original, ArchiveOriginal)) {
        v.kind = Verdict::InArchive;
        return v;
    }
    if (const std::size_t i = indexOf(original); i != NameSet::None && (known_[i].roles & ImportedOriginal)) {
        v.kind = Verdict::EarlierInImport;
        v.earlierLine = known_[i].line;
        v.earlierWhere = wheres_[known_[i].where];
        v.sameData = known_[i].data == data;
        return v;
    }
    constexpr std::size_t Limit = 16;
    const std::string candidate = ShortName(given, Limit);
    v.name = candidate;
    for (int n = 2; heldByAnother(maker, v.name); ++n) {
        const std::string suffix = "~" + std::to_string(n);
        v.name = TrimRight(Left(candidate, Limit - suffix.size())) + suffix;
    }
    return v;
}

void ImportNames::taken(const std::string& maker, const std::string& given, const std::string& stored,
                        std::uint64_t data, int line, const std::string& where) {
    add(Key(maker, stored), Stored);
    const std::string original = Key(maker, given);
    if (holds(original, ImportedOriginal)) return;
    if (wheres_.empty() || wheres_.back() != where) wheres_.push_back(where);
    Known& known = known_[add(original, ImportedOriginal)];
    known.data = data;
    known.line = line;
    known.where = static_cast<std::uint32_t>(wheres_.size() - 1);
}

// A text as code page 437 can hold it, as the archive will.
std::string InCodePage(const std::string& text) {
    return FromCp437(ToCp437(text));
}

// Each live record of the archive with the name its source gave, when its line keeps one.
void LearnArchive(Program& p, WooferArchive& archive, ImportNames& names) {
    ExtensionTable fullNames;  // only the lines that keep one
    EachExtensionLine(p, [&](long n, const ExtensionLine& line) {
        if (!line.data.fullName.empty()) fullNames[n] = line;
    });
    for (long n = 1; n <= archive.recordCount(); ++n) {
        const std::string image = archive.readImage(n);
        if (IsDeletedRecord(image)) continue;
        const TransducerParams w = DecodeWooferRecord(image);
        const DriverExtension* e = ExtensionFor(fullNames, n, w);
        names.addArchiveRecord(Trim(w.Maker), Trim(w.Name), e ? InCodePage(e->fullName) : "");
    }
}

// What tells two drivers' data apart: their numbers as given.
std::uint64_t DataHash(const SourceDriver& d) {
    const DataSheet& s = d.sheet;
    const float values[] = {s.Fs, s.Qm,   s.Qe,   s.Qt, s.Mms, s.Cms, s.Sd,           s.De,           s.Vas,
                            s.Znom, s.Xmax, s.Re, s.Zmax, s.BxL, s.Pe, d.extension.Le, d.extension.Rms,
                            static_cast<float>(d.extension.voiceCoils)};
    std::uint64_t hash = 14695981039346656037u;  // FNV-1a
    for (const float v : values) {
        const auto bits = std::bit_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) hash = (hash ^ ((bits >> (8 * i)) & 0xFF)) * 1099511628211u;
    }
    return hash;
}

// A .wdr driver without maker or name takes them from its file's name, as the Windows
// programs name it: "Dayton DCS205-4.wdr" is maker "Dayton", name "DCS205-4".
SourceDriver NamedAfterFile(SourceDriver d, const std::string& path) {
    DataSheet& s = d.sheet;
    if (!s.Maker.empty() && !s.Name.empty()) return d;
    const std::string stem = CleanText(std::filesystem::path(path).stem().string());
    const std::size_t blank = stem.find(' ');
    const std::string first = blank == std::string::npos ? "" : stem.substr(0, blank);
    const std::string rest = blank == std::string::npos ? stem : Trim(stem.substr(blank + 1));
    std::string taken;
    if (s.Maker.empty() && !first.empty()) {
        s.Maker = first;
        taken = "maker";
    }
    if (s.Name.empty()) {
        s.Name = SameSpelling(first, s.Maker) ? rest : stem;
        taken += taken.empty() ? "name" : " and name";
    }
    if (!taken.empty())
        d.note = taken + " taken from the file name \"" + CleanText(std::filesystem::path(path).filename().string()) +
                 "\" (the file gives none)" + (blank != std::string::npos && taken != "name" ? ", split at the first blank" : "");
    return d;
}

}  // namespace tvx
