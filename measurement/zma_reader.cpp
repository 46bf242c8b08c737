// The impedance file read line by line: comments and a header before the data, then one point
// a line. How the columns are parted is taken from the first data line and kept for the file.
#include "measurement/zma_reader.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "platform/numbers/number_text.h"

namespace tvx {

ZmaError::ZmaError(int at, const std::string& reason)
    : std::runtime_error(at > 0 ? "line " + std::to_string(at) + ": " + reason : reason), line(at) {}

namespace {

constexpr std::string_view Blanks = " \t";
constexpr std::string_view CommentStarts = "*\"#;'";
constexpr std::size_t MaxQuoted = 40;  // characters of a line a message quotes

// How the columns of the file are parted: by blanks, tabs and semicolons with a decimal
// comma inside the numbers, or by commas too with a decimal point only.
enum class Columns { DecimalComma, CommaParted };

bool IsOneOf(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}

std::vector<std::string_view> Fields(std::string_view line, std::string_view separators) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && IsOneOf(line[at], separators)) ++at;
        const std::size_t end = std::min(line.find_first_of(separators, at), line.size());
        if (end > at) fields.push_back(line.substr(at, end - at));
        at = end;
    }
    return fields;
}

// A number in C form, or with a decimal comma in its place when `comma`.
std::optional<double> Number(std::string_view text, bool comma) {
    const std::optional<float> value =
        ReadNumber(text, {comma ? DecimalMark::CommaOrPoint : DecimalMark::Point, 0});
    if (!value) return std::nullopt;
    return *value;
}

std::vector<std::string_view> DataFields(std::string_view line, Columns columns) {
    return Fields(line, columns == Columns::DecimalComma ? " \t;" : " \t;,");
}

// A data line's columns: a decimal comma when the fields parted by blanks, tabs and semicolons
// are three or more numbers with it, the comma parting the columns otherwise.
Columns ColumnsOf(std::string_view line) {
    if (line.find(',') == std::string_view::npos || line.find(';') != std::string_view::npos)
        return Columns::DecimalComma;
    const std::vector<std::string_view> fields = DataFields(line, Columns::DecimalComma);
    if (fields.size() < 3) return Columns::CommaParted;
    for (std::size_t i = 0; i < 3; ++i)
        if (!Number(fields[i], true)) return Columns::CommaParted;
    return Columns::DecimalComma;
}

bool SaysImaginary(std::string_view line) {
    std::string lower(line);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("imag") != std::string::npos;
}

std::string Quoted(std::string_view line) {
    const std::string_view cut = line.substr(0, MaxQuoted);
    return "\"" + std::string(cut) + (cut.size() < line.size() ? "...\"" : "\"");
}

struct Reader {
    ImpedanceCurve points;
    std::optional<Columns> columns;
    bool realAndImaginary = false;

    void line(std::string_view text, int at) {
        const std::size_t first = text.find_first_not_of(Blanks);
        if (first == std::string_view::npos) return;
        text = text.substr(first);
        if (IsOneOf(text.front(), CommentStarts)) {
            if (points.empty() && SaysImaginary(text)) realAndImaginary = true;
            return;
        }
        const std::vector<std::string_view> words = Fields(text, " \t;,");
        if (words.empty()) return;  // separators only: an empty row of a table
        if (points.empty() && !Number(words.front(), false)) {  // a header row of words
            if (SaysImaginary(text)) realAndImaginary = true;
            return;
        }
        if (!columns) columns = ColumnsOf(text);
        const std::vector<std::string_view> fields = DataFields(text, *columns);
        const char* wanted = realAndImaginary ? "frequency, real and imaginary part"
                                              : "frequency, impedance and phase";
        if (fields.size() < 3) throw ZmaError(at, Quoted(text) + " is not " + wanted + " (three columns)");
        double v[3];
        for (std::size_t i = 0; i < 3; ++i) {
            const std::optional<double> n = Number(fields[i], *columns == Columns::DecimalComma);
            if (!n) throw ZmaError(at, "\"" + std::string(fields[i].substr(0, MaxQuoted)) + "\" is not a number");
            v[i] = *n;
        }
        take(v, at);
    }

    void take(const double (&v)[3], int at) {
        if (v[0] <= 0) throw ZmaError(at, "the frequency must be above 0 Hz");
        if (!points.empty() && v[0] <= points.back().f)
            throw ZmaError(at, "the frequencies must rise from line to line");
        std::complex<double> z(v[1], v[2]);
        if (!realAndImaginary) {
            if (v[1] <= 0) throw ZmaError(at, "the impedance must be above 0 Ohm");
            if (std::abs(v[2]) > 360) throw ZmaError(at, "the phase must lie within -360 to 360 degrees");
            z = std::polar(v[1], v[2] * std::acos(-1.0) / 180);
        } else if (std::abs(z) == 0) {
            throw ZmaError(at, "the impedance must be above 0 Ohm");
        }
        points.push_back({v[0], z});
    }
};

}  // namespace

ImpedanceCurve ReadZma(std::string_view text) {
    if (text.size() > ZmaFileLimit)
        throw ZmaError(0, "it is larger than " + std::to_string(ZmaFileLimit >> 20) +
                              " MB, far larger than an impedance file");
    if (text.find('\0') != std::string_view::npos) throw ZmaError(0, "binary data, not an impedance file");
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    Reader reader;
    int at = 1;
    for (std::size_t start = 0; start < text.size(); ++at) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        reader.line(text.substr(start, end - start), at);
        start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    }
    if (reader.points.size() < MinZmaPoints)
        throw ZmaError(0, std::to_string(reader.points.size()) + " points, fewer than the " +
                              std::to_string(MinZmaPoints) + " a fit needs");
    return std::move(reader.points);
}

}  // namespace tvx
