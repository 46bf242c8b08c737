// A woofer typed by hand is what the user typed: correcting it keeps every answer left empty
// without a false incoherence, it never carries the note of a woofer before it, a failed store
// leaves it whole in memory, and a shorter maker leaves nothing of the longer one on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "archive/woofer_record.h"
#include "platform/screen/text.h"
#include "tests/e2e/typed_road.h"

namespace tvx::e2e {
namespace {

// Fields of a coherent woofer (cross-checks at 5 %), Qt left to the entry.
const std::string Answers = "30\n3\n0.4\n\n0.03\n0.05\n0.33\n8\n0.005\n6\n40\n100\nTESTWOOF\n";

std::string Grid(const RunRecord& run, const std::string& label) {
    for (const Snapshot& s : run.snapshots)
        if (s.label == label) return s.grid;
    ADD_FAILURE() << "no checkpoint " << label;
    return "";
}

// One row of a recorded grid, blank-padded to 80 bytes (the rows read here are plain ASCII).
std::string Row(const std::string& grid, int row) {
    std::istringstream in(grid);
    std::string line;
    for (int r = 1; r <= row && std::getline(in, line); ++r) {
    }
    return line + std::string(line.size() < 80 ? 80 - line.size() : 0, ' ');
}

const char* const Incoherent = "ATTENZIONE PRESENZA DI DATI INCOERENTI";

TEST(TypedWoofer, CorrectionRederivesOnlyADerivedBxL) {
    // Correction: Fs and Qm kept, Qe and Qt changed coherently, then every other answer empty
    // (Mms, Sd and Zmax also ask Cms, De and BxL) up to Zmax; BxL left empty or typed. The
    // first pass typed Zmax 40 (BxL derived from Qe 0.4) or BxL 9.21 (what Qe 0.4 implies,
    // 12 % above the 8.24 of Qe 0.5).
    const std::string correct =
        "C"
        "\n\n0.5\n0.4286\n" +
        std::string(9, '\n');
    struct Case {
        const char* firstZmax;
        const char* bxl;
        bool incoherent;
    };
    const Case cases[] = {{"40\n", "\n", false}, {"40\n", "7\n", true}, {"\n9.21\n", "\n", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.firstZmax) + c.bxl);
        std::string first = Answers;
        first.replace(first.find("6\n40\n") + 2, 3, c.firstZmax);
        TypedRoad road;
        const RunRecord run = road.runSteps({{"21" + first + "ACME\nS" + correct + c.bxl, "after_zmax"}});
        const std::string grid = Grid(run, "after_zmax");
        EXPECT_EQ(grid.find(Incoherent) != std::string::npos, c.incoherent) << grid;
        if (c.incoherent) continue;  // a typed BxL that contradicts Qe
        EXPECT_EQ(Row(grid, 5).substr(3, 16), "Fs    =  30.0 Hz");
        EXPECT_EQ(Row(grid, 5).substr(62, 10), "Qe  = 0.50");
        EXPECT_EQ(Row(grid, 14).substr(33, 16), "Zmax =  40.0 Ohm");
        EXPECT_EQ(Row(grid, 14).substr(3, 17), "Re    =  6.0  Ohm");
        EXPECT_NE(Row(grid, 26).find("( Pe ) = "), std::string::npos) << "the next question";
        EXPECT_FLOAT_EQ(road.p.woofer.Mms, 0.03f);
    }
}

TEST(TypedWoofer, StartsWithoutTheNoteOfTheArchiveWooferBefore) {
    TypedRoad road;
    // Record 1 (note "misure 1994") processed, back to the intro, a woofer typed and appended.
    EXPECT_TRUE(
        road.run("1R1\nEk"
                 "6"
                 "21" +
                 Answers +
                 "ACME\nS"
                 "MC"
                 "N"
                 "E"));
    const std::string archive = ReadWholeFile(ArchiveFile(road.drive.root));
    ASSERT_EQ(archive.size(), 5u * 128);
    const TransducerParams stored = DecodeWooferRecord(std::string_view(archive).substr(4 * 128));
    EXPECT_EQ(stored.Name, "TESTWOOF");
    EXPECT_EQ(stored.Notes, Spaces(42));
    EXPECT_EQ(road.p.woofer.Notes, "");
}

TEST(TypedWoofer, FailedStoreKeepsItForADesign) {
    TypedRoad road;
    std::filesystem::remove_all(road.drive.root / "HFX" / "Woofers");
    const RunRecord run = road.runSteps({{"21" + Answers +
                                              "ACME\nS"
                                              "M",
                                          "store_error"},
                                         {"k", "main_menu"},
                                         {"215"
                                          "\n15.36\nS",
                                          "designed"},
                                         {"8", "summary"}});
    EXPECT_NE(Grid(run, "store_error").find("ERRORE ACCESSO ARCHIVIO N. 76"), std::string::npos);
    EXPECT_NE(Row(Grid(run, "main_menu"), 6).find("Woofer : ACME TESTWOOF"), std::string::npos)
        << Grid(run, "main_menu");
    EXPECT_NE(Row(Grid(run, "designed"), 6).find("Woofer : ACME TESTWOOF in BOX REFLEX"), std::string::npos)
        << Grid(run, "designed");
    const std::string summary = Grid(run, "summary");
    EXPECT_NE(summary.find("TABELLA RIASSUNTIVA DEI DATI DI : TESTWOOF"), std::string::npos) << summary;
    EXPECT_NE(summary.find("BxL    =  8.01  T/m"), std::string::npos) << summary;
}

TEST(TypedWoofer, ShorterMakerInCorrectionClearsTheLongerOne) {
    for (const std::string maker : {"ACME-LOUDSPEAKR", "ACME-LOUDSPEAKER"}) {
        TypedRoad road;
        // Correction: every answer kept but the maker.
        const RunRecord run = road.runSteps({{"21" + Answers + maker +
                                                  "\nS"
                                                  "C" +
                                                  std::string(16, '\n') + "AB\n",
                                              "verified_question"}});
        const std::string row = Row(Grid(run, "verified_question"), 17);
        EXPECT_EQ(row.substr(33, 26), "PRODUTT. : AB" + Spaces(13)) << maker;
        EXPECT_EQ(row.substr(59, 18), "DATI MISURATI : SI") << maker;
    }
}

}  // namespace
}  // namespace tvx::e2e
