// A refusal seen as well as heard: the page flashes in inverse colours when the program next
// reads a key, and is then as it was; the sound log is the same with or without the flash.
#include <gtest/gtest.h>

#include <vector>

#include "shell/intro.h"

namespace tvx {
namespace {

// A host that keeps every page it is asked to show while no key is awaited.
struct ShownPages {
    std::vector<Page> pages;
    void attach(Console& con) {
        con.host.context = this;
        con.host.show = [](void* self, const Page& page, int) { static_cast<ShownPages*>(self)->pages.push_back(page); };
    }
};

// The intro refuses "4" with its low cue and is shown again for the next key.
void RefuseThenTakeAWay(Program& p) {
    p.con.queueKeys("4");
    ShowIntroMenu(p);
    p.con.queueKeys("1");
    ShowIntroMenu(p);
}

TEST(VisualBell, ARefusedKeyFlashesThePageOnlyWhenAsked) {
    for (const bool visualBell : {true, false}) {
        SCOPED_TRACE(visualBell);
        Program heard;
        RefuseThenTakeAWay(heard);

        Program p;
        ShownPages shown;
        shown.attach(p.con);
        p.con.visualBell = visualBell;
        RefuseThenTakeAWay(p);
        EXPECT_EQ(p.con.speaker.log, heard.con.speaker.log);
        EXPECT_TRUE(p.con.page.pixels == heard.con.page.pixels) << "the page is left as it was";
        ASSERT_EQ(shown.pages.size(), visualBell ? 1u : 0u);
        for (const Page& flash : shown.pages)
            for (std::size_t i = 0; i < flash.pixels.size(); i += 97)
                ASSERT_EQ(flash.pixels[i], heard.con.page.pixels[i] ^ 0x0F) << "pixel " << i;
    }
}

}  // namespace
}  // namespace tvx
