// A box comes back with the woofer it was designed for, also when two makers use one name: the
// box file names the maker, and the archive's record of that maker is preferred.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "jobs/box_export.h"
#include "tests/e2e/typed_road.h"
#include "tests/testing/temp_dir.h"

namespace tvx::e2e {
namespace {

// Two makers' W10, ALPHA's first in the archive, with tunings that tell them apart.
std::vector<TransducerParams> TwoW10() {
    std::vector<TransducerParams> woofers = SampleWoofers();
    woofers[0].Maker = "ALPHA", woofers[0].Name = "W10";
    woofers[1].Maker = "BETA", woofers[1].Name = "W10";
    return woofers;
}

std::string ClosedW10(const std::string& afterDate) {
    return " 2            W10\r\n.05,0,\"03-14-1996\"" + afterDate + "\r\n";
}

TEST(BoxWooferMaker, LoadPrefersTheStoredMakerElseTheFirst) {
    struct Case {
        const char* what;
        std::string afterDate;
        const char* maker;
    };
    const Case cases[] = {
        {"the second maker", ",\"BETA\"", "BETA"},
        {"a maker in another case", ",\"beta\"", "BETA"},
        {"a file of an earlier version", "", "ALPHA"},
        {"a maker the archive lacks", ",\"GAMMA\"", "ALPHA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypedRoad road;
        WriteArchive(road.drive.root, TwoW10());
        WriteBoxFile(road.drive.root, "BOX.BX", ClosedW10(c.afterDate));
        EXPECT_TRUE(road.run("3BOX.BX\nS"));
        EXPECT_EQ(road.p.woofer.Maker, c.maker);
        EXPECT_EQ(road.p.woofer.Fs, c.maker == std::string("BETA") ? 40 : 30);
    }
}

TEST(BoxWooferMaker, StoredBoxReloadsAndExportsWithItsMaker) {
    TypedRoad road;
    WriteArchive(road.drive.root, TwoW10());
    WriteBoxFile(road.drive.root, "OLD.BX", ClosedW10(",\"BETA\""));
    // Load, store again under a new name, then load the new file.
    EXPECT_TRUE(
        road.run("3OLD.BX\nS"
                 "5NEW.BX\nS"
                 "6"
                 "3NEW.BX\nS"));
    EXPECT_EQ(road.p.woofer.Maker, "BETA");
    EXPECT_EQ(road.p.woofer.Fs, 40);

    Program exporting;
    road.drive.attach(exporting);
    const testing::TempDir out;
    ExportRequest request;
    request.boxFile = "NEW.BX";
    request.frd = (out.path / "NEW.frd").string();
    std::ostringstream errors;
    ASSERT_EQ(ExportBox(exporting, request, errors), 0) << errors.str();
    EXPECT_EQ(exporting.woofer.Maker, "BETA");
}

}  // namespace
}  // namespace tvx::e2e
