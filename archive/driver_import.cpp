// The import of a driver file or a folder of them: read them whole, complete each driver as
// manual entry would, and append the new records to the archive in one replacement of the
// file, their extension lines to the extension file in one replacement of it.
#include "archive/driver_import.h"

#include <algorithm>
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
#include "archive/driver_import_sources.h"
#include "archive/name_set.h"
#include "archive/woofer_archive.h"
#include "platform/cp437.h"
#include "platform/error_text.h"
#include "platform/file_writer.h"
#include "platform/files.h"
#include "platform/numbered_error.h"
#include "platform/text.h"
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

// Maker and name of a record, compared as the browser shows them.
std::string IdentityKey(const std::string& maker, const std::string& name) {
    return UpperCase(Trim(maker)) + '\n' + UpperCase(Trim(name));
}

// The makers and names the archive holds.
NameSet IdentitiesOf(WooferArchive& archive) {
    NameSet identities;
    for (long n = 1; n <= archive.recordCount(); ++n) {
        const std::string image = archive.readImage(n);
        if (IsDeletedRecord(image)) continue;
        const TransducerParams w = DecodeWooferRecord(image);
        identities.insert(IdentityKey(w.Maker, w.Name));
    }
    return identities;
}

// A file's replacement written aside in blocks, so that it is never held whole in memory.
class BlockWriter {
public:
    explicit BlockWriter(const std::filesystem::path& target) : aside_(target) {}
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
    void place() { aside_.place(); }

private:
    static constexpr std::size_t BlockBytes = 64 * 1024;
    FileAside aside_;
    std::string pending_;
};

// The replacements of the archive (its records, then the new ones) and of its extension file
// (the lines of its records, then those of the new ones). Made at the first new record; placed
// by finish() when both are complete, the archive first (a crash between the two renames
// leaves new records without lines, whose Le is unknown); dropped otherwise, so a failed
// import leaves both as they were.
class Replacement {
public:
    Replacement(Program& p, WooferArchive& archive) : p_(p), archive_(archive) {}

    void add(const std::string& image, const ExtensionLine& line) {
        if (!records_) {
            records_.emplace(p_.con.files.resolve(WooferArchivePath));
            for (long n = 1; n <= archive_.recordCount(); ++n) records_->add(archive_.readImage(n));
            lines_.emplace(p_.con.files.resolve(ExtensionFile));
            lines_->add(KeptExtensionLines(p_, archive_.recordCount()));
            last_ = archive_.recordCount();
        }
        records_->add(image);
        lines_->add(ExtensionLineText(++last_, line));
    }
    void finish() {
        if (!records_) return;
        records_->finish();
        lines_->finish();
        records_->place();
        lines_->place();
    }

private:
    Program& p_;
    WooferArchive& archive_;
    std::optional<BlockWriter> records_, lines_;
    long last_ = 0;
};

// A maker or name as the archive will hold it: in code page 437 and cut to 16 characters.
std::string StoredText(const std::string& text) {
    return TrimRight(Left(FromCp437(ToCp437(text)), rules::MaxTextLength));
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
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
        where_ = named ? source + ", " : "";
    }

    // `store` receives the record of each driver taken and its line of the extension file.
    template <typename Store>
    void take(const SourceDriver& driver, NameSet& identities, Store&& store) {
        ++tally.read;
        DataSheet sheet = driver.sheet;
        sheet.Maker = StoredText(driver.sheet.Maker);
        sheet.Name = distinctName(driver.sheet, StoredText(driver.sheet.Name), sheet.Maker);
        const std::string label = (sheet.Maker.empty() ? "(no maker)" : sheet.Maker) + " " +
                                  (sheet.Name.empty() ? "(no name)" : sheet.Name) + " (" + where_ + "line " +
                                  std::to_string(driver.line) + ")";
        const std::string identity = IdentityKey(sheet.Maker, sheet.Name);
        if (identities.contains(identity)) {
            ++tally.present;
            listShortening(driver.sheet, sheet, driver.line);
            out_ << "skipped  " << label << ": already in the archive\n";
            return;
        }
        std::string broken = driver.problem;
        TransducerParams w;
        if (broken.empty()) broken = complete(sheet, w);
        if (!broken.empty()) {
            ++tally.skipped;
            out_ << "skipped  " << label << ": " << broken << "\n";
            return;
        }
        listShortening(driver.sheet, sheet, driver.line);
        listInconsistentQt(sheet, label);
        if (driver.extension.voiceCoils > 1)
            out_ << "note: " << label << ": " << driver.extension.voiceCoils
                 << " voice coils; its data are taken as the file gives them, for the coils wired as they "
                    "were measured\n";
        w.Verified = "NO";
        w.Notes = notes_;
        const std::string image = EncodeWooferRecord(w);
        DriverExtension extension = driver.extension;
        if (extension.source.empty()) extension.source = source_;
        store(image, LineFor(DecodeWooferRecord(image), extension));
        identities.insert(identity);
        ++tally.imported;
    }

    Tally tally;

private:
    // The woofer manual entry would make of the sheet, or the rule it breaks. A woofer whose
    // summary could not be computed is refused too: it would fail on the first screen.
    std::string complete(const DataSheet& sheet, TransducerParams& w) {
        try {
            SheetWoofer made = WooferFromDataSheet(p_.state, sheet);
            if (!made.brokenRule.empty()) return made.brokenRule;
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

    // Drivers of one file whose makers and names are equal only once cut to 16 characters stay
    // apart: in file order the second takes a name ending in "~2", the third "~3" ..., so that
    // importing the file again finds each of them under the same name. The same maker and name
    // twice is one driver.
    std::string distinctName(const DataSheet& given, const std::string& name, const std::string& maker) {
        const std::string cut = IdentityKey(maker, name);
        const std::string original = IdentityKey(given.Maker, given.Name);
        auto known = cutIdentities_.find(cut);
        if (known == cutIdentities_.end() && original == cut) {
            uncut_.insert(cut);
            return name;
        }
        if (known == cutIdentities_.end()) {
            known = cutIdentities_.emplace(cut, std::vector<std::string>()).first;
            if (uncut_.contains(cut)) known->second.push_back(cut);  // the uncut one came first
        }
        std::vector<std::string>& originals = known->second;
        auto at = std::find(originals.begin(), originals.end(), original);
        if (at == originals.end()) at = originals.insert(originals.end(), original);
        const std::size_t index = static_cast<std::size_t>(at - originals.begin());
        if (index == 0) return name;
        const std::string suffix = "~" + std::to_string(index + 1);
        return TrimRight(Left(name, rules::MaxTextLength - suffix.size())) + suffix;
    }

    // A given Qt that the given Qm and Qe contradict is kept, as entry keeps a typed one, and
    // named: the designs of the woofer follow it.
    void listInconsistentQt(const DataSheet& sheet, const std::string& label) {
        if (sheet.Qm <= 0 || sheet.Qe <= 0 || sheet.Qt <= 0) return;
        const double fromQs = double(sheet.Qm) * sheet.Qe / (double(sheet.Qm) + sheet.Qe);
        if (std::abs(sheet.Qt - fromQs) <= 0.05 * fromQs) return;
        std::ostringstream line;
        line << std::setprecision(3) << "Qt of " << label << ": " << sheet.Qt
             << " given, Qm Qe / (Qm + Qe) = " << fromQs << " (more than 5 % apart); the given Qt is kept\n";
        out_ << line.str();
    }

    // The maker and the name the archive holds when they differ from those of the file.
    void listShortening(const DataSheet& given, const DataSheet& stored, int line) {
        const std::pair<const char*, std::string DataSheet::*> texts[] = {{"maker", &DataSheet::Maker},
                                                                          {"name", &DataSheet::Name}};
        for (const auto& [what, text] : texts) {
            if (given.*text == stored.*text) continue;
            const bool cut = TextLength(given.*text) > rules::MaxTextLength;
            out_ << what << " " << Quoted(given.*text) << (cut ? " shortened to " : " stored as ")
                 << Quoted(stored.*text) << " (line " << line << ")\n";
        }
    }

    Program& p_;
    std::ostream& out_;
    std::string notes_, source_, where_;
    // For each maker and name as cut that more than one of the file may give, those makers and
    // names in order; a maker and name that no cut gave so far is only noted in uncut_, so that
    // a file of a million drivers without cuts costs some 30 bytes a driver.
    std::map<std::string, std::vector<std::string>> cutIdentities_;
    NameSet uncut_;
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
        ReadWdrDriver(text, {[&](const SourceDriver& d) { s.wdr.emplace_back(path, d); }, nullptr});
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

int ImportDrivers(Program& p, const std::string& file, bool dryRun, std::ostream& out, std::ostream& err) {
    Sources sources;
    if (!ReadSources(file, sources, out, err)) return 1;

    try {
        Import import(p, out);
        if (dryRun) {
            // Only read: the drivers already present are found in the archive when there is one,
            // which is neither locked nor opened for writing.
            NameSet present;
            if (p.con.files.exists(WooferArchivePath)) {
                WooferArchive opened(p);
                present = IdentitiesOf(opened);
            }
            TakeAll(sources, import, [&](const SourceDriver& d) { import.take(d, present, [](auto&&...) {}); });
        } else {
            SeedExampleArchive(p);  // a new drive gets what a first start would give it
            WooferArchive opened(p);
            // From the reading to the replacing, another copy's writes wait; they then go into
            // the file the import leaves, so no record of theirs is lost to the import.
            const FileLock held = opened.holdOffOtherCopies();
            if (!held.held()) {
                err << "torvalex: the woofer archive " << p.con.files.resolve(WooferArchivePath).string()
                    << " is in use by another copy of the program (waited " << LockWaitSeconds()
                    << " s); nothing imported, try again when it has finished\n";
                return 1;
            }
            opened.recount();
            NameSet identities = IdentitiesOf(opened);
            Replacement replacement(p, opened);
            const auto store = [&](const std::string& image, const ExtensionLine& line) {
                replacement.add(image, line);
            };
            TakeAll(sources, import, [&](const SourceDriver& d) { import.take(d, identities, store); });
            replacement.finish();
        }
        const Tally& t = import.tally;
        out << (dryRun ? "dry run, nothing written: " : "") << "read " << t.read << ", imported "
            << t.imported << ", skipped " << t.skipped << ", already present " << t.present << "\n";
        return sources.skipped ? 1 : 0;
    } catch (const NumberedError& e) {
        err << "torvalex: the woofer archive " << p.con.files.resolve(WooferArchivePath).string()
            << ": nothing imported, the archive is as it was: " << ErrorInEnglish(e.number) << "\n";
        return 1;
    }
}

}  // namespace tvx
