// The import of a driver file: read it whole, complete each driver as manual entry would, and
// append the new records to the archive in one replacement of the file.
#include "archive/driver_import.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

#include "archive/archive.h"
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

// Why a driver file could not be read, in the words of the command line.
std::string UnreadableReason(const HostFileRead& read) {
    switch (read.outcome) {
    case HostFileRead::Missing: return "no such file; check the path";
    case HostFileRead::NotAFile: return std::string("it ") + read.kind + "; give an XML or CSV driver file";
    case HostFileRead::TooLarge:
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

// The archive's replacement, written aside: its records, then the new ones, in blocks, so
// that neither is held whole in memory. Made at the first new record; placed by finish(),
// dropped otherwise, so a failed import leaves the archive as it was.
class Replacement {
public:
    Replacement(Program& p, WooferArchive& archive) : p_(p), archive_(archive) {}

    void add(const std::string& image) {
        if (!aside_) {
            aside_.emplace(p_.con.files.resolve(WooferArchivePath));
            for (long n = 1; n <= archive_.recordCount(); ++n) buffer(archive_.readImage(n));
        }
        buffer(image);
    }
    void finish() {
        if (!aside_) return;
        aside_->write(pending_);
        aside_->finish();
        aside_->place();
    }

private:
    void buffer(const std::string& image) {
        pending_ += image;
        if (pending_.size() < BlockBytes) return;
        aside_->write(pending_);
        pending_.clear();
    }

    static constexpr std::size_t BlockBytes = 64 * 1024;
    Program& p_;
    WooferArchive& archive_;
    std::optional<FileAside> aside_;
    std::string pending_;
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
    Import(Program& p, const std::string& file, std::ostream& out) : p_(p), out_(out) {
        const std::string source = CleanText(std::filesystem::path(file).filename().string());
        notes_ = "importato " + p.con.date() + " da " + source;
        notes_ = Left(notes_, rules::MaxNotesLength);
    }

    // `store` receives the record of each driver taken.
    template <typename Store>
    void take(const SourceDriver& driver, NameSet& identities, Store&& store) {
        ++tally.read;
        DataSheet sheet = driver.sheet;
        sheet.Maker = StoredText(driver.sheet.Maker);
        sheet.Name = distinctName(driver.sheet, StoredText(driver.sheet.Name), sheet.Maker);
        const std::string label = (sheet.Maker.empty() ? "(no maker)" : sheet.Maker) + " " +
                                  (sheet.Name.empty() ? "(no name)" : sheet.Name) + " (line " +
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
        w.Verified = "NO";
        w.Notes = notes_;
        store(EncodeWooferRecord(w));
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
    std::string notes_;
    // For each maker and name as cut that more than one of the file may give, those makers and
    // names in order; a maker and name that no cut gave so far is only noted in uncut_, so that
    // a file of a million drivers without cuts costs some 30 bytes a driver.
    std::map<std::string, std::vector<std::string>> cutIdentities_;
    NameSet uncut_;
};
}  // namespace

int ImportDrivers(Program& p, const std::string& file, bool dryRun, std::ostream& out, std::ostream& err) {
    std::string text;
    if (const HostFileRead read = ReadHostFile(file, MaxImportBytes, text);
        read.outcome != HostFileRead::Read) {
        err << "torvalex: " << file << ": cannot read the driver file: " << UnreadableReason(read) << "\n";
        return 1;
    }
    const bool xml = LooksLikeXml(text);
    auto read = [&](const DriverSink& sink) {
        if (xml)
            ReadDriverDatabase(text, sink);
        else
            ReadDriverTable(text, sink);
    };
    // The file is read once as a whole before the archive is touched, so that a file the import
    // cannot use changes nothing; the drivers are taken in a second pass.
    std::vector<std::string> notes;
    try {
        read({[](const SourceDriver&) {}, [&](const std::string& note) { notes.push_back(note); }});
    } catch (const DriverFileError& e) {
        err << "torvalex: " << file << ": " << e.what()
            << "; nothing imported, correct the file and import it again\n";
        return 1;
    }
    for (const std::string& note : notes) out << "note: " << note << "\n";
    const auto noNotes = [](const std::string&) {};

    try {
        Import import(p, file, out);
        if (dryRun && !p.con.files.exists(WooferArchivePath)) {
            NameSet none;
            read({[&](const SourceDriver& d) { import.take(d, none, [](const std::string&){}); }, noNotes});
        } else {
            if (!dryRun) {
                RemoveStaleTemporaries(p.con.files);
                SeedExampleArchive(p);  // a new drive gets what a first start would give it
            }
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
            const auto store = [&](const std::string& image) {
                if (!dryRun) replacement.add(image);
            };
            read({[&](const SourceDriver& d) { import.take(d, identities, store); }, noNotes});
            replacement.finish();
        }
        const Tally& t = import.tally;
        out << (dryRun ? "dry run, nothing written: " : "") << "read " << t.read << ", imported "
            << t.imported << ", skipped " << t.skipped << ", already present " << t.present << "\n";
        return 0;
    } catch (const NumberedError& e) {
        err << "torvalex: the woofer archive " << p.con.files.resolve(WooferArchivePath).string()
            << ": nothing imported, the archive is as it was: " << ErrorInEnglish(e.number) << "\n";
        return 1;
    }
}

}  // namespace tvx
