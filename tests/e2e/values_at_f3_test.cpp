// The box data sheet prints the maximum power and SPL at F3 (at Fl) of the design on screen
// only: a design whose F3 is not found, or whose Fl lies below the grid, prints no such values,
// never those of the design before nor zeros.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/typed_road.h"

namespace tvx::e2e {
namespace {

TEST(ValuesAtF3, NewDesignWithoutF3PrintsNoPowerOfTheDesignBefore) {
    TypedRoad road;
    const std::string woofer = "2430\n3\n0.4\n\n0.03\n0.05\n0.1\n8\n0.005\n6\n40\n100\nWEX\nACME\nSEk";
    const std::string closedBox =
        "221"
        "0.05\nk";  // 50 l
    const std::string tinyBox =
        "11"
        "0.0001\nk";  // 0.1 l: no point near -3 dB
    const std::string graph3ThenSheet =
        "73x"
        "92";
    EXPECT_TRUE(road.run(woofer + closedBox + graph3ThenSheet + tinyBox + graph3ThenSheet));

    const std::string printed = road.printed();
    const std::size_t second = printed.find("TABELLA 2", printed.find("TABELLA 2") + 1);
    ASSERT_NE(second, std::string::npos) << printed;
    const std::string first = printed.substr(0, second), last = printed.substr(second);
    EXPECT_NE(first.find("Potenza elett. max ad  F3"), std::string::npos) << first;
    EXPECT_NE(first.find("Max press. acustica ad F3"), std::string::npos) << first;
    EXPECT_NE(last.find("Volume  interno  del box   =   0.1  Lt"), std::string::npos) << last;
    EXPECT_NE(last.find("(F3) =   1.0  Hz"), std::string::npos) << last;
    EXPECT_EQ(last.find("ad  F3"), std::string::npos) << last;
    EXPECT_EQ(last.find("ad F3"), std::string::npos) << last;
}

// The symmetric load prints the values at Fl only where the power sweep found them: an Fl
// below the grid (BW12-SUB of the examples, way 5 with AlfaT 4 and q 0.689: Fl 9.1 Hz) prints
// neither line rather than 0.0 W and 0.0 dB.
TEST(ValuesAtF3, FlBelowTheGridPrintsNoValuesAtFl) {
    TempDrive drive;
    Program p;
    drive.attach(p, false);  // the first start puts the example woofers in
    const auto printed = testing::RecordPrinted(p.con.printer);
    const std::string keys =
        "1WBW12-SUB\nx"
        "235"
        "4\n0.689\nx"
        "\n10\nS"  // one duct of 10 cm
        "73x"
        "92";
    EXPECT_TRUE(RunHeadless(p.con, keys, {}, [&] { StartProgram(p); }).keysExhausted);
    const std::string sheet = FromCp437(*printed);
    EXPECT_NE(sheet.find("Frequenza inferiore   (Fl) =   9.1  Hz"), std::string::npos) << sheet;
    EXPECT_EQ(sheet.find("ad  Fl"), std::string::npos) << sheet;
    EXPECT_EQ(sheet.find("ad Fl"), std::string::npos) << sheet;
}

}  // namespace
}  // namespace tvx::e2e
