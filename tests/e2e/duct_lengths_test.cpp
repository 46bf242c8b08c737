// Every way into a vented design leaves ducts that tune the box the data sheet shows: the
// printed length of each duct, with the printed total area shared by the ducts of the way,
// resonates with the printed volume at the printed tuning; ducts that no usable length fits any
// more are printed as none.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/typed_road.h"
#include "tests/testing/helmholtz.h"
#include "tests/testing/screen.h"

namespace tvx::e2e {
namespace {

const std::string OneDuct = "\n7.36\nS";  // the vent screen: one duct of 7.36 cm
const std::string Reflex = "215" + OneDuct;  // row 5
const std::string Symmetric =
    "231"
    "0.025\n1\nx"
    "\n7.36\nS";  // Vab2 0.025, Alfat 1
const std::string Sheet = "92";

// A symmetric box for SW-250 used as a pair (Fc 90 Hz), with the ducts sized for the single
// woofer (Fc 67.1 Hz), as a file stored before the ducts followed the woofer.
constexpr const char* PairSymmetricBox =
    " 3            SW-250           (PUSH P. SEPAR. SERIE)\r\n"
    ".025,.0167,.1165,4.254471E-03,0,\"12-21-2024\"\r\n";

// The number after "= " on the printed line holding `label`.
float Printed(const std::string& sheet, const std::string& label) {
    const std::size_t at = sheet.find(label);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no line " << label << " in\n" << sheet;
        return 0;
    }
    return std::stof(sheet.substr(sheet.find("= ", at) + 1));
}

// A reflex box of row 5 for SW-250 with three ducts of 5.66 cm, stored with their count.
constexpr const char* ThreeDuctReflexBox =
    " 1            SW-250\r\n30,6.650105,7.779349E-02,.1,7.548E-03,0,\"12-21-2024\",3,\"\"\r\n";

// A reflex box of row 5 for SW-250 whose ducts were dropped (a file of an earlier version).
constexpr const char* ReflexBoxWithoutDucts =
    " 1            SW-250\r\n30,6.650105,7.779349E-02,0,0,0,\"12-21-2024\"\r\n";

// A symmetric load with 5 cm ducts, then the push-pull pair they are too short for.
const std::string DroppedByThePair = std::string(WooferC) +
                                     "231"
                                     "0.025\n1\nx"
                                     "\n5\nS" +
                                     "P3";

struct Way {
    const char* name;
    std::string keys;
    const char* boxFile = nullptr;  // put on the drive as BOX.BX first
    int ducts = 1;
};

TEST(DuctLengths, PrintedLengthTunesThePrintedBoxWhateverTheWayIn) {
    const Way ways[] = {
        {"fresh reflex", WooferA + Reflex + Sheet},
        {"fresh symmetric load", WooferC + Symmetric + Sheet},
        {"fresh reflex with two ducts",
         WooferA +
             std::string("215"
                         "2\n5.66\nS") +
             Sheet,
         nullptr, 2},
        {"four ducts after a push-pull pair",
         WooferA +
             std::string("215"
                         "4\n4.36\nS") +
             "P3" + Sheet,
         nullptr, 4},
        {"reflex box file with three ducts", "3BOX.BX\nS" + Sheet, ThreeDuctReflexBox, 3},
        {"reflex again after a symmetric load", WooferA + Reflex +
                                                    "231"
                                                    "0.05\n1\nx"
                                                    "\n5.66\nS" +
                                                    Reflex + Sheet},
        {"symmetric load again after a reflex", WooferC + Symmetric +
                                                    "215"
                                                    "\n5.66\nS" +
                                                    Symmetric + Sheet},
        {"symmetric load after a push-pull pair", WooferC + Symmetric + "P3" + Sheet},
        {"symmetric load after another woofer", WooferC + Symmetric + "3R1\nE" + Sheet},
        {"reflex after a push-pull pair", WooferA + Reflex + "P3" + Sheet},
        {"symmetric ducts too short for the pair, sized again", DroppedByThePair + OneDuct + Sheet},
        {"reflex box file without ducts, sized after the load", "3BOX.BX\nS" + OneDuct + Sheet,
         ReflexBoxWithoutDucts},
        {"reflex box file", "3BOX.BX\nS" + Sheet, StoredReflexBox},
        {"symmetric box file for a pair", "3BOX.BX\nS" + Sheet, PairSymmetricBox},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        TypedRoad road;
        if (way.boxFile) WriteBoxFile(road.drive.root, "BOX.BX", way.boxFile);
        EXPECT_TRUE(road.run(way.keys));
        const std::string sheet = road.printed();
        ASSERT_NE(sheet.find("Lunghezza di ogni condotto"), std::string::npos) << way.name;
        const bool symmetric = sheet.find("C. SIMMETRICO utilizzante") != std::string::npos;
        const float litres =
            Printed(sheet, symmetric ? "Volume interno box reflex" : "Volume  interno  del box");
        const float tuning =
            Printed(sheet, symmetric ? "Freq. di accordo  Fc=Fb" : "Frequenza di accordo box");
        const float area = Printed(sheet, "Area totale dei condotti");
        const float length = Printed(sheet, "Lunghezza di ogni condotto");
        EXPECT_GT(area, 0) << sheet;
        // The printed values carry one decimal each; their rounding moves the tuning by less
        // than 0.5 % for these boxes.
        EXPECT_NEAR(testing::HelmholtzHz(way.ducts, area, length, litres / 1000.0), tuning, 0.005 * tuning)
            << sheet;
    }
}

}  // namespace
}  // namespace tvx::e2e

namespace tvx::e2e {
namespace {

// Ducts that a keep-box run has to drop are asked for at once: the vent screen follows the
// run's evaluation, before the main menu.
TEST(DuctLengths, DroppedDuctsOpenTheVentScreenRightAfterTheRun) {
    for (const char* boxFile : {static_cast<const char*>(nullptr), ReflexBoxWithoutDucts}) {
        SCOPED_TRACE(boxFile ? "box file" : "push-pull pair");
        TypedRoad road;
        if (boxFile) WriteBoxFile(road.drive.root, "BOX.BX", boxFile);
        EXPECT_TRUE(road.run(boxFile ? "3BOX.BX\nS" : DroppedByThePair));
        EXPECT_TRUE(testing::ScreenShows(road.p, "Calcolo dei condotti con  DIAMETRO STANDARD"));
        EXPECT_EQ(road.p.box.VentArea, 0);
        EXPECT_FALSE(road.p.box.LastName.empty()) << "the box was evaluated first";
    }
}

}  // namespace
}  // namespace tvx::e2e
