// The program information page.
#include <gtest/gtest.h>

#include <string>

#include "platform/screen/text.h"
#include "utilities/utilities.h"

namespace tvx {
namespace {

TEST(ProgramInfo, ShowsTheParagraphAndClosesOnAnyKey) {
    for (const char* key : {"x", "{ESC}", "{F1}"}) {
        Program p;
        p.con.queueKeys(key);
        ShowProgramInfo(p);
        EXPECT_TRUE(p.con.keys.empty()) << key;
        EXPECT_EQ(p.con.speaker.log, (std::vector<std::string>{"tone 1000 2", "tone 800 2"})) << key;
        EXPECT_EQ(Mid(p.con.page.rowText(5), 1, 75),
                  "     Questo programma permette in modo interattivo  l'approccio al problema");
        EXPECT_EQ(Mid(p.con.page.rowText(9), 6, 70),
                  "Esso è stato sviluppato in più fasi intorno alla rappresentazione gra_");
        EXPECT_EQ(TrimRight(p.con.page.rowText(22)), "     distinti da quelli dei quali qui ci occupiamo .");
        EXPECT_EQ(Mid(p.con.page.rowText(4), 2, 78), Spaces(78));
        EXPECT_EQ(Mid(p.con.page.rowText(23), 2, 78), Spaces(78));
    }
}

}  // namespace
}  // namespace tvx
