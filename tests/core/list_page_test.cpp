// The list page: the window of rows over a list, the marked row, its keys and its ends.
#include <gtest/gtest.h>

#include <string>

#include "core/frame.h"
#include "core/list_page.h"
#include "platform/errors/numbered_error.h"
#include "platform/screen/colours.h"
#include "tests/testing/screen.h"

namespace tvx {
namespace {

using testing::TextAt;

ListPage Numbers(Program& p, std::size_t count) {
    ListPage page;
    page.drawFrame = [&p] { DrawPageFrame(p); };
    page.heading = "HEADING";
    page.columns = "ROW";
    page.count = count;
    page.row = [](std::size_t i) { return "row " + std::to_string(i + 1); };
    return page;
}

std::optional<std::size_t> Choose(Program& p, std::size_t count, const char* keys) {
    p.con.queueKeys(keys);
    const std::optional<std::size_t> taken = ChooseFromList(p, Numbers(p, count));
    EXPECT_TRUE(p.con.keys.empty()) << keys;
    return taken;
}

// The page as it stands when the keys run out, the list still waiting for a key.
void ShownAfter(Program& p, std::size_t count, const char* keys) {
    p.con.queueKeys(keys);
    EXPECT_THROW(ChooseFromList(p, Numbers(p, count)), KeysExhausted) << keys;
}

TEST(ListPage, WindowOfRowsWithTheMarkedOneInCyan) {
    Program p;
    ShownAfter(p, 13, "{DOWN}");
    EXPECT_EQ(TextAt(p, 10, 3, 7), "HEADING");
    EXPECT_EQ(TextAt(p, 12, 5, 3), "ROW");
    EXPECT_EQ(TextAt(p, 13, 3, 7), "  row 1");
    EXPECT_EQ(TextAt(p, 14, 3, 7), "> row 2");
    EXPECT_EQ(p.con.page.cell(14, 5).colour, colour::Cyan);
    EXPECT_EQ(p.con.page.cell(13, 5).colour, colour::White);
    EXPECT_EQ(TextAt(p, 24, 3, 8), "  row 12");  // the 13th waits below the window
    EXPECT_EQ(TextAt(p, 25, 66, 12), "RIGA 2 DI 13");
}

TEST(ListPage, KeysAndTheEndsOfTheList) {
    struct Case {
        std::size_t count;
        const char* keys;
        std::optional<std::size_t> taken;
        int refusals;
    } cases[] = {
        {1, "{ENTER}", 0, 0},
        {1, "{DOWN}{UP}{PGDN}{PGUP}{END}{HOME}x{ENTER}", 0, 7},  // nowhere to go
        {3, "{ESC}", std::nullopt, 0},
        {13, "{PGDN}{ENTER}", 12, 0},
        {13, "{PGDN}{PGDN}{ENTER}", 12, 1},
        {25, "{PGDN}{PGDN}{PGUP}{UP}{ENTER}", 11, 0},
        {25, "{END}{DOWN}{ENTER}", 24, 1},
    };
    for (const Case& c : cases) {
        Program p;
        EXPECT_EQ(Choose(p, c.count, c.keys), c.taken) << c.keys;
        EXPECT_EQ(testing::CueCount(p, "L15O0F"), c.refusals) << c.keys;
    }
}

// The window follows the mark, and at the end of the list it stays full.
TEST(ListPage, TheMarkedRowIsAlwaysInTheWindow) {
    Program p;
    ShownAfter(p, 30, "{PGDN}{PGDN}{UP}");
    // The window stays full at the end: rows 19 to 30.
    EXPECT_EQ(TextAt(p, 13, 3, 8), "  row 19");
    EXPECT_EQ(TextAt(p, 18, 3, 8), "> row 24");
    EXPECT_EQ(TextAt(p, 24, 3, 8), "  row 30");
}

}  // namespace
}  // namespace tvx
