// Listing the archive and writing it out for the import.
#include "archive/driver_listing.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "archive/driver_extensions.h"
#include "archive/driver_import_sources.h"
#include "archive/program_files.h"
#include "archive/woofer_archive.h"
#include "platform/errors/error_text.h"
#include "platform/errors/shown_text.h"
#include "platform/errors/numbered_error.h"
#include "platform/files/file_writer.h"
#include "platform/files/files.h"
#include "platform/numbers/number_text.h"
#include "platform/screen/text.h"
#include "transducer/transducer.h"

namespace tvx {

namespace {

struct LiveRecord {
    long n;
    TransducerParams w;
    DriverExtension extension;  // all unknown without a line
};

// A record holding a number that is no finite number (a damaged or hand-made archive): nothing
// is written with "inf" or "nan" in it.
struct RecordNotFinite : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void CheckFinite(long n, const TransducerParams& w) {
    const std::pair<const char*, float TransducerParams::*> numbers[] = {
        {"Fs", &TransducerParams::Fs},     {"Qm", &TransducerParams::Qm},     {"Qe", &TransducerParams::Qe},
        {"Qt", &TransducerParams::Qt},     {"Mms", &TransducerParams::Mms},   {"Vas", &TransducerParams::Vas},
        {"Znom", &TransducerParams::Znom}, {"Sd", &TransducerParams::Sd},     {"Xmax", &TransducerParams::Xmax},
        {"Zmax", &TransducerParams::Zmax}, {"Re", &TransducerParams::Re},     {"Pe", &TransducerParams::Pe}};
    for (const auto& [name, number] : numbers)
        if (!std::isfinite(w.*number))
            throw RecordNotFinite("record " + std::to_string(n) + " (" + Escaped(w.Maker) + " " + Escaped(w.Name) +
                                  ") holds " + name + " = " + (std::isnan(w.*number) ? "nan" : "inf") +
                                  ", no finite number; correct or delete it in the window");
}

// Every live record in order, with its extension data. No archive on the drive: error 53.
template <typename Visit>
void EachLiveRecord(Program& p, Visit visit) {
    if (!p.con.files.exists(WooferArchivePath)) RaiseError(err::FileNotFound);
    ExtensionIndex extensions(p);
    WooferArchive archive(p);
    for (long n = 1; n <= archive.recordCount(); ++n) {
        const std::string image = archive.readImage(n);
        if (IsDeletedRecord(image)) continue;
        LiveRecord r{n, DecodeWooferRecord(image), {}};
        r.w.Maker = Trim(r.w.Maker), r.w.Name = Trim(r.w.Name);
        CheckFinite(n, r.w);
        if (const DriverExtension* e = extensions.find(n, r.w)) r.extension = *e;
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

// A CSV field: quoted when it holds a separator, a quote, a line end or blanks at its ends.
std::string CsvField(const std::string& text) {
    const bool plain = text.find_first_of(",\"\n\r") == std::string::npos &&
                       (text.empty() || (text.front() != ' ' && text.back() != ' '));
    if (plain) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// A text cell a spreadsheet could take for a formula gets a leading ' inside it, and so does
// one that starts with ' itself; the import takes one such ' off again.
std::string TextCell(const std::string& text) {
    return !text.empty() && CsvTextGuarded.find(text.front()) != std::string_view::npos
               ? "'" + text
               : text;
}

std::string CsvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + CsvField(fields[i]);
    return line + "\n";
}

bool Contains(const std::string& text, const std::string& part) {
    return UpperCase(text).find(UpperCase(part)) != std::string::npos;
}

float SdCm2(const TransducerParams& w) {
    return w.Sd * 1e4f;
}

// The diameter of a circle of area Sd, in cm.
float EffectiveDiameterCm(const TransducerParams& w) {
    return std::sqrt(w.Sd * 4.0f / 3.141593f) * 100.0f;
}

bool InRange(const ValueRange& range, float x) {
    return range.max == 0 || (x >= range.min && x <= range.max);
}

bool Passes(const DriverFilter& f, const LiveRecord& r) {
    const TransducerParams& w = r.w;
    return Contains(w.Maker, f.maker) && (Contains(w.Name, f.name) || Contains(r.extension.fullName, f.name)) &&
           InRange(f.fs, w.Fs) && InRange(f.sd, SdCm2(w)) && InRange(f.diameter, EffectiveDiameterCm(w));
}

// The Qt the designs use; the record's own where it shows otherwise.
std::string DesignQtText(const LiveRecord& r) {
    return Rounded(DesignQt(r.w.Qm, r.w.Qe), 0, 3);
}
std::string GivenQtText(const LiveRecord& r) {
    const std::string given = Rounded(r.w.Qt, 0, 3);
    return given == DesignQtText(r) ? "" : given;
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
    {"Qt", true, DesignQtText},
    {"Qt given", true, GivenQtText},
    {"Vas (l)", true, [](const LiveRecord& r) { return Rounded(r.w.Vas, 3, 1); }},
    {"Sd (cm2)", true, [](const LiveRecord& r) { return Rounded(SdCm2(r.w), 0, 1); }},
    {"Diameter (cm)", true, [](const LiveRecord& r) { return Rounded(EffectiveDiameterCm(r.w), 0, 1); }},
    {"Re (Ohm)", true, [](const LiveRecord& r) { return Rounded(r.w.Re, 0, 2); }},
    {"Xmax (mm)", true, [](const LiveRecord& r) { return Rounded(r.w.Xmax, 3, 1); }},
    {"Pe (W)", true, [](const LiveRecord& r) { return Rounded(r.w.Pe, 0, 0); }},
    {"Le (mH)", true, [](const LiveRecord& r) { return Rounded(r.extension.Le, 3, 2); }},
    {"Verified", false, [](const LiveRecord& r) { return Trim(r.w.Verified); }},
    {"Full name", false, [](const LiveRecord& r) { return r.extension.fullName; }},
};
constexpr std::size_t ColumnCount = std::size(ListColumns);

// The rows of a table held as one text and where each cell ends, with the widest cell of each
// column: some bytes a cell more than the listing itself.
struct Cells {
    std::string text;
    std::vector<std::uint32_t> ends;
    std::size_t widths[ColumnCount] = {};

    Cells() {
        for (std::size_t i = 0; i < ColumnCount; ++i) widths[i] = TextLength(ListColumns[i].heading);
    }
    void add(std::size_t column, const std::string& cell) {
        text += cell;
        ends.push_back(static_cast<std::uint32_t>(text.size()));
        widths[column] = std::max(widths[column], TextLength(cell));
    }
    std::size_t rows() const { return ends.size() / ColumnCount; }
    std::string_view cell(std::size_t k) const {
        const std::size_t start = k == 0 ? 0 : ends[k - 1];
        return std::string_view(text).substr(start, ends[k] - start);
    }
};

void PrintTable(const Cells& cells, std::ostream& out) {
    std::string line;
    auto put = [&](std::string_view text, std::size_t i) {
        if (i) line += "  ";
        line += ListColumns[i].number ? PadLeft(text, cells.widths[i]) : PadRight(text, cells.widths[i]);
    };
    auto end = [&] {
        line.erase(line.find_last_not_of(' ') + 1);  // the last column leaves no blanks
        out << line << "\n";
        line.clear();
    };
    for (std::size_t i = 0; i < ColumnCount; ++i) put(ListColumns[i].heading, i);
    end();
    for (std::size_t row = 0, k = 0; row < cells.rows(); ++row) {
        for (std::size_t i = 0; i < ColumnCount; ++i) put(cells.cell(k++), i);
        end();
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

// An output that is no file the program may replace, or one of the drive's own files, is named
// before anything is read; true then.
bool Refused(Program& p, const std::string& file, std::ostream& err) {
    if (file == StandardOutputName) return false;
    std::string why = WhyNotWritable(file);
    if (why.empty()) why = ProgramFileNamed(p, file);
    if (why.empty()) return false;
    err << "torvalex: " << file << " " << why << "; nothing written (give the name of a file, or - for standard output)\n";
    return true;
}

// `work` (handed the file it writes when one fails), its failure said on `err`: the status.
template <typename Work>
int Guarded(Program& p, std::ostream& err, Work work) {
    std::filesystem::path failing;
    try {
        work(failing);
        return 0;
    } catch (const ExtensionFileError& e) {
        err << "torvalex: " << ExtensionFileProblem(p, e) << "; nothing written (move it away, or correct it)\n";
    } catch (const NumberedError& e) {
        return Failed(p, err, e, failing);
    } catch (const RecordNotFinite& e) {
        err << "torvalex: the woofer archive " << p.con.files.resolve(WooferArchivePath).string() << ": " << e.what()
            << "; nothing written\n";
    }
    return 1;
}

// `text` to standard output for "-", else into the file, written aside and renamed.
void Deliver(const std::string& file, const std::string& text, std::ostream& out,
             std::filesystem::path& failing) {
    if (file == StandardOutputName) {
        out << text;
        return;
    }
    WriteFilesTogether({{file, text}}, failing);
}

}  // namespace

bool ReadRange(std::string_view text, ValueRange& range) {
    const std::size_t dash = text.find('-', 1);
    if (dash == std::string_view::npos) return false;
    float low = 0, high = 0;
    const std::string_view a = text.substr(0, dash), b = text.substr(dash + 1);
    if (a.empty() || b.empty() || !ReadDecimal(a, 0, low) || !ReadDecimal(b, 0, high)) return false;
    if (low < 0 || high <= 0 || low > high) return false;
    range = {low, high};
    return true;
}

std::size_t ListDrivers(Program& p, const DriverFilter& filter, bool csv, std::ostream& out) {
    std::size_t listed = 0;
    Cells cells;
    if (csv) {
        std::vector<std::string> headings;
        for (const ListColumn& c : ListColumns) headings.push_back(c.heading);
        out << CsvLine(headings);
    }
    EachLiveRecord(p, [&](const LiveRecord& r) {
        if (!Passes(filter, r)) return;
        ++listed;
        if (csv) {
            std::vector<std::string> row;
            for (const ListColumn& c : ListColumns) row.push_back(c.number ? c.value(r) : TextCell(c.value(r)));
            out << CsvLine(row);
            return;
        }
        // The table is read on a terminal: nothing in a name may steer it.
        for (std::size_t i = 0; i < ColumnCount; ++i) cells.add(i, Escaped(ListColumns[i].value(r)));
    });
    if (!csv && listed > 0) PrintTable(cells, out);
    return listed;
}

std::string FilterText(const DriverFilter& f) {
    std::string text;
    auto add = [&](const char* option, const std::string& value) {
        if (!value.empty()) text += std::string(text.empty() ? "" : " ") + option + " " + value;
    };
    auto range = [](const ValueRange& r) {
        return r.max == 0 ? std::string() : ShortestNumber(r.min) + "-" + ShortestNumber(r.max);
    };
    add("--maker", f.maker), add("--name", f.name), add("--fs", range(f.fs)), add("--sd", range(f.sd));
    add("--diameter", range(f.diameter));
    return text;
}

std::string ExportedDrivers(Program& p) {
    std::string text = CsvLine({"Maker", "Name", "Fs (Hz)", "Qm", "Qe", "Qt", "Mms (kg)", "Vas (m3)",
                                "Znom (Ohm)", "Sd (m2)", "Xmax (m)", "Zmax (Ohm)", "Re (Ohm)", "Pe (W)",
                                "Le (H)", "R2 (Ohm)", "L2 (H)", "Rms (kg/s)", "Voice coils", "Source",
                                "Full name"});
    EachLiveRecord(p, [&](const LiveRecord& r) {
        const TransducerParams& w = r.w;
        const DriverExtension& e = r.extension;
        text += CsvLine({TextCell(w.Maker), TextCell(w.Name), Exact(w.Fs), Exact(w.Qm), Exact(w.Qe), Exact(w.Qt), Exact(w.Mms),
                         Exact(w.Vas), Exact(w.Znom), Exact(w.Sd), Exact(w.Xmax), Exact(w.Zmax), Exact(w.Re),
                         Exact(w.Pe), Exact(e.Le), Exact(e.R2), Exact(e.L2), Exact(e.Rms),
                         e.voiceCoils ? std::to_string(e.voiceCoils) : "", TextCell(e.source), TextCell(e.fullName)});
    });
    return text;
}

int ListCommand(Program& p, const DriverFilter& filter, const std::string& csvFile, std::ostream& out,
                std::ostream& err) {
    if (!csvFile.empty() && Refused(p, csvFile, err)) return 1;
    return Guarded(p, err, [&](std::filesystem::path& failing) {
        std::size_t listed = 0;
        if (csvFile.empty()) {
            listed = ListDrivers(p, filter, false, out);
        } else {
            std::ostringstream text;
            listed = ListDrivers(p, filter, true, text);
            Deliver(csvFile, text.str(), out, failing);  // with no row, its header alone
        }
        if (listed == 0) {
            const std::string given = FilterText(filter);
            err << "torvalex: "
                << (given.empty() ? "the woofer archive holds no driver\n"
                                  : "no driver of the archive matches " + given + "; widen the ranges or the texts\n");
        }
    });
}

int ExportDriversCommand(Program& p, const std::string& file, std::ostream& out, std::ostream& err) {
    if (Refused(p, file, err)) return 1;
    return Guarded(p, err, [&](std::filesystem::path& failing) { Deliver(file, ExportedDrivers(p), out, failing); });
}

}  // namespace tvx
