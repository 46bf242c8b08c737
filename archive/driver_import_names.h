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
    bool heldByAnother(const std::string& maker, const std::string& name) const;

    NameSet originals_;  // of the archive's records
    NameSet stored_;  // makers and names the archive and the import so far hold
    NameSet imported_;  // the originals of the drivers imported so far, their details below
    struct Earlier {
        std::uint64_t data;
        int line;
        std::uint32_t where;  // index in wheres_
    };
    std::vector<Earlier> earlier_;  // in the order of imported_'s insertions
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
