#pragma once
// Reads exported files back by their formats' rules, as another program would: FRD and ZMA
// ('*' comment lines first, then lines of three numbers with the frequency rising) and CSV (a
// header row, then rows of numbers). A file that breaks a rule fails the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace tvx::testing {

struct ReadTable {
    std::vector<std::string> comments;  // without the '*'
    std::string header;  // CSV only
    std::vector<std::vector<float>> rows;
};

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_TRUE(text.empty() || text.back() == '\n') << "the last line is ended";
    return lines;
}

// The numbers of one line split at `separators`; every item must read as a number whole. In a
// CSV row an empty cell is a value the box does not have (no ducts), read as NaN.
inline std::vector<float> Numbers(const std::string& line, const char* separators, bool emptyCells = false) {
    std::vector<float> values;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t end = line.find_first_of(separators, start);
        if (end == std::string::npos) end = line.size();
        const std::string item = line.substr(start, end - start);
        if (emptyCells && item.empty()) {
            values.push_back(std::nanf(""));
            start = end + 1;
            continue;
        }
        char* stop = nullptr;
        values.push_back(std::strtof(item.c_str(), &stop));
        EXPECT_TRUE(!item.empty() && *stop == '\0') << "not a number: '" << item << "' in " << line;
        start = end + 1;
    }
    return values;
}

inline void ExpectFrequencyRising(const ReadTable& t) {
    for (std::size_t i = 1; i < t.rows.size(); ++i) EXPECT_GT(t.rows[i][0], t.rows[i - 1][0]) << "row " << i;
}

inline ReadTable ReadFrdOrZma(const std::string& text) {
    ReadTable t;
    for (const std::string& line : Lines(text)) {
        if (!line.empty() && line[0] == '*') {
            EXPECT_TRUE(t.rows.empty()) << "comment after the data: " << line;
            t.comments.push_back(line.substr(1));
            continue;
        }
        t.rows.push_back(Numbers(line, " \t"));
        EXPECT_EQ(t.rows.back().size(), 3u) << line;
    }
    ExpectFrequencyRising(t);
    return t;
}

inline ReadTable ReadCsv(const std::string& text) {
    ReadTable t;
    const std::vector<std::string> lines = Lines(text);
    if (lines.empty()) {
        ADD_FAILURE() << "empty CSV";
        return t;
    }
    t.header = lines[0];
    const std::size_t columns = std::count(t.header.begin(), t.header.end(), ',') + 1;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        t.rows.push_back(Numbers(lines[i], ",", true));
        EXPECT_EQ(t.rows.back().size(), columns) << lines[i];
    }
    ExpectFrequencyRising(t);
    return t;
}

}  // namespace tvx::testing
