// The 128-byte record of the woofer archive.
#include <gtest/gtest.h>

#include "tests/archive/archive_fixture.h"

namespace tvx {
namespace {

// A record written out by hand, field by field.
std::string HandWrittenRecord() {
    std::string r;
    auto single = [&](const char* le4) { r.append(le4, 4); };
    single("\x00\x00\xF0\x41");  // Fs 30
    single("\x00\x00\x40\x40");  // Qm 3
    single("\x00\x00\x00\x3F");  // Qe 0.5
    single("\x00\x00\x80\x3E");  // Qt 0.25
    single("\x00\x00\x80\x3E");  // Mms 0.25
    single("\x00\x00\x80\x3F");  // Vas 1
    single("\x00\x00\x00\x41");  // Znom 8
    single("\x00\x00\x00\x3F");  // Sd 0.5
    single("\x00\x00\x80\x3E");  // Xmax 0.25
    single("\x00\x00\x20\x42");  // Zmax 40
    single("\x00\x00\xC0\x40");  // Re 6
    single("\x00\x00\xC8\x42");  // Pe 100
    r += "AW200           ";  // name, 16
    r.append("\x05\x00", 2);  // name length
    r.append("\x07\x00", 2);  // maker length
    r += "AURALIS         ";  // maker, 16
    r += "SI";
    r += "nota \x8A";  // code page 437 for "è"
    r += std::string(36, ' ');
    return r;
}

TransducerParams HandWrittenWoofer() {
    TransducerParams w;
    w.Fs = 30, w.Qm = 3, w.Qe = 0.5f, w.Qt = 0.25f, w.Mms = 0.25f, w.Vas = 1, w.Znom = 8, w.Sd = 0.5f,
    w.Xmax = 0.25f, w.Zmax = 40, w.Re = 6, w.Pe = 100;
    w.Name = "AW200", w.Maker = "AURALIS", w.Verified = "SI", w.Notes = "nota è";
    w.Ragg = 2.5f, w.ArchiveRecordNo = 7;  // not stored
    return w;
}

TEST(WooferRecord, EncodesFieldByField) {
    const std::string expected = HandWrittenRecord();
    ASSERT_EQ(expected.size(), 128u);
    EXPECT_EQ(EncodeWooferRecord(HandWrittenWoofer()), expected);
}

TEST(WooferRecord, DecodesTextsByTheirLengthWords) {
    const TransducerParams w = DecodeWooferRecord(HandWrittenRecord());
    EXPECT_EQ(w.Fs, 30);
    EXPECT_EQ(w.Qe, 0.5f);
    EXPECT_EQ(w.Pe, 100);
    EXPECT_EQ(w.Name, "AW200");
    EXPECT_EQ(w.Maker, "AURALIS");
    EXPECT_EQ(w.Verified, "SI");
    EXPECT_EQ(w.Notes, "nota è" + std::string(36, ' '));  // always 42 characters
    EXPECT_EQ(w.Ragg, 0);
    EXPECT_EQ(w.ArchiveRecordNo, 0);
}

TEST(WooferRecord, TextsAreCutToTheirFields) {
    TransducerParams w = HandWrittenWoofer();
    w.Name = "ABCDEFGHIJKLMNOP";  // exactly 16
    w.Verified = "S";
    w.Notes = std::string(50, 'x');
    const std::string r = EncodeWooferRecord(w);
    ASSERT_EQ(r.size(), 128u);
    EXPECT_EQ(r.substr(48, 16), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(r.substr(64, 2), std::string("\x10\x00", 2));
    EXPECT_EQ(r.substr(68, 16), "AURALIS         ");
    EXPECT_EQ(r.substr(84, 2), "S ");
    EXPECT_EQ(r.substr(86), std::string(42, 'x'));
    EXPECT_EQ(DecodeWooferRecord(r).Name, "ABCDEFGHIJKLMNOP");
}

TEST(WooferRecord, DeletedRule) {
    const std::string inUse = HandWrittenRecord();
    EXPECT_FALSE(IsDeletedRecord(inUse));

    const std::string deleted = DeletedRecord(inUse);
    EXPECT_TRUE(IsDeletedRecord(deleted));
    EXPECT_EQ(deleted.substr(48, 16), std::string(16, '+'));
    EXPECT_EQ(deleted.substr(68, 16), std::string(16, '+'));
    // Numbers, length words, Verified and Notes keep their bytes.
    EXPECT_EQ(deleted.substr(0, 48), inUse.substr(0, 48));
    EXPECT_EQ(deleted.substr(64, 4), inUse.substr(64, 4));
    EXPECT_EQ(deleted.substr(84), inUse.substr(84));
    // Read back: as many "+" as each length word says.
    EXPECT_EQ(DecodeWooferRecord(deleted).Name, "+++++");
    EXPECT_EQ(DecodeWooferRecord(deleted).Maker, "+++++++");

    std::string emptyMaker = inUse;
    emptyMaker.replace(66, 2, std::string("\x00\x00", 2));
    EXPECT_TRUE(IsDeletedRecord(emptyMaker));

    TransducerParams plusMaker = HandWrittenWoofer();
    plusMaker.Maker = "+++";
    EXPECT_TRUE(IsDeletedRecord(EncodeWooferRecord(plusMaker)));
    plusMaker.Maker = "++x";
    EXPECT_FALSE(IsDeletedRecord(EncodeWooferRecord(plusMaker)));
}

TEST(WooferRecord, DamagedLengthWordsStayInsideTheField) {
    std::string r = HandWrittenRecord();
    r.replace(64, 2, std::string("\x50\x00", 2));  // 80
    r.replace(66, 2, std::string("\xFF\xFF", 2));  // -1
    const TransducerParams w = DecodeWooferRecord(r);
    EXPECT_EQ(w.Name, "AW200           ");
    EXPECT_EQ(w.Maker, "");
    EXPECT_EQ(DecodeWooferRecord("short").Name, "");
}

TEST(WooferRecord, RecordCountIsTheNearestInteger) {
    struct Case {
        long bytes, count;
    };
    const Case cases[] = {{0, 0}, {128, 1}, {640, 5}, {63, 0}, {65, 1}, {192, 2}, {320, 2}, {200, 2}};
    for (const Case& c : cases) EXPECT_EQ(RecordCountOf(c.bytes), c.count) << c.bytes;
}

}  // namespace
}  // namespace tvx
