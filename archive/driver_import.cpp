// The import of a driver file or a folder of them: read them whole, complete each driver as
// manual entry would, and append the new records to the archive in one replacement of the
// file, their extension lines to the extension file in one replacement of it.
#include "archive/driver_import.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

#include "archive/archive.h"
#include "archive/driver_extensions.h"
#include "archive/driver_import_names.h"
#include "archive/driver_import_sources.h"
#include "archive/driver_value_ranges.h"
#include "archive/name_set.h"
#include "archive/woofer_archive.h"
#include "platform/errors/error_text.h"
#include "platform/errors/shown_text.h"
#include "platform/errors/numbered_error.h"
#include "platform/files/file_writer.h"
#include "platform/files/files.h"
#include "platform/screen/cp437.h"
#include "platform/screen/text.h"
#include "transducer/entry_rules.h"
#include "transducer/transducer.h"

namespace tvx {

namespace {

bool IsWdrName(const std::string& name) {
    return name.size() > 4 && SameSpelling(name.substr(name.size() - 4), ".wdr");
}

// Why a driver file could not be read, in the words of the command line.
std::string UnreadableReason(const HostFileRead& read, bool wdr) {
    switch (read.outcome) {
    case HostFileRead::Missing: return "no such file; check the path";
    case HostFileRead::NotAFile:
        return std::string("it ") + read.kind + "; give an XML, CSV or .wdr driver file";
    case HostFileRead::TooLarge:
        if (wdr)
            return "it is larger than " + std::to_string(WdrFileLimit >> 10) +
                   " KiB, far larger than a driver file";
        return "it is larger than " + std::to_string(MaxImportBytes >> 20) +
               " MB, the most an import reads; split it into smaller files";
    default: return "permission denied or a read error; check the file's mode";
    }
}

bool LooksLikeXml(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '<';
}

// A file's replacement written aside in blocks, so that it is never held whole in memory.
class BlockWriter {
public:
    explicit BlockWriter(FileAside& aside) : aside_(aside) {}
    void add(std::string_view bytes) {
        pending_ += bytes;
        if (pending_.size() < BlockBytes) return;
        aside_.write(pending_);
        pending_.clear();
    }
    void finish() {
        aside_.write(pending_);
        aside_.finish();
    }

private:
    static constexpr std::size_t BlockBytes = 64 * 1024;
    FileAside& aside_;
    std::string pending_;
};

// Where the import stands with the drive's files, for the words of a failure: the file at hand
// and how many of the two replacements are in place.
struct ImportState {
    std::filesystem::path failing;
    std::size_t placed = 0;  // 1: the archive is replaced, 2: its extension file too
    long added = 0;  // new records
};

// The replacements of the archive (its records, then the new ones) and of its extension file
// (the lines of its records, then those of the new ones), written as one set of files. Made at
// the first new record; placed by finish() when both are complete, every target checked before
// the first rename and the archive renamed first (a crash between the two renames leaves new
// records without lines, whose Le is unknown); dropped otherwise, so a failed import leaves
// both as they were.
class Replacement {
public:
    Replacement(Program& p, WooferArchive& archive, ImportState& state)
        : p_(p), archive_(archive), state_(state) {}

    // `line`: the record's line of the extension file, none when the file gives nothing for it.
    void add(const std::string& image, const ExtensionLine* line) {
        if (!records_) {
            // Resolved once: a resolution reads the drive's folders, far too slow for each record.
            archivePath_ = p_.con.files.resolve(WooferArchivePath), extensionsPath_ = p_.con.files.resolve(ExtensionFile);
            state_.failing = archivePath_;
            records_.emplace(set_.add(archivePath_));
            for (long n = 1; n <= archive_.recordCount(); ++n) records_->add(archive_.readImage(n));
            state_.failing = extensionsPath_;
            lines_.emplace(set_.add(extensionsPath_));
            lines_->add(KeptExtensionLines(p_, archive_.recordCount()));
            last_ = archive_.recordCount();
        }
        state_.failing = archivePath_;
        records_->add(image);
        ++last_;
        ++state_.added;
        state_.failing = extensionsPath_;
        if (line) lines_->add(ExtensionLineText(last_, *line));
    }
    void finish() {
        if (!records_) return;
        state_.failing = archivePath_;
        records_->finish();
        state_.failing = extensionsPath_;
        lines_->finish();
        std::size_t at = 0;
        try {
            set_.place(at, state_.placed);
        } catch (...) {
            state_.failing = at == 0 ? archivePath_ : extensionsPath_;
            throw;
        }
    }

private:
    Program& p_;
    WooferArchive& archive_;
    ImportState& state_;
    FileSet set_;
    std::optional<BlockWriter> records_, lines_;
    std::filesystem::path archivePath_, extensionsPath_;
    long last_ = 0;
};

// A maker or name as the archive will hold it: in code page 437 and cut to 16 characters.
std::string StoredText(const std::string& text) {
    return TrimRight(Left(InCodePage(text), rules::MaxTextLength));
}

struct Tally {
    int read = 0, imported = 0, skipped = 0, present = 0;
};

class Import {
public:
    Import(Program& p, std::ostream& out) : p_(p), out_(out) {}

    // The file the next drivers come from; `named`: their lines name it (drivers of a folder).
    void from(const std::string& file, bool named) {
        const std::string source = CleanText(std::filesystem::path(file).filename().string());
        notes_ = Left("importato " + p_.con.date() + " da " + source, rules::MaxNotesLength);
        source_ = "imported " + p_.con.date() + " from " + source;
        where_ = named ? Escaped(source) + ", " : "";
    }

    // A driver the program measured: its record verified, its note and source given, no line.
    void measured(const std::string& notes, const std::string& source) {
        notes_ = Left(notes, rules::MaxNotesLength), source_ = source, verified_ = "SI";
    }
    std::string at(int line) const { return line > 0 ? " (" + where_ + "line " + std::to_string(line) + ")" : ""; }

    // `store` receives the record of each driver taken and its line of the extension file.
    template <typename Store>
    void take(const SourceDriver& driver, Store&& store) {
        ++tally.read;
        DataSheet sheet = driver.sheet;
        sheet.Maker = StoredText(driver.sheet.Maker);
        const std::string given = InCodePage(CleanText(driver.sheet.Name));
        const std::uint64_t data = DataHash(driver);
        const ImportNames::Verdict verdict = names.judge(sheet.Maker, given, data);
        sheet.Name = verdict.kind == ImportNames::Verdict::New ? StoredText(verdict.name) : StoredText(given);
        const std::string maker = Escaped(sheet.Maker.empty() ? "(no maker)" : sheet.Maker);
        const std::string label = maker + " " + Escaped(sheet.Name.empty() ? "(no name)" : sheet.Name) + at(driver.line);
        if (verdict.kind != ImportNames::Verdict::New) {
            ++tally.present;
            // Named as given: the record it matches may hold the name cut.
            out_ << "skipped  " << maker << " " << Escaped(given.empty() ? "(no name)" : given) << at(driver.line)
                 << ": ";
            if (verdict.kind == ImportNames::Verdict::InArchive)
                out_ << "already in the archive\n";
            else
                out_ << "an earlier driver of this import (" << verdict.earlierWhere << "line "
                     << verdict.earlierLine << ") has the same maker and name"
                     << (verdict.sameData ? ", with the same data\n" : "; their data differ, the earlier one is kept\n");
            return;
        }
        std::string broken = driver.problem, note;
        if (broken.empty()) broken = ValueBeyondRange(sheet, driver.extension);
        TransducerParams w;
        if (broken.empty()) broken = complete(sheet, w, note);
        if (!broken.empty()) {
            ++tally.skipped;
            out_ << "skipped  " << label << ": " << broken << "\n";
            return;
        }
        for (const std::string& n : {driver.note, note})
            if (!n.empty()) out_ << "note: " << label << ": " << n << "\n";
        listShortening(driver.sheet, sheet, driver.line);
        listInconsistentQt(sheet, label);
        if (driver.extension.voiceCoils > 1)
            out_ << "note: " << label << ": " << driver.extension.voiceCoils
                 << " voice coils; its data are taken as the file gives them, for the coils wired as they "
                    "were measured\n";
        w.Verified = verified_;
        w.Notes = notes_;
        const std::string image = EncodeWooferRecord(w);
        DriverExtension extension = driver.extension;
        const TransducerParams stored = DecodeWooferRecord(image);
        if (const std::string original = CleanText(driver.sheet.Name); Trim(stored.Name) != original)
            extension.fullName = original;
        // A line only for what the record cannot hold; where it comes from, then, is said too.
        const bool fileGives = extension.Le > 0 || extension.Rms > 0 || extension.voiceCoils > 0 ||
                               !extension.source.empty() || !extension.fullName.empty();
        if (extension.source.empty()) extension.source = source_;
        const ExtensionLine line = LineFor(stored, extension);
        store(image, fileGives ? &line : nullptr);
        names.taken(sheet.Maker, given, sheet.Name, data, driver.line, where_);
        ++tally.imported;
    }

    Tally tally;
    ImportNames names;

private:
    // The woofer manual entry would make of the sheet, or the rule it breaks. A woofer whose
    // summary could not be computed is refused too: it would fail on the first screen.
    std::string complete(const DataSheet& sheet, TransducerParams& w, std::string& note) {
        try {
            SheetWoofer made = WooferFromDataSheet(p_.state, sheet);
            if (!made.brokenRule.empty()) return made.brokenRule;
            note = made.note;
            struct Restore {
                Program& p;
                TransducerParams woofer = p.woofer;
                DerivedParams derived = p.derived;
                ~Restore() { p.woofer = woofer, p.derived = derived; }
            } restore{p_};
            p_.woofer = made.woofer;
            ComputeDerived(p_);
            w = made.woofer;
            return "";
        } catch (const NumberedError& e) {
            return "values beyond the program's arithmetic (error " + std::to_string(e.number) + ")";
        }
    }

    // A given Qt that the given Qm and Qe contradict is kept in the record, as entry keeps a
    // typed one, and named with the Qt the designs use, which the program computes from Qm and Qe.
    void listInconsistentQt(const DataSheet& sheet, const std::string& label) {
        if (sheet.Qm <= 0 || sheet.Qe <= 0 || sheet.Qt <= 0) return;
        const double fromQs = double(sheet.Qm) * sheet.Qe / (double(sheet.Qm) + sheet.Qe);
        if (std::abs(sheet.Qt - fromQs) <= 0.05 * fromQs) return;
        std::ostringstream line;
        line << std::setprecision(3) << "Qt of " << label << ": " << sheet.Qt
             << " given, Qm Qe / (Qm + Qe) = " << fromQs
             << " (more than 5 % apart); the record keeps the given Qt, the designs use " << DesignQt(sheet.Qm, sheet.Qe)
             << " (the program computes Qt from Qm and Qe)\n";
        out_ << line.str();
    }

    // The maker and the name the archive holds when they differ from those of the file.
    void listShortening(const DataSheet& given, const DataSheet& stored, int line) {
        const std::pair<const char*, std::string DataSheet::*> texts[] = {{"maker", &DataSheet::Maker},
                                                                          {"name", &DataSheet::Name}};
        for (const auto& [what, text] : texts) {
            if (given.*text == stored.*text) continue;
            const bool cut = TextLength(given.*text) > rules::MaxTextLength;
            out_ << what << " " << QuotedStart(given.*text) << (cut ? " shortened to " : " stored as ")
                 << QuotedStart(stored.*text) << " (" << where_ << "line " << line << ")\n";
        }
    }

    Program& p_;
    std::ostream& out_;
    std::string notes_, source_, where_;
    std::string verified_ = "NO";
};

// What the import reads: a table or database, read twice (checked whole, then taken one
// driver at a time), or the drivers of a folder's .wdr files, each read once and held.
struct Sources {
    std::string path;  // the file or folder given
    std::string text;  // the table or database
    bool xml = false;
    std::vector<std::pair<std::string, SourceDriver>> wdr;  // each file's path and driver
    bool skipped = false;  // a file of the folder was named and passed over
    bool folder = false;
};

// One file read and checked whole, or the reason it cannot be used (a DriverFileError), with
// the line of the command line that names it.
void ReadOne(const std::string& path, Sources& s, std::ostream& out) {
    const bool wdr = IsWdrName(std::filesystem::path(path).filename().string());
    std::string text;
    if (const HostFileRead read = ReadHostFile(path, wdr ? WdrFileLimit : MaxImportBytes, text);
        read.outcome != HostFileRead::Read)
        throw DriverFileError("cannot read the driver file: " + UnreadableReason(read, wdr));
    if (wdr) {
        ReadWdrDriver(text, {[&](const SourceDriver& d) { s.wdr.emplace_back(path, NamedAfterFile(d, path)); },
                             nullptr});
        return;
    }
    s.xml = LooksLikeXml(text);
    const DriverSink check{[](const SourceDriver&) {},
                           [&](const std::string& note) { out << "note: " << note << "\n"; }};
    if (s.xml)
        ReadDriverDatabase(text, check);
    else
        ReadDriverTable(text, check);
    s.text = std::move(text);
}

// The drivers of `file`, or of each .wdr file of the folder in name order (a bad one is named
// on `err` and passed over). False after the message when nothing can be imported.
bool ReadSources(const std::string& file, Sources& s, std::ostream& out, std::ostream& err) {
    s.path = file;
    s.folder = IsHostFolder(file);
    if (!s.folder) {
        try {
            ReadOne(file, s, out);
            return true;
        } catch (const DriverFileError& e) {
            const std::string what = e.what();
            err << "torvalex: " << file << ": " << what
                << (what.starts_with("cannot read")
                        ? ""
                        : "; nothing imported, correct the file and import it again")
                << "\n";
            return false;
        }
    }
    std::vector<std::string> names;
    try {
        names = HostFolderNames(file);
    } catch (const NumberedError& e) {
        err << "torvalex: " << file << ": cannot read the folder: " << ErrorInEnglish(e.number) << "\n";
        return false;
    }
    std::erase_if(names, [](const std::string& name) { return !IsWdrName(name); });
    if (names.empty()) {
        err << "torvalex: " << file
            << ": the folder holds no .wdr driver files; give a folder of .wdr files or an XML, CSV or .wdr "
               "driver file\n";
        return false;
    }
    for (const std::string& name : names) {
        const std::string path = (std::filesystem::path(file) / name).string();
        try {
            ReadOne(path, s, out);
        } catch (const DriverFileError& e) {
            err << "torvalex: " << path << ": " << e.what() << "; file skipped, the others imported\n";
            s.skipped = true;
        }
    }
    return true;
}

// Every driver of the sources in order, the import told the file each comes from.
void TakeAll(const Sources& s, Import& import, const std::function<void(const SourceDriver&)>& take) {
    if (!s.folder && s.wdr.empty()) {
        import.from(s.path, false);
        const DriverSink sink{take, [](const std::string&) {}};
        if (s.xml)
            ReadDriverDatabase(s.text, sink);
        else
            ReadDriverTable(s.text, sink);
        return;
    }
    for (const auto& [path, driver] : s.wdr) {
        import.from(path, s.folder && (s.wdr.size() > 1 || s.skipped));
        take(driver);
    }
}
}  // namespace

namespace {

using TakeOne = std::function<void(const SourceDriver&)>;

// Hands `each` the way to take a driver, the archive held until its one replacement. A dry run
// only reads: the drivers already present are found in the archive when there is one, which is
// neither locked nor opened for writing. False after a message when another copy of the
// program keeps the archive; `nothing` says what was then not done.
bool TakeIntoArchive(Program& p, Import& import, bool dryRun, const std::function<void(const TakeOne&)>& each,
                     const char* nothing, ImportState& state, std::ostream& err) {
    if (dryRun) {
        if (p.con.files.exists(WooferArchivePath)) {
            WooferArchive opened(p);
            state.failing = p.con.files.resolve(ExtensionFile);
            LearnArchive(p, opened, import.names);
            state.failing = p.con.files.resolve(WooferArchivePath);
        }
        each([&](const SourceDriver& d) { import.take(d, [](auto&&...) {}); });
        return true;
    }
    SeedExampleArchive(p);  // a new drive gets what a first start would give it
    WooferArchive opened(p);
    // From the reading to the replacing, another copy's writes wait; they then go into
    // the file the import leaves, so no record of theirs is lost to the import.
    const FileLock held = opened.holdOffOtherCopies();
    if (!held.held()) {
        err << "torvalex: the woofer archive " << p.con.files.resolve(WooferArchivePath).string()
            << " is in use by another copy of the program (waited " << LockWaitSeconds() << " s); " << nothing
            << ", try again when it has finished\n";
        return false;
    }
    opened.recount();
    state.failing = p.con.files.resolve(ExtensionFile);
    LearnArchive(p, opened, import.names);
    state.failing = p.con.files.resolve(WooferArchivePath);
    Replacement replacement(p, opened, state);
    each([&](const SourceDriver& d) {
        import.take(d, [&](const std::string& image, const ExtensionLine* line) { replacement.add(image, line); });
    });
    replacement.finish();
    return true;
}

// What holds after a failure: nothing taken, or, when only the archive's rename went through,
// the records in without their lines.
void ArchiveFailure(Program& p, const NumberedError& e, const char* nothing, const ImportState& state,
                    std::ostream& err) {
    const std::filesystem::path archive = p.con.files.resolve(WooferArchivePath),
                                extensions = p.con.files.resolve(ExtensionFile);
    if (state.placed == 1) {
        err << "torvalex: " << state.added << (state.added == 1 ? " new record is" : " new records are")
            << " in the woofer archive " << archive.string() << ", but its extension file " << extensions.string()
            << " could not be replaced (" << ErrorInEnglish(e.number)
            << "): what it would have given them (Le, Rms, voice coils, source) is unknown, the other records' "
               "lines are as they were\n";
        return;
    }
    err << "torvalex: " << (state.failing == extensions ? "the woofer archive's extension file " : "the woofer archive ")
        << (state.failing.empty() ? archive : state.failing).string() << ": " << nothing
        << ", the archive and its extension file are as they were: " << ErrorInEnglish(e.number) << "\n";
}

}  // namespace

int ImportDrivers(Program& p, const std::string& file, bool dryRun, std::ostream& out, std::ostream& err) {
    Sources sources;
    if (!ReadSources(file, sources, out, err)) return 1;
    ImportState state;
    try {
        Import import(p, out);
        const auto all = [&](const TakeOne& take) { TakeAll(sources, import, take); };
        if (!TakeIntoArchive(p, import, dryRun, all, "nothing imported", state, err)) return 1;
        const Tally& t = import.tally;
        out << (dryRun ? "dry run, nothing written: " : "") << "read " << t.read << ", imported "
            << t.imported << ", skipped " << t.skipped << ", already present " << t.present << "\n";
        return sources.skipped ? 1 : 0;
    } catch (const ExtensionFileError& e) {
        err << "torvalex: " << ExtensionFileProblem(p, e)
            << "; nothing imported, the archive and its extension file are as they were\n";
        return 1;
    } catch (const NumberedError& e) {
        ArchiveFailure(p, e, "nothing imported", state, err);
        return 1;
    }
}

int StoreMeasuredDriver(Program& p, const SourceDriver& driver, const std::string& notes, std::ostream& out,
                        std::ostream& err) {
    ImportState state;
    try {
        Import import(p, out);
        import.measured(notes, driver.extension.source);
        const auto one = [&](const TakeOne& take) { take(driver); };
        if (!TakeIntoArchive(p, import, false, one, "nothing stored", state, err)) return 1;
        if (import.tally.imported == 1) return 0;
        err << "torvalex: " << driver.sheet.Maker << " " << driver.sheet.Name
            << ": not stored (see the line above); correct the values or the name and fit again\n";
    } catch (const ExtensionFileError& e) {
        err << "torvalex: " << ExtensionFileProblem(p, e)
            << "; nothing stored, the archive and its extension file are as they were\n";
    } catch (const NumberedError& e) {
        ArchiveFailure(p, e, "nothing stored", state, err);
    }
    return 1;
}

}  // namespace tvx
