// A user's table of drivers as CSV: the header row names each column and, in brackets, its
// unit ("Vas (l)", "Mms [g]"); one row per driver. Columns are separated by commas, or by
// semicolons or tabs, whichever the header uses; with semicolons or tabs a decimal comma is
// read as a point. Quoted fields follow the usual CSV rules. Lines end in LF, CR LF or CR.
// Rows are read one at a time, in one pass over the text.
#include <algorithm>
#include <array>

#include "archive/driver_import_sources.h"
#include "platform/errors/shown_text.h"
#include "platform/screen/text.h"

namespace tvx {

namespace {
// What a column holds: a text or a number in one of its units. A unit is required where a
// table could mean more than one; elsewhere a column may name none.
struct ColumnKind {
    std::array<const char*, 4> names;
    std::string DataSheet::*text;
    float DataSheet::*number;
    Units<9> units;
    bool unitRequired;
    // What the archive record cannot hold: it goes into the extension file.
    float DriverExtension::*extraNumber = nullptr;
    std::string DriverExtension::*extraText = nullptr;
    bool voiceCoils = false;
};

constexpr Units<9> Ohm = {{{"Ohm", 0}, {"Ohms", 0}, {"Ω", 0}}};

constexpr ColumnKind Kinds[] = {
    {{"Maker", "Vendor", "Manufacturer", "Brand"}, &DataSheet::Maker, nullptr, {}, false},
    {{"Name", "Model"}, &DataSheet::Name, nullptr, {}, false},
    {{"Fs"}, nullptr, &DataSheet::Fs, {{{"Hz", 0}}}, false},
    {{"Qm", "Qms"}, nullptr, &DataSheet::Qm, {}, false},
    {{"Qe", "Qes"}, nullptr, &DataSheet::Qe, {}, false},
    {{"Qt", "Qts"}, nullptr, &DataSheet::Qt, {}, false},
    {{"Mms"}, nullptr, &DataSheet::Mms, {{{"kg", 0}, {"g", -3}}}, true},
    {{"Cms"}, nullptr, &DataSheet::Cms, {{{"m/N", 0}, {"mm/N", -3}, {"um/N", -6}, {"µm/N", -6}}}, true},
    {{"Vas"},
     nullptr,
     &DataSheet::Vas,
     {{{"m3", 0},
       {"m^3", 0},
       {"m³", 0},
       {"l", -3},
       {"litres", -3},
       {"liters", -3},
       {"dm3", -3},
       {"dm^3", -3},
       {"dm³", -3}}},
     true},
    {{"Sd"},
     nullptr,
     &DataSheet::Sd,
     {{{"m2", 0}, {"m^2", 0}, {"m²", 0}, {"cm2", -4}, {"cm^2", -4}, {"cm²", -4}}},
     true},
    {{"De", "Dia", "Diameter"}, nullptr, &DataSheet::De, {{{"m", 0}, {"cm", -2}, {"mm", -3}}}, true},
    {{"Znom", "Z", "Impedance"}, nullptr, &DataSheet::Znom, Ohm, false},
    {{"Re"}, nullptr, &DataSheet::Re, Ohm, false},
    {{"Zmax"}, nullptr, &DataSheet::Zmax, Ohm, false},
    {{"BxL", "BL"},
     nullptr,
     &DataSheet::BxL,
     {{{"Tm", 0}, {"T m", 0}, {"T·m", 0}, {"T*m", 0}, {"N/A", 0}}},
     false},
    {{"Xmax"}, nullptr, &DataSheet::Xmax, {{{"m", 0}, {"mm", -3}}}, true},
    {{"Pe"}, nullptr, &DataSheet::Pe, {{{"W", 0}}}, false},
    {{"Le"}, nullptr, nullptr, {{{"H", 0}, {"mH", -3}}}, true, &DriverExtension::Le},
    {{"R2"}, nullptr, nullptr, Ohm, false, &DriverExtension::R2},
    {{"L2"}, nullptr, nullptr, {{{"H", 0}, {"mH", -3}}}, true, &DriverExtension::L2},
    {{"Rms"},
     nullptr,
     nullptr,
     {{{"kg/s", 0}, {"N s/m", 0}, {"N·s/m", 0}, {"Ns/m", 0}}},
     false,
     &DriverExtension::Rms},
    {{"Voice coils", "numVC"}, nullptr, nullptr, {}, false, nullptr, nullptr, true},
    {{"Source"}, nullptr, nullptr, {}, false, nullptr, &DriverExtension::source},
    {{"Full name"}, nullptr, nullptr, {}, false, nullptr, &DriverExtension::fullName},
};

struct Column {
    const ColumnKind* kind = nullptr;  // none: a column the import passes over
    int shift = 0;
};

struct Row {
    int line;
    std::vector<std::string> fields;
};

// The length of the line end at `at` (CR LF, LF or CR), 0 when there is none.
std::size_t LineEndAt(std::string_view text, std::size_t at) {
    if (text[at] == '\n') return 1;
    if (text[at] != '\r') return 0;
    return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

// The separator the header row (the first line not blank) uses.
char SeparatorOf(std::string_view text) {
    std::string_view header;
    while (!text.empty() && CleanText(header).empty()) {
        std::size_t end = 0;
        while (end < text.size() && LineEndAt(text, end) == 0) ++end;
        header = text.substr(0, end);
        text.remove_prefix(end < text.size() ? end + LineEndAt(text, end) : end);
    }
    if (header.find(';') != std::string_view::npos) return ';';
    if (header.find('\t') != std::string_view::npos) return '\t';
    return ',';
}

// The rows of the file, one at a time. A field that begins with a quote runs to the closing
// quote and may hold separators, line ends and doubled quotes; elsewhere a quote is a
// character (12" SUB).
class RowReader {
public:
    RowReader(std::string_view text, char separator) : text_(text), separator_(separator) {}

    // The next row; false at the end of the text.
    bool next(Row& row) {
        if (at_ >= text_.size()) return false;
        row.line = line_;
        row.fields.assign(1, "");
        bool quoted = false;
        int quoteLine = 0;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            const std::size_t lineEnd = LineEndAt(text_, at_);
            if (quoted) {
                if (c == '"' && at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
                    row.fields.back() += '"';
                    ++at_;
                } else if (c == '"') {
                    quoted = false;
                } else {
                    row.fields.back().append(text_.substr(at_, std::max<std::size_t>(lineEnd, 1)));
                    if (lineEnd > 0) ++line_, at_ += lineEnd - 1;
                }
                ++at_;
            } else if (lineEnd > 0) {
                at_ += lineEnd;
                ++line_;
                return true;
            } else {
                if (c == '"' && row.fields.back().empty()) {
                    quoted = true;
                    quoteLine = line_;
                } else if (c == separator_) {
                    row.fields.emplace_back();
                } else {
                    row.fields.back() += c;
                }
                ++at_;
            }
        }
        if (quoted)
            throw DriverFileError("line " + std::to_string(quoteLine) +
                                  ": a field opens with a quote that no quote closes");
        return true;
    }

private:
    std::string_view text_;
    char separator_;
    std::size_t at_ = 0;
    int line_ = 1;
};

bool IsBlank(const Row& row) {
    for (const std::string& field : row.fields)
        if (!CleanText(field).empty()) return false;
    return true;
}

// "Vas (l)" or "Vas [l]": the name and the unit; a cell without brackets names no unit.
void SplitHeading(const std::string& heading, std::string& name, std::string& unit) {
    name = heading, unit.clear();
    for (const char* brackets : {"()", "[]"}) {
        const std::size_t open = heading.find(brackets[0]);
        if (open == std::string::npos || heading.back() != brackets[1]) continue;
        name = Trim(heading.substr(0, open));
        unit = Trim(heading.substr(open + 1, heading.size() - open - 2));
        return;
    }
}

std::string UnitList(const ColumnKind& kind) {
    std::string list;
    for (const Unit& u : kind.units)
        if (u.spelling) list += std::string(list.empty() ? "" : ", ") + u.spelling;
    return list;
}

Column ColumnOf(const std::string& heading, const DriverSink& sink) {
    std::string name, unit;
    SplitHeading(heading, name, unit);
    for (const ColumnKind& kind : Kinds) {
        bool named = false;
        for (const char* n : kind.names) named = named || (n && SameSpelling(name, n));
        if (!named) continue;
        if (unit.empty() && kind.unitRequired)
            throw DriverFileError("column " + QuotedStart(heading) + " needs its unit in brackets: " + UnitList(kind));
        if (unit.empty()) return {&kind, 0};
        if (const Unit* u = FindUnit(kind.units, unit)) return {&kind, u->shift};
        throw DriverFileError("column " + QuotedStart(heading) + ": unit " + QuotedStart(unit) +
                              " is not one of: " + (kind.units[0].spelling ? UnitList(kind) : "none"));
    }
    if (!heading.empty()) sink.note("column " + QuotedStart(heading) + " is not one the import takes");
    return {};
}

std::vector<Column> ReadHeader(const Row& header, const DriverSink& sink) {
    std::vector<Column> columns;
    for (const std::string& cell : header.fields) {
        const Column column = ColumnOf(CleanText(cell), sink);
        for (const Column& before : columns)
            if (column.kind && before.kind == column.kind)
                throw DriverFileError(std::string("two columns for ") + column.kind->names[0]);
        columns.push_back(column);
    }
    for (const ColumnKind* needed : {&Kinds[0], &Kinds[1]}) {
        bool found = false;
        for (const Column& column : columns) found = found || column.kind == needed;
        if (!found) throw DriverFileError(std::string("the header names no ") + needed->names[0] + " column");
    }
    return columns;
}

SourceDriver ReadRow(const Row& row, const std::vector<Column>& columns, char separator) {
    SourceDriver driver;
    driver.line = row.line;
    for (std::size_t i = columns.size(); i < row.fields.size(); ++i)
        if (!CleanText(row.fields[i]).empty() && driver.problem.empty())
            driver.problem = std::to_string(row.fields.size()) + " values in a row of " +
                             std::to_string(columns.size()) + " columns";
    for (std::size_t i = 0; i < columns.size() && i < row.fields.size(); ++i) {
        const ColumnKind* kind = columns[i].kind;
        if (!kind) continue;
        const std::string& value = row.fields[i];
        if (kind->text || kind->extraText) {
            const std::string_view text = std::string_view(value).substr(value.starts_with('\'') ? 1 : 0);
            (kind->text ? driver.sheet.*kind->text : driver.extension.*kind->extraText) = CleanText(text);
            continue;
        }
        float number = 0;
        const bool read = ReadDecimal(value, columns[i].shift, number,
                                      separator == ',' ? DecimalMark::Point : DecimalMark::CommaOrPoint);
        const bool coils = kind->voiceCoils && read;
        if (coils && !IsVoiceCoilCount(number)) {
            if (driver.problem.empty())
                driver.problem = "voice coils " + QuotedStart(CleanText(row.fields[i])) +
                                 " is not a number from 1 to " + std::to_string(MaxVoiceCoils);
        } else if (coils) {
            driver.extension.voiceCoils = static_cast<int>(number);
        } else if (read) {
            (kind->number ? driver.sheet.*kind->number : driver.extension.*kind->extraNumber) =
                number < 0 ? 0 : number;
        } else if (driver.problem.empty()) {
            driver.problem = NotANumber(kind->names[0], row.fields[i]);
        }
    }
    return driver;
}
}  // namespace

void ReadDriverTable(std::string_view csv, const DriverSink& sink) {
    if (csv.starts_with("\xEF\xBB\xBF")) csv.remove_prefix(3);  // the byte-order mark spreadsheets write
    const char separator = SeparatorOf(csv);
    RowReader rows(csv, separator);
    Row row;
    bool headed = false;
    std::vector<Column> columns;
    while (rows.next(row)) {
        if (IsBlank(row)) continue;
        if (!headed) {
            columns = ReadHeader(row, sink);
            headed = true;
        } else {
            sink.driver(ReadRow(row, columns, separator));
        }
    }
    if (!headed) throw DriverFileError("the file holds no header row");
}

}  // namespace tvx
