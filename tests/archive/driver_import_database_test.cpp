// A whole real driver database against manual entry, on demand: with TVX_DRIVER_DATABASE naming
// such a file (e.g. /usr/share/qspeakers/qspeakers_db.xml), every driver of it is typed into
// manual entry ("no check" tolerance) as a user would from its values, and the import must take
// exactly the drivers entry accepts, with the very numbers entry makes. Skipped without it.
// Where the database gives no Znom above Re, the user types the standard one the import takes
// (entry asks for a Znom; the import may not).
#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "archive/archive.h"
#include "archive/driver_import.h"
#include "archive/driver_import_sources.h"
#include "platform/screen/cp437.h"
#include "platform/screen/text.h"
#include "tests/archive/archive_fixture.h"
#include "tests/archive/read_drivers.h"
#include "transducer/entry_rules.h"
#include "transducer/transducer.h"

namespace tvx {
namespace {

// The value as a user types it into a field of `width` columns: the shortest digits that give
// it back, without the leading zero, or as many significant digits as the field holds.
std::string Typed(float x, int width) {
    if (x <= 0) return "";
    auto withoutLeadingZero = [](std::string typed) {
        return typed.starts_with("0.") ? typed.substr(1) : typed;
    };
    char text[32];
    const std::string shortest(text, std::to_chars(text, text + sizeof text, x).ptr);
    std::string typed = withoutLeadingZero(shortest);
    for (int digits = 9; digits > 0 && static_cast<int>(typed.size()) > width; --digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(x));
        typed = withoutLeadingZero(text);
    }
    return typed;
}

std::string StoredName(const std::string& text) {
    return TrimRight(Left(FromCp437(ToCp437(text)), 16));
}

// The answers a user types from the driver's values; where the sheet has neither Zmax nor
// BxL, the Zmax its Qs imply.
std::string Answers(const DataSheet& s) {
    double qm = s.Qm, qe = s.Qe;
    if (qe <= 0 && qm > s.Qt && s.Qt > 0) qe = qm * s.Qt / (qm - s.Qt);
    if (qm <= 0 && qe > s.Qt && s.Qt > 0) qm = qe * s.Qt / (qe - s.Qt);
    // The columns each answer row leaves before the page's last column, in the order asked.
    enum : int {
        FsW = 15,
        QmW = 14,
        QeW = 14,
        QtW = 15,
        MmsW = 16,
        SdW = 12,
        DeW = 13,
        VasW = 9,
        ZnomW = 10,
        XmaxW = 9,
        ReW = 8,
        ZmaxW = 14,
        BxLW = 13,
        PeW = 5
    };
    std::string zmax = Typed(s.Zmax, ZmaxW);
    if (s.Zmax <= 0)
        zmax = s.BxL > 0 ? "\n" + Typed(s.BxL, BxLW)
                         : (qm > 0 && qe > 0 ? Typed(static_cast<float>(s.Re * (1 + qm / qe)), ZmaxW) : "\n");
    const std::string lines[] = {Typed(s.Fs, FsW),
                                 Typed(s.Qm, QmW),
                                 Typed(s.Qe, QeW),
                                 Typed(s.Qt, QtW),
                                 s.Mms > 0 ? Typed(s.Mms, MmsW) : "\n" + Typed(s.Cms, MmsW),
                                 s.Sd > 0 ? Typed(s.Sd, SdW) : "\n" + Typed(s.De, DeW),
                                 Typed(s.Vas, VasW),
                                 Typed(s.Znom > s.Re ? s.Znom : NominalImpedanceAbove(s.Re), ZnomW),
                                 Typed(s.Xmax, XmaxW),
                                 Typed(s.Re, ReW),
                                 zmax,
                                 Typed(s.Pe, PeW),
                                 StoredName(s.Name),
                                 StoredName(s.Maker)};
    std::string keys = "4";
    for (const std::string& line : lines) keys += line + "\n";
    return keys + "NE";
}

bool EntryTakes(const DataSheet& s, TransducerParams& typed) {
    Program p;
    p.con.queueKeys(Answers(s));
    try {
        if (ManualEntry(p, StoreRecord) != "" || !p.con.keys.empty() || testing::CueCount(p, "L15O0F") > 0)
            return false;
    } catch (const KeysExhausted&) {
        return false;  // a refusal asked again until the answers ran out
    }
    typed = p.woofer;
    return true;
}

TEST(DriverDatabase, ImportTakesWhatManualEntryTakes) {
    const char* database = std::getenv("TVX_DRIVER_DATABASE");
    if (!database || !*database) GTEST_SKIP() << "set TVX_DRIVER_DATABASE to a driver database to compare";
    std::ifstream in(database, std::ios::binary);
    ASSERT_TRUE(in) << database;
    std::ostringstream text;
    text << in.rdbuf();
    const testing::DriversRead file = testing::ReadDrivers(ReadDriverDatabase, text.str());

    Program p;
    p.con.files.makeDirs("\\HFX\\Woofers");
    std::ostringstream out, err;
    ASSERT_EQ(ImportDrivers(p, database, false, out, err), 0) << err.str();
    std::map<int, std::string> skipped;  // line -> reason
    const std::regex skip(R"(skipped  .* \(line ([0-9]+)\): (.*))");
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, skip)) skipped[std::stoi(m[1])] = m[2];
    }

    int taken = 0, imported = 0, present = 0, refused = 0;
    long record = 0;
    for (const SourceDriver& d : file.drivers) {
        TransducerParams typed;
        const bool entry = d.problem.empty() && EntryTakes(d.sheet, typed);
        const auto found = skipped.find(d.line);
        const bool isPresent = found != skipped.end() && (found->second == "already in the archive" ||
                                                          found->second.starts_with("an earlier driver"));
        taken += entry, present += isPresent;
        if (found != skipped.end() && !isPresent) {
            ++refused;
            EXPECT_FALSE(entry) << "line " << d.line
                                << ": entry takes what the import skips: " << found->second;
            continue;
        }
        if (isPresent) continue;  // a maker and name shortened into one already taken
        ++imported;
        EXPECT_TRUE(entry) << "line " << d.line << ": the import takes what entry refuses";
        const TransducerParams w = DecodeWooferRecord(RecordBytes(p, ++record));
        if (!entry) continue;
        // A name cut to 16 characters keeps what tells it apart, or ends in "~2" ...
        EXPECT_TRUE(w.Name == typed.Name || TextLength(CleanText(d.sheet.Name)) > 16) << d.line << " " << w.Name;
        EXPECT_EQ(w.Maker, typed.Maker) << d.line;
        // Near, not equal: an answer row holds fewer digits than some values of the database have.
        for (float TransducerParams::*f :
             {&TransducerParams::Fs, &TransducerParams::Qm, &TransducerParams::Qe, &TransducerParams::Qt,
              &TransducerParams::Mms, &TransducerParams::Vas, &TransducerParams::Znom, &TransducerParams::Sd,
              &TransducerParams::Xmax, &TransducerParams::Zmax, &TransducerParams::Re, &TransducerParams::Pe})
            EXPECT_NEAR(w.*f, typed.*f, 1e-5f * typed.*f) << "line " << d.line;
    }
    std::printf("drivers %zu: manual entry takes %d; imported %d, already present %d, skipped %d\n",
                file.drivers.size(), taken, imported, present, refused);
    std::printf("%s", out.str().substr(out.str().rfind("read ")).c_str());
}

}  // namespace
}  // namespace tvx
