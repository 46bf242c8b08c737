// The import of a driver file: read it whole, complete each driver as manual entry would, and
// append the new records to the archive in one replacement of the file.
#include "archive/driver_import.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <vector>

#include "archive/archive.h"
#include "archive/driver_import_sources.h"
#include "archive/woofer_archive.h"
#include "platform/cp437.h"
#include "platform/error_text.h"
#include "platform/files.h"
#include "platform/numbered_error.h"
#include "platform/text.h"
#include "transducer/entry_rules.h"
#include "transducer/transducer.h"

namespace tvx {

namespace {

// Why a driver file could not be read, in the words of the command line.
std::string UnreadableReason(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return "it is a folder; give an XML or CSV driver file";
    if (!std::filesystem::exists(path, ec)) return "no such file; check the path";
    return "permission denied or a read error; check the file's mode";
}

bool ReadHostFile(const std::string& path, std::string& text) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return !in.bad();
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

// The archive as it stands: its record images and the makers and names in use.
struct ArchiveContents {
    std::string images;
    std::set<std::string> identities;
};

ArchiveContents ReadArchive(WooferArchive& archive) {
    ArchiveContents contents;
    for (long n = 1; n <= archive.recordCount(); ++n) {
        const std::string image = archive.readImage(n);
        contents.images += image;
        if (IsDeletedRecord(image)) continue;
        const TransducerParams w = DecodeWooferRecord(image);
        contents.identities.insert(IdentityKey(w.Maker, w.Name));
    }
    return contents;
}

// The archive file replaced as a whole: written beside the old one and renamed over it, so a
// failed write leaves the old file in place.
void ReplaceArchive(Program& p, const std::string& images) {
    std::filesystem::path failing;
    WriteFilesTogether({{p.con.files.resolve(WooferArchivePath), images}}, failing);
}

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

    void take(const SourceDriver& driver, ArchiveContents& archive) {
        ++tally.read;
        DataSheet sheet = driver.sheet;
        sheet.Maker = StoredText(driver.sheet.Maker);
        sheet.Name = distinctName(driver.sheet, StoredText(driver.sheet.Name), sheet.Maker);
        const std::string label = (sheet.Maker.empty() ? "(no maker)" : sheet.Maker) + " " +
                                  (sheet.Name.empty() ? "(no name)" : sheet.Name) + " (line " +
                                  std::to_string(driver.line) + ")";
        const std::string identity = IdentityKey(sheet.Maker, sheet.Name);
        if (archive.identities.contains(identity)) {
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
        images_ += EncodeWooferRecord(w);
        archive.identities.insert(identity);
        ++tally.imported;
    }

    const std::string& newImages() const { return images_; }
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
        std::vector<std::string>& originals = cutIdentities_[IdentityKey(maker, name)];
        const std::string original = IdentityKey(given.Maker, given.Name);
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
    std::string images_;
    // For each maker and name as cut, the makers and names of the file that give it, in order.
    std::map<std::string, std::vector<std::string>> cutIdentities_;
};
}  // namespace

int ImportDrivers(Program& p, const std::string& file, bool dryRun, std::ostream& out, std::ostream& err) {
    std::string text;
    if (!ReadHostFile(file, text)) {
        err << "torvalex: " << file << ": cannot read the driver file: " << UnreadableReason(file) << "\n";
        return 1;
    }
    DriverFile drivers;
    try {
        drivers = LooksLikeXml(text) ? ReadDriverDatabase(text) : ReadDriverTable(text);
    } catch (const DriverFileError& e) {
        err << "torvalex: " << file << ": " << e.what()
            << "; nothing imported, correct the file and import it again\n";
        return 1;
    }
    for (const std::string& note : drivers.notes) out << "note: " << note << "\n";

    try {
        Import import(p, file, out);
        auto takeAll = [&](ArchiveContents& archive) {
            for (const SourceDriver& driver : drivers.drivers) import.take(driver, archive);
        };
        if (dryRun && !p.con.files.exists(WooferArchivePath)) {
            ArchiveContents none;
            takeAll(none);
        } else {
            if (!dryRun) SeedExampleArchive(p);  // a new drive gets what a first start would give it
            WooferArchive opened(p);
            // From the reading to the replacing, another copy's append waits; it then finds the
            // file replaced and reports it, so no record of its own is lost to the import.
            const RandomFile::Lock held = opened.holdOffOtherCopies();
            opened.recount();
            ArchiveContents archive = ReadArchive(opened);
            takeAll(archive);
            if (!dryRun && !import.newImages().empty())
                ReplaceArchive(p, archive.images + import.newImages());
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
