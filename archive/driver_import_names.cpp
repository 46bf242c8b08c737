// Names for the drivers of an import: a short name that keeps what tells siblings apart, then
// a "~N" that no other driver holds.
#include "archive/driver_import_names.h"

#include <regex>

#include "platform/screen/text.h"

namespace tvx {

namespace {

// Maker and name as the browser compares them.
std::string Key(const std::string& maker, const std::string& name) {
    return UpperCase(Trim(maker)) + '\n' + UpperCase(Trim(name));
}

}  // namespace

std::string ShortName(const std::string& name, std::size_t limit) {
    if (TextLength(name) <= limit) return name;
    // "17 W LQ Esotec (8-ohm)", "W300 8 Ohms", "W300-8R": the text before, then the impedance.
    static const std::regex impedance(R"(^(.*?)(?:\s|[-_/,(])+(\d+(?:[.,]\d+)?)\s*-?\s*(?:ohms?|Ω|R)\)?$)",
                                      std::regex::icase);
    std::smatch m;
    if (std::regex_match(name, m, impedance) && !TrimRight(m[1].str()).empty()) {
        // Apart by a blank where it fits, else close up, the text before cut where it must.
        const std::string base = TrimRight(m[1].str()), value = m[2].str() + "Ω";
        const std::size_t length = TextLength(value);
        if (TextLength(base) + 1 + length <= limit) return base + " " + value;
        if (length + 2 < limit) {
            const std::string closed = TrimRight(Left(base, limit - length));
            if (!closed.empty() && (closed.back() < '0' || closed.back() > '9')) return closed + value;
            return TrimRight(Left(base, limit - length - 1)) + " " + value;  // digits kept apart
        }
    }
    return TrimRight(Left(name, limit));
}

void ImportNames::addArchiveRecord(const std::string& maker, const std::string& name,
                                   const std::string& fullName) {
    stored_.insert(Key(maker, name));
    originals_.insert(Key(maker, fullName.empty() ? name : fullName));
}

bool ImportNames::heldByAnother(const std::string& maker, const std::string& name) const {
    return stored_.contains(Key(maker, name));
}

ImportNames::Verdict ImportNames::judge(const std::string& maker, const std::string& given,
                                        std::uint64_t data) const {
    Verdict v;
    const std::string original = Key(maker, given);
    if (originals_.contains(original)) {
        v.kind = Verdict::InArchive;
        return v;
    }
    if (const std::size_t i = imported_.indexOf(original); i != NameSet::None) {
        v.kind = Verdict::EarlierInImport;
        v.earlierLine = earlier_[i].line;
        v.earlierWhere = wheres_[earlier_[i].where];
        v.sameData = earlier_[i].data == data;
        return v;
    }
    constexpr std::size_t Limit = 16;
    const std::string candidate = ShortName(given, Limit);
    v.name = candidate;
    for (int n = 2; heldByAnother(maker, v.name); ++n) {
        const std::string suffix = "~" + std::to_string(n);
        v.name = TrimRight(Left(candidate, Limit - suffix.size())) + suffix;
    }
    return v;
}

void ImportNames::taken(const std::string& maker, const std::string& given, const std::string& stored,
                        std::uint64_t data, int line, const std::string& where) {
    stored_.insert(Key(maker, stored));
    if (imported_.contains(Key(maker, given))) return;
    imported_.insert(Key(maker, given));
    if (wheres_.empty() || wheres_.back() != where) wheres_.push_back(where);
    earlier_.push_back({data, line, static_cast<std::uint32_t>(wheres_.size() - 1)});
}

}  // namespace tvx
