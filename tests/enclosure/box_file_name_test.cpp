// Which typed names the box store takes.
#include "enclosure/box_file_name.h"

#include <gtest/gtest.h>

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
    };
    for (const Case& c : cases) EXPECT_EQ(StoreNameAccepted(c.name), c.accepted) << c.name;
}

TEST(BoxFileName, LeavesBoxDirectory) {
    for (const char* name : {"..", ".", "..\\WOOFERS\\WOOFERS.NEW", "\\HFX\\X", "../x", "a/b"})
        EXPECT_TRUE(LeavesBoxDirectory(name)) << name;
    for (const char* name : {"MYBOX.BX", "A.B", ".BX", "C:BOX"})
        EXPECT_FALSE(LeavesBoxDirectory(name)) << name;
}

}  // namespace
}  // namespace tvx
