// Encoding and decoding of the 128-byte woofer archive record.
#include "archive/woofer_record.h"

#include <algorithm>
#include <array>

#include "platform/files/field_forms.h"
#include "platform/files/files.h"
#include "platform/screen/cp437.h"
#include "platform/screen/text.h"

namespace tvx {

namespace {
constexpr std::size_t NameOffset = 48, NameLengthOffset = 64, MakerLengthOffset = 66, MakerOffset = 68,
                      VerifiedOffset = 84, NotesOffset = 86;
constexpr std::size_t TextWidth = 16, VerifiedWidth = 2, NotesWidth = 42;
static_assert(NotesOffset + NotesWidth == WooferRecordSize);

constexpr std::array<float TransducerParams::*, 12> Numbers = {
    &TransducerParams::Fs,   &TransducerParams::Qm,   &TransducerParams::Qe,   &TransducerParams::Qt,
    &TransducerParams::Mms,  &TransducerParams::Vas,  &TransducerParams::Znom, &TransducerParams::Sd,
    &TransducerParams::Xmax, &TransducerParams::Zmax, &TransducerParams::Re,   &TransducerParams::Pe,
};
static_assert(Numbers.size() * 4 == NameOffset);

// A text field: code page 437, left-justified, blank-padded or cut to its width.
std::string FieldBytes(std::string_view utf8, std::size_t width) {
    std::string bytes = ToCp437(utf8);
    bytes.resize(width, ' ');
    return bytes;
}

int16_t LengthWord(std::string_view utf8) {
    return static_cast<int16_t>(std::min<std::size_t>(TextLength(utf8), 32767));
}

std::string Padded(std::string_view record) {
    std::string image(record.substr(0, WooferRecordSize));
    image.resize(WooferRecordSize, '\0');
    return image;
}

// The first `length` characters of a text field; lengths outside the field are cut to it.
std::string_view StoredText(std::string_view image, std::size_t offset, std::size_t lengthOffset) {
    const int length = std::clamp<int>(BytesToInteger(image.substr(lengthOffset, 2)), 0, TextWidth);
    return image.substr(offset, static_cast<std::size_t>(length));
}
}  // namespace

std::string EncodeWooferRecord(const TransducerParams& w) {
    std::string image;
    image.reserve(WooferRecordSize);
    for (float TransducerParams::*number : Numbers) image += SingleToBytes(w.*number);
    image += FieldBytes(w.Name, TextWidth);
    image += IntegerToBytes(LengthWord(w.Name));
    image += IntegerToBytes(LengthWord(w.Maker));
    image += FieldBytes(w.Maker, TextWidth);
    image += FieldBytes(w.Verified, VerifiedWidth);
    image += FieldBytes(w.Notes, NotesWidth);
    return image;
}

TransducerParams DecodeWooferRecord(std::string_view record) {
    const std::string image = Padded(record);
    const std::string_view view = image;
    TransducerParams w;
    for (std::size_t i = 0; i < Numbers.size(); ++i) w.*Numbers[i] = BytesToSingle(view.substr(4 * i, 4));
    w.Name = FromCp437(StoredText(view, NameOffset, NameLengthOffset));
    w.Maker = FromCp437(StoredText(view, MakerOffset, MakerLengthOffset));
    w.Verified = FromCp437(view.substr(VerifiedOffset, VerifiedWidth));
    w.Notes = FromCp437(view.substr(NotesOffset, NotesWidth));
    return w;
}

bool IsDeletedRecord(std::string_view record) {
    const std::string image = Padded(record);
    const std::string_view maker = StoredText(image, MakerOffset, MakerLengthOffset);
    return std::all_of(maker.begin(), maker.end(), [](char c) { return c == '+'; });
}

std::string DeletedRecord(std::string_view record) {
    std::string image = Padded(record);
    image.replace(NameOffset, TextWidth, TextWidth, '+');
    image.replace(MakerOffset, TextWidth, TextWidth, '+');
    return image;
}

long RecordCountOf(long fileLengthBytes) {
    // Nearest integer, a half going to the even neighbour.
    long count = fileLengthBytes / WooferRecordSize;
    const long rest = fileLengthBytes % WooferRecordSize;
    if (rest > WooferRecordSize / 2 || (rest == WooferRecordSize / 2 && count % 2 == 1)) ++count;
    return count;
}

}  // namespace tvx
