// Any bytes read from an archive file: a record decodes to a woofer whose texts keep their
// widths, that woofer encodes to a full record and decodes again to itself, and marking a
// record deleted touches only its name and maker.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "archive/woofer_record.h"
#include "platform/screen/text.h"

using namespace tvx;

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "woofer record: %s\n", what);
    std::abort();
}

constexpr float TransducerParams::*Numbers[] = {
    &TransducerParams::Fs,   &TransducerParams::Qm,   &TransducerParams::Qe,   &TransducerParams::Qt,
    &TransducerParams::Mms,  &TransducerParams::Vas,  &TransducerParams::Znom, &TransducerParams::Sd,
    &TransducerParams::Xmax, &TransducerParams::Zmax, &TransducerParams::Re,   &TransducerParams::Pe,
};

// Numbers compared bit for bit, so that a NaN read from a damaged file is kept as it was.
bool SameWoofer(const TransducerParams& a, const TransducerParams& b) {
    for (auto number : Numbers)
        if (std::memcmp(&(a.*number), &(b.*number), sizeof(float)) != 0) return false;
    return a.Name == b.Name && a.Maker == b.Maker && a.Verified == b.Verified && a.Notes == b.Notes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view record(reinterpret_cast<const char*>(data), size);
    const TransducerParams woofer = DecodeWooferRecord(record);
    if (TextLength(woofer.Name) > 16 || TextLength(woofer.Maker) > 16) Fail("name or maker past 16");
    if (TextLength(woofer.Verified) != 2 || TextLength(woofer.Notes) != 42) Fail("fixed field widths");

    const std::string image = EncodeWooferRecord(woofer);
    if (image.size() != static_cast<std::size_t>(WooferRecordSize)) Fail("record not 128 bytes");
    if (!SameWoofer(DecodeWooferRecord(image), woofer)) Fail("re-encoded record decodes differently");
    if (IsDeletedRecord(image) != IsDeletedRecord(record)) Fail("deleted mark changed by re-encoding");

    const std::string deleted = DeletedRecord(record);
    if (deleted.size() != static_cast<std::size_t>(WooferRecordSize) || !IsDeletedRecord(deleted))
        Fail("deleted record not marked");
    const TransducerParams kept = DecodeWooferRecord(deleted);
    TransducerParams expected = woofer;
    expected.Name = kept.Name;
    expected.Maker = kept.Maker;
    if (!SameWoofer(kept, expected)) Fail("deleting changed more than name and maker");

    const long count = RecordCountOf(static_cast<long>(size));
    if (count < 0 || count * WooferRecordSize > static_cast<long>(size) + WooferRecordSize / 2)
        Fail("record count out of the file");
    return 0;
}
