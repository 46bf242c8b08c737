#pragma once
// The makers and names an import gives its drivers: each driver is known by its maker as the
// archive holds it and its name as its source gives it (its original), and stored under a
// name of at most 16 characters that no other original holds, in the archive or earlier in
// the same import. An archive record is known by its own name and by the name its extension
// line keeps (key `name`).
#include <cstdint>
#include <string>
#include <vector>

#include "archive/driver_import_sources.h"
#include "archive/name_set.h"
#include "archive/woofer_archive.h"
#include "core/program.h"

namespace tvx {

class ImportNames {
public:
    // A live record of the archive before the import.
    void addArchiveRecord(const std::string& maker, const std::string& name, const std::string& fullName);

    struct Verdict {
        enum Kind { New, InArchive, EarlierInImport } kind = New;
        std::string name;  // New: the name to store
        int earlierLine = 0;  // EarlierInImport: where that driver was
        std::string earlierWhere;  // its file, when the import names files ("" otherwise)
        bool sameData = false;  // EarlierInImport: it gave the same values
    };
    // For a driver of maker `maker` (as stored) and the name `given` by its source, whose
    // values hash to `data`.
    Verdict judge(const std::string& maker, const std::string& given, std::uint64_t data) const;
    // The driver was imported under `stored`.
    void taken(const std::string& maker, const std::string& given, const std::string& stored, std::uint64_t data,
               int line, const std::string& where);

private:
    // Every maker and name the import knows, each text once, with what it is to the import: a
    // large import's names are mostly stored as their sources give them, so one text serves both.
    enum Role : std::uint8_t { ArchiveOriginal = 1, Stored = 2, ImportedOriginal = 4 };
    struct Known {
        std::uint64_t data = 0;  // ImportedOriginal: the hash of its values
        std::int32_t line = 0;  // ImportedOriginal: where its driver was
        std::uint32_t where : 28 = 0;  // ImportedOriginal: index in wheres_
        std::uint32_t roles : 4 = 0;
    };
    std::size_t indexOf(const std::string& key) const;  // NameSet::None when unknown
    std::size_t add(const std::string& key, Role role);  // known with that role too; its index
    bool holds(const std::string& key, Role role) const;
    bool heldByAnother(const std::string& maker, const std::string& name) const;

    NameSet texts_;
    std::vector<Known> known_;  // in the order of texts_'s insertions
    std::vector<std::string> wheres_;
};

// A text as code page 437 can hold it, as the archive will.
std::string InCodePage(const std::string& text);
// Each live record of the archive into `names`, with the name its source gave when its
// extension line keeps one.
void LearnArchive(Program& p, WooferArchive& archive, ImportNames& names);
// What tells two drivers' data apart: their numbers as given.
std::uint64_t DataHash(const SourceDriver& d);
// A .wdr driver without maker or name takes them from its file's name, as the Windows
// programs name it: "Dayton DCS205-4.wdr" is maker "Dayton", name "DCS205-4"; its note says so.
SourceDriver NamedAfterFile(SourceDriver d, const std::string& path);

// A name cut to `limit` characters keeping what tells it from its siblings where it can: an
// impedance at its end ("(8-ohm)", "8 Ohm", "8R") is kept short at the end ("8Ω").
std::string ShortName(const std::string& name, std::size_t limit);

}  // namespace tvx
