// The stored boxes listed at the box-name prompts: F1 or "?" opens the list, the arrows and the
// page keys step, Enter takes the box into the prompt, Escape goes back to it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "enclosure/box_file_list.h"
#include "enclosure/enclosure.h"
#include "platform/errors/numbered_error.h"
#include "platform/files/files.h"
#include "platform/screen/text.h"
#include "tests/testing/screen.h"

namespace tvx {
namespace {

using testing::TextAt;

class BoxList : public ::testing::Test {
protected:
    void SetUp() override { p.con.files.makeDirs("\\HFX\\SPEAKERS"); }
    void Put(const std::string& name, const std::string& bytes) {
        std::ofstream(p.con.files.resolve("\\HFX\\SPEAKERS\\" + name), std::ios::binary) << bytes;
    }
    // A closed box of the woofer `woofer` by ACME, stored on 01-02-2025.
    void PutClosedBox(const std::string& name, const std::string& woofer) {
        Put(name, " 2            " + woofer + "\r\n.03,1.5,\"01-02-2025\",\"ACME\"\r\n");
    }
    Program p;
};

TEST_F(BoxList, ListsDateWooferAndType) {
    PutClosedBox("B.BX", "W200");
    Put("A.BX", " 1            W300\r\n35,7,.05,.12,.0078,0,\"03-04-2026\"\r\n");
    Put("JUNK.TXT", "not a box");
    Put(".tvx-half-written", "");
    const std::vector<StoredBoxEntry> boxes = StoredBoxes(p);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].fileName, "A.BX");
    EXPECT_EQ(Trim(boxes[0].row), "A.BX          03-04-2026  W300                              BOX REFLEX");
    EXPECT_EQ(Trim(boxes[1].row), "B.BX          01-02-2025  W200             ACME             BOX CHIUSO");
    EXPECT_EQ(Trim(boxes[2].row), "JUNK.TXT      -- non leggibile come box --");
}

TEST_F(BoxList, F1OrAQuestionMarkPicksTheBoxToLoad) {
    PutClosedBox("A.BX", "W100");
    PutClosedBox("B.BX", "W200");
    for (const char* ask : {"{F1}", "?{ENTER}", "XY{F1}"}) {
        SCOPED_TRACE(ask);
        p.state.keepBox = DesignAnew;
        p.con.queueKeys(std::string(ask) + "{DOWN}{ENTER}S");
        LoadBox(p);
        EXPECT_EQ(p.state.boxFileName, "B.BX");
        EXPECT_EQ(p.woofer.Name, "W200");
        EXPECT_EQ(p.state.keepBox, KeepBox);
    }
}

TEST_F(BoxList, EscapeBackAndEnterFillsThePrompt) {
    PutClosedBox("A.BX", "W100");
    p.con.queueKeys("?{ENTER}{ESC}");
    EXPECT_THROW(LoadBox(p), KeysExhausted);
    EXPECT_EQ(TextAt(p, 8, 45, 28), "INSERISCI NOME ED ESTENSIONE");
    p.con.queueKeys("?{ENTER}{ENTER}");
    EXPECT_THROW(LoadBox(p), KeysExhausted);  // the question waits
    EXPECT_EQ(TextAt(p, 14, 53, 4), "A.BX");
    EXPECT_EQ(TextAt(p, 19, 43, 32), "      SEI SICURO ?   (s/n)      ");
}

// The store lists them too, to store over one of them.
TEST_F(BoxList, TheStorePicksANameFromTheList) {
    PutClosedBox("OLD.BX", "W100");
    p.woofer.Name = "W999";
    p.box.BoxKind = ClosedBox;
    p.box.Vb = 0.04f;
    p.con.queueKeys("{F1}{ENTER}S");
    StoreBox(p);
    EXPECT_EQ(StoredBoxes(p).size(), 1u);
    EXPECT_NE(StoredBoxes(p)[0].row.find("W999"), std::string::npos);
}

// With no box stored the list does not open: the refusal cue, and the prompt again.
TEST_F(BoxList, NoBoxStoredIsRefused) {
    p.con.queueKeys("{F1}");
    EXPECT_THROW(LoadBox(p), KeysExhausted);
    const std::vector<std::string> cues = {"O4L30AC", "L15O0F", "tone 1000 2", "O4L30AC"};
    EXPECT_EQ(p.con.speaker.log, cues);
    EXPECT_EQ(TextAt(p, 8, 45, 28), "INSERISCI NOME ED ESTENSIONE");
}

}  // namespace
}  // namespace tvx
