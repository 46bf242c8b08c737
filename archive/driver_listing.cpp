// Listing the archive and writing it out for the import.
#include "archive/driver_listing.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <vector>

#include "archive/driver_extensions.h"
#include "archive/driver_import_sources.h"
#include "archive/woofer_archive.h"
#include "platform/errors/error_text.h"
#include "platform/errors/numbered_error.h"
#include "platform/files/files.h"
#include "platform/numbers/number_text.h"
#include "platform/screen/text.h"

namespace tvx {

namespace {

struct LiveRecord {
    long n;
    TransducerParams w;
    DriverExtension extension;  // all unknown without a line
};

// Every live record in order, with its extension data. No archive on the drive: error 53.
template <typename Visit>
void EachLiveRecord(Program& p, Visit visit) {
    if (!p.con.files.exists(WooferArchivePath)) RaiseError(err::FileNotFound);
    const ExtensionTable extensions = ReadExtensions(p);
    WooferArchive archive(p);
    for (long n = 1; n <= archive.recordCount(); ++n) {
        const std::string image = archive.readImage(n);
        if (IsDeletedRecord(image)) continue;
        LiveRecord r{n, DecodeWooferRecord(image), {}};
        r.w.Maker = Trim(r.w.Maker), r.w.Name = Trim(r.w.Name);
        if (const DriverExtension* e = ExtensionFor(extensions, n, r.w)) r.extension = *e;
        visit(r);
    }
}

// The shortest text that reads back as the same single-precision value; "" for 0 (unknown).
std::string Exact(float x) {
    return ShortestNumber(x == 0 ? std::nullopt : std::optional(x), "");
}

// A value for reading: `decimals` places after the point, in units of 10^-shift.
std::string Rounded(float x, int shift, int decimals) {
    if (x == 0) return "";
    return FixedNumber(static_cast<double>(x) * std::pow(10.0, shift), decimals);
}

// A CSV field: quoted when it holds a separator, a quote or blanks at its ends.
std::string CsvField(const std::string& text) {
    const bool plain = text.find_first_of(",\"\n") == std::string::npos &&
                       (text.empty() || (text.front() != ' ' && text.back() != ' '));
    if (plain) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string CsvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + CsvField(fields[i]);
    return line + "\n";
}

bool Contains(const std::string& text, const std::string& part) {
    return UpperCase(text).find(UpperCase(part)) != std::string::npos;
}

bool Passes(const DriverFilter& f, const TransducerParams& w) {
    return Contains(w.Maker, f.maker) && Contains(w.Name, f.name) &&
           (f.fsMax == 0 || (w.Fs >= f.fsMin && w.Fs <= f.fsMax));
}

// The listing's columns: heading (in the import's spelling), text or number, and its value.
struct ListColumn {
    const char* heading;
    bool number;  // right-aligned
    std::string (*value)(const LiveRecord&);
};

constexpr ListColumn ListColumns[] = {
    {"Record", true, [](const LiveRecord& r) { return std::to_string(r.n); }},
    {"Maker", false, [](const LiveRecord& r) { return r.w.Maker; }},
    {"Name", false, [](const LiveRecord& r) { return r.w.Name; }},
    {"Fs (Hz)", true, [](const LiveRecord& r) { return Rounded(r.w.Fs, 0, 1); }},
    {"Qt", true, [](const LiveRecord& r) { return Rounded(r.w.Qt, 0, 3); }},
    {"Vas (l)", true, [](const LiveRecord& r) { return Rounded(r.w.Vas, 3, 1); }},
    {"Re (Ohm)", true, [](const LiveRecord& r) { return Rounded(r.w.Re, 0, 2); }},
    {"Xmax (mm)", true, [](const LiveRecord& r) { return Rounded(r.w.Xmax, 3, 1); }},
    {"Pe (W)", true, [](const LiveRecord& r) { return Rounded(r.w.Pe, 0, 0); }},
    {"Le (mH)", true, [](const LiveRecord& r) { return Rounded(r.extension.Le, 3, 2); }},
    {"Verified", false, [](const LiveRecord& r) { return Trim(r.w.Verified); }},
};

void PrintTable(const std::vector<std::vector<std::string>>& rows, std::ostream& out) {
    std::vector<std::size_t> widths;
    for (const ListColumn& c : ListColumns) widths.push_back(TextLength(c.heading));
    for (const auto& row : rows)
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], TextLength(row[i]));
    auto print = [&](const auto& cell, std::size_t i) {
        const std::string text = cell;
        const std::string pad(widths[i] - TextLength(text), ' ');
        const bool last = i + 1 == widths.size();
        out << (i ? "  " : "") << (ListColumns[i].number ? pad + text : last ? text : text + pad);
    };
    for (std::size_t i = 0; i < widths.size(); ++i) print(ListColumns[i].heading, i);
    out << "\n";
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) print(row[i], i);
        out << "\n";
    }
}

// The message of a failed command, and its status.
int Failed(Program& p, std::ostream& err, const NumberedError& e, const std::filesystem::path& failing) {
    if (!failing.empty())
        err << "torvalex: " << failing.string() << ": " << ErrorInEnglish(e.number) << "; nothing written\n";
    else if (e.number == err::FileNotFound && !p.con.files.exists(WooferArchivePath))
        err << "torvalex: the drive has no woofer archive " << p.con.files.resolve(WooferArchivePath).string()
            << "; check --drive DIR, or import drivers with --import first\n";
    else
        err << "torvalex: the woofer archive " << p.con.files.resolve(WooferArchivePath).string() << ": "
            << ErrorInEnglish(e.number) << "\n";
    return 1;
}

// `text` to standard output for "-", else into the file, written aside and renamed.
void Deliver(const std::string& file, const std::string& text, std::ostream& out,
             std::filesystem::path& failing) {
    if (file == "-") {
        out << text;
        return;
    }
    WriteFilesTogether({{file, text}}, failing);
}

}  // namespace

bool ReadFsRange(std::string_view text, float& fsMin, float& fsMax) {
    const std::size_t dash = text.find('-', 1);
    if (dash == std::string_view::npos) return false;
    float low = 0, high = 0;
    const std::string_view a = text.substr(0, dash), b = text.substr(dash + 1);
    if (a.empty() || b.empty() || !ReadDecimal(a, 0, low) || !ReadDecimal(b, 0, high)) return false;
    if (low < 0 || high <= 0 || low > high) return false;
    fsMin = low, fsMax = high;
    return true;
}

void ListDrivers(Program& p, const DriverFilter& filter, bool csv, std::ostream& out) {
    std::vector<std::vector<std::string>> rows;
    EachLiveRecord(p, [&](const LiveRecord& r) {
        if (!Passes(filter, r.w)) return;
        std::vector<std::string> row;
        for (const ListColumn& c : ListColumns) row.push_back(c.value(r));
        rows.push_back(std::move(row));
    });
    if (!csv) {
        PrintTable(rows, out);
        return;
    }
    std::vector<std::string> headings;
    for (const ListColumn& c : ListColumns) headings.push_back(c.heading);
    out << CsvLine(headings);
    for (const auto& row : rows) out << CsvLine(row);
}

std::string ExportedDrivers(Program& p) {
    std::string text = CsvLine({"Maker", "Name", "Fs (Hz)", "Qm", "Qe", "Qt", "Mms (kg)", "Vas (m3)",
                                "Znom (Ohm)", "Sd (m2)", "Xmax (m)", "Zmax (Ohm)", "Re (Ohm)", "Pe (W)",
                                "Le (H)", "Rms (kg/s)", "Voice coils", "Source"});
    EachLiveRecord(p, [&](const LiveRecord& r) {
        const TransducerParams& w = r.w;
        const DriverExtension& e = r.extension;
        text += CsvLine({w.Maker, w.Name, Exact(w.Fs), Exact(w.Qm), Exact(w.Qe), Exact(w.Qt), Exact(w.Mms),
                         Exact(w.Vas), Exact(w.Znom), Exact(w.Sd), Exact(w.Xmax), Exact(w.Zmax), Exact(w.Re),
                         Exact(w.Pe), Exact(e.Le), Exact(e.Rms),
                         e.voiceCoils ? std::to_string(e.voiceCoils) : "", e.source});
    });
    return text;
}

int ListCommand(Program& p, const DriverFilter& filter, const std::string& csvFile, std::ostream& out,
                std::ostream& err) {
    std::filesystem::path failing;
    try {
        if (csvFile.empty()) {
            ListDrivers(p, filter, false, out);
            return 0;
        }
        std::ostringstream text;
        ListDrivers(p, filter, true, text);
        Deliver(csvFile, text.str(), out, failing);
        return 0;
    } catch (const NumberedError& e) {
        return Failed(p, err, e, failing);
    }
}

int ExportDriversCommand(Program& p, const std::string& file, std::ostream& out, std::ostream& err) {
    std::filesystem::path failing;
    try {
        Deliver(file, ExportedDrivers(p), out, failing);
        return 0;
    } catch (const NumberedError& e) {
        return Failed(p, err, e, failing);
    }
}

}  // namespace tvx
