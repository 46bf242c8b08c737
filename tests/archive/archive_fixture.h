#pragma once
// A drive with a small woofer archive written record by record, and readers of its bytes.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/woofer_record.h"
#include "core/program.h"
#include "platform/errors/numbered_error.h"
#include "platform/files/files.h"
#include "platform/screen/cp437.h"
#include "platform/screen/text.h"
#include "tests/testing/example_woofer.h"
#include "tests/testing/screen.h"

namespace tvx {

constexpr const char* ArchivePath = "\\HFX\\Woofers\\Woofers.NEW";

inline TransducerParams Woofer(const char* maker, const char* name, float fs = 30) {
    TransducerParams w;
    testing::SetExampleWoofer(w);
    w.Maker = maker, w.Name = name, w.Verified = "si", w.Notes = "nota";
    w.Fs = fs, w.Qt = 0.353f;
    return w;
}

// Makers in mixed case, one maker that only begins like another.
inline std::vector<TransducerParams> SampleWoofers() {
    return {Woofer("Auralis", "aw-200", 31), Woofer("BASSWERK", "BW12", 21), Woofer("AURALIS", "AW-250", 26),
            Woofer("Nordton", "NT-380", 24), Woofer("AURALIS PRO", "AP-1", 40)};
}

inline void WriteArchive(Program& p, const std::vector<TransducerParams>& woofers) {
    p.con.files.makeDirs("\\HFX\\Woofers");
    RandomFile file(p.con.files, ArchivePath, WooferRecordSize);
    long n = 0;
    for (const TransducerParams& w : woofers) file.writeRecord(++n, EncodeWooferRecord(w));
}

inline std::string ArchiveBytes(Program& p) {
    std::ifstream in(p.con.files.resolve(ArchivePath), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string RecordBytes(Program& p, long n) {
    return ArchiveBytes(p).substr((n - 1) * 128, 128);
}

}  // namespace tvx
