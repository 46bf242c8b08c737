// Which typed names the box store takes.
#include "enclosure/box_file_name.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tvx {
namespace {

TEST(BoxFileName, StoreAcceptsEightCharactersOrEightDotThree) {
    struct Case {
        const char* name;
        bool accepted;
    };
    const Case cases[] = {
        {"A", true},
        {"ABCDEFGH", true},  // 8 without a dot
        {"ABCDEFGHI", false},  // 9 without a dot
        {"ABCDEFGH.BX", true},
        {"ABCDEFGH.BOX", true},  // 8.3, 12 characters
        {"A.", true},  // empty extension
        {"ABC.BOXX", false},  // 4 characters after the dot
        {"A.LONGEXT", false},
        {"ABCDEFGHI.B", false},  // first dot is the 10th character
        {"ABCDEFGHIJK.", false},
        {"ABCDEFGH.B.XY", false},  // 13 characters
        {"mybox.bx", true},  // case is kept, not judged
        {"ÀÈÌÒÙÀÈÌ.BOX", true},  // characters, not bytes
        {"..", false},  // would leave the box directory
        {".", false},
        {"..\\AUTOEXEC", false},
        {"\\X.BX", false},
        {"A/B.BX", false},
        {"A..B", false},
        {"C:BOX", false},  // the characters a box file's name cannot bear
        {"?", false},
        {"A\x01B", false},  // a control character
        {"A\x7f", false},
        {"A-B_C~1.B#X", true},  // what the rule leaves alone
    };
    for (const Case& c : cases) EXPECT_EQ(StoreNameAccepted(c.name), c.accepted) << c.name;
}

TEST(BoxFileName, EveryUnbearableCharacterIsRefusedByName) {
    for (const char c : std::string_view(R"("*+,:;<=>?[]|)")) {
        const std::string name = std::string("A") + c + "B.BX";
        EXPECT_EQ(StoreNameRefusal(name), std::string("CARATTERE ILLEGALE : ") + c) << name;
    }
    EXPECT_EQ(StoreNameRefusal("A\tB"), "CARATTERE ILLEGALE : CONTROLLO");
    EXPECT_EQ(StoreNameRefusal("ABCDEFGH.BOX"), "");  // at the limit
    EXPECT_EQ(StoreNameRefusal("ABCDEFGH.BOXX"), "MAX 8 CARATTERI + .3 DI EST. !");  // just past it
}

TEST(BoxFileName, LeavesBoxDirectory) {
    for (const char* name : {"..", ".", "..\\WOOFERS\\WOOFERS.NEW", "\\HFX\\X", "../x", "a/b"})
        EXPECT_TRUE(LeavesBoxDirectory(name)) << name;
    for (const char* name : {"MYBOX.BX", "A.B", ".BX", "C:BOX"})
        EXPECT_FALSE(LeavesBoxDirectory(name)) << name;
}

}  // namespace
}  // namespace tvx
