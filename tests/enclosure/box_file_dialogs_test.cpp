// Storing the box from the main menu and loading it from the intro menu, through the drive.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "enclosure/enclosure.h"
#include "platform/errors/numbered_error.h"
#include "platform/screen/colours.h"
#include "platform/screen/text.h"
#include "tests/testing/screen.h"

namespace tvx {
namespace {

using testing::TextAt;

constexpr int Panel = 41;

class BoxFileDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        p.con.files.makeDirs("\\HFX\\SPEAKERS");
        SetReflex(p);
    }

    static void SetReflex(Program& q) {
        q.woofer.Name = "W200";
        q.woofer.Maker = "BETA";
        q.box.BoxKind = BassReflex;
        q.box.Fb = 35.5f, q.box.Qb = 7, q.box.Vb = 0.0625f;
        q.box.VentLength = 0.12f, q.box.VentArea = 0.0078f;
        q.state.boxTypeText = "BOX REFLEX";
    }

    std::string BoxFilePath(const std::string& name) {
        return p.con.files.resolve("\\HFX\\SPEAKERS\\" + name).string();
    }
    bool BoxFileExists(const std::string& name) { return p.con.files.exists("\\HFX\\SPEAKERS\\" + name); }
    std::string FileBytes(const std::string& name) {
        std::ifstream in(BoxFilePath(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void PutFile(const std::string& name, const std::string& bytes) {
        std::ofstream(BoxFilePath(name), std::ios::binary) << bytes;
    }
    void Store(const std::string& keys) {
        p.con.queueKeys(keys);
        StoreBox(p);
    }
    void Load(const std::string& keys) {
        p.con.queueKeys(keys);
        LoadBox(p);
    }
    int LoadError(const std::string& keys) {
        try {
            Load(keys);
        } catch (const NumberedError& e) {
            return e.number;
        }
        return 0;
    }
    bool Heard(std::string_view cue) const {
        return std::find(p.con.speaker.log.begin(), p.con.speaker.log.end(), cue) != p.con.speaker.log.end();
    }

    Program p;
};

// ---- storing ----

TEST_F(BoxFileDialogs, StoredBytesMatchTheFileWrittenByHand) {
    const std::string date = p.con.date();
    struct Case {
        const char* what;
        void (*set)(Program&);
        std::string bytes;
    };
    const Case cases[] = {
        {"reflex", [](Program&) {},
         " 1            W200\r\n35.5,7,.0625,.12,.0078,0,\"" + date + "\",1,\"BETA\"\r\n"},
        {"reflex of three ducts", [](Program& q) { q.box.VentDucts = 3; },
         " 1            W200\r\n35.5,7,.0625,.12,.0078,0,\"" + date + "\",3,\"BETA\"\r\n"},
        {"closed",
         [](Program& q) {
             q.box.BoxKind = ClosedBox, q.box.Vb = 0.03f, q.woofer.Ragg = 1.5f;
             q.box.Vab2 = 0.03f;
         },
         " 2            W200\r\n.03,1.5,\"" + date + "\",\"BETA\"\r\n"},
        {"symmetric",
         [](Program& q) {
             q.box.BoxKind = SymmetricLoad, q.box.Vab2 = 0.04f, q.box.Vb1 = 0.025f;
             q.box.VentLength = 0.085f, q.box.VentArea = 0.00314f, q.woofer.Ragg = 0.47f;
         },
         " 3            W200\r\n.04,.025,.085,.00314,.47,\"" + date + "\",1,\"BETA\"\r\n"},
        {"push-pull", [](Program& q) { q.state.pushPullLabel = " (PUSH P. AFFR. SERIE)"; },
         " 1            W200             (PUSH P. AFFR. SERIE)\r\n35.5,7,.0625,.12,.0078,0,\"" + date +
             "\",1,\"BETA\"\r\n"},
        {"B6", [](Program& q) { q.box.B6On = 1; },
         " 1            W200            B6\r\n35.5,7,.0625,.12,.0078,0,\"" + date + "\",1,\"BETA\"\r\n"},
    };
    for (const Case& c : cases) {
        Program q;
        q.con.files.driveRoot = p.con.files.root();
        SetReflex(q);
        c.set(q);
        q.con.queueKeys("BOX.BX{ENTER}S");
        StoreBox(q);
        EXPECT_EQ(FileBytes("BOX.BX"), c.bytes) << c.what;
    }
}

TEST_F(BoxFileDialogs, StoringB6KeepsThePushPullLabel) {
    p.box.B6On = 1;
    p.state.pushPullLabel = " (PUSH P. SEPAR. SERIE)";
    Store("ONE{ENTER}S");
    Store("TWO{ENTER}S");
    EXPECT_EQ(p.state.pushPullLabel, " (PUSH P. SEPAR. SERIE)");
    EXPECT_EQ(FileBytes("ONE"), FileBytes("TWO"));
    const std::string two = FileBytes("TWO");
    EXPECT_EQ(two.substr(0, two.find('\n') + 1),
              " 1            W200             (PUSH P. SEPAR. SERIE)B6\r\n");
}

TEST_F(BoxFileDialogs, StoreDialogTextsAndConfirmation) {
    p.con.queueKeys("BOX1");
    EXPECT_THROW(StoreBox(p), KeysExhausted);
    EXPECT_EQ(TextAt(p, 8, Panel + 4, 29), "INSERISCI NOME  ED ESTENSIONE");
    EXPECT_EQ(TextAt(p, 10, Panel + 6, 25), "DEL BOX DA  MEMORIZZARE :");
    EXPECT_EQ(TextAt(p, 19, Panel + 6, 24), ".... INVIO per annullare");
    EXPECT_EQ(TextAt(p, 15, Panel + 12, 4), "BOX1");

    p.con.queueKeys("BOX1{ENTER}");
    EXPECT_THROW(StoreBox(p), KeysExhausted);
    EXPECT_EQ(TextAt(p, 19, Panel + 1, 34), "        SEI SICURO ? (S/N)        ");
    EXPECT_EQ(p.con.speaker.log.back(), "O4L30CA");
}

TEST_F(BoxFileDialogs, EmptyNameOrOtherKeyWritesNothing) {
    Store("{ENTER}");
    EXPECT_EQ(p.con.speaker.log.back(), "L15O0F");
    Store("BOX1{ENTER}X");
    EXPECT_FALSE(BoxFileExists("BOX1"));
    EXPECT_EQ(p.con.speaker.log.back(), "O4L30CA");  // left without a refusal
}

TEST_F(BoxFileDialogs, AnswerNAsksForANewName) {
    Store("FIRST{ENTER}nSECOND{ENTER}s");
    EXPECT_FALSE(BoxFileExists("FIRST"));
    EXPECT_TRUE(BoxFileExists("SECOND"));
    EXPECT_TRUE(Heard("L15O0F"));
}

TEST_F(BoxFileDialogs, RejectedNameGivesTheCueAndANewPrompt) {
    for (const char* bad : {"ABCDEFGHI", "ABCDEFGHI.B", "BOX.BOXX", "ABCDEFGH.B.XY", "..", "..\\STRAY.BX",
                            "..\\..\\STRAY", "A/B"}) {
        p.con.speaker.log.clear();
        p.con.queueKeys(std::string(bad) + "{ENTER}S");
        EXPECT_THROW(StoreBox(p), KeysExhausted) << bad;
        EXPECT_EQ(p.con.speaker.log.back(), "L15O0F") << bad;
        EXPECT_EQ(TextAt(p, 15, Panel + 1, 34), Spaces(34)) << bad;
    }
    EXPECT_FALSE(p.con.files.exists("\\HFX\\STRAY.BX"));
    EXPECT_FALSE(p.con.files.exists("\\STRAY"));
    Store("GOOD.BX{ENTER}S");
    EXPECT_TRUE(BoxFileExists("GOOD.BX"));
}

// The refused name comes back with its reason on the panel, in light red; an accepted name
// after it stores the box.
TEST_F(BoxFileDialogs, RefusedNameComesBackWithItsReason) {
    struct Case {
        const char* typed;
        const char* reason;
    };
    const Case cases[] = {
        {"ABCDEFGHI", "MAX 8 CARATTERI + .3 DI EST. !"},
        {"A?B", "CARATTERE ILLEGALE : ?"},
        {"A:B.BX", "CARATTERE ILLEGALE : :"},
        {"..", "NOME FUORI DALL'ARCHIVIO BOX !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        p.con.queueKeys(std::string(c.typed) + "{ENTER}S");
        EXPECT_THROW(StoreBox(p), KeysExhausted);
        EXPECT_EQ(Trim(TextAt(p, 17, Panel + 1, 34)), c.reason);
        EXPECT_EQ(p.con.page.cell(17, Panel + 1 + (34 - static_cast<int>(std::string(c.reason).size())) / 2 + 1).colour,
                  colour::LightRed);
    }
    Store("GOOD.BX{ENTER}S");
    EXPECT_TRUE(BoxFileExists("GOOD.BX"));
}

TEST_F(BoxFileDialogs, StoreWithoutTheBoxDirectoryRaises76) {
    Program q;
    SetReflex(q);
    q.con.queueKeys("BOX{ENTER}S");
    try {
        StoreBox(q);
        ADD_FAILURE() << "stored";
    } catch (const NumberedError& e) {
        EXPECT_EQ(e.number, 76);
    }
}

// ---- loading ----

TEST_F(BoxFileDialogs, LoadDialogTexts) {
    p.con.queueKeys("ABC{ENTER}");
    EXPECT_THROW(LoadBox(p), KeysExhausted);
    EXPECT_EQ(TextAt(p, 8, Panel + 4, 28), "INSERISCI NOME ED ESTENSIONE");
    EXPECT_EQ(TextAt(p, 10, Panel + 7, 23), "DEL BOX DA ANALIZZARE :");
    EXPECT_EQ(TextAt(p, 14, Panel + 12, 3), "ABC");
    EXPECT_EQ(TextAt(p, 19, Panel + 2, 32), "      SEI SICURO ?   (s/n)      ");
    EXPECT_EQ(p.con.speaker.log, (std::vector<std::string>{"O4L30AC", "O4L40CF"}));
}

TEST_F(BoxFileDialogs, EmptyNameLoadsNothing) {
    p.state.keepBox = 1;
    Load("{ENTER}");
    EXPECT_EQ(p.state.keepBox, 0);
    EXPECT_FALSE(Heard("L15O0F"));
}

TEST_F(BoxFileDialogs, AnswersOtherThanSRedrawTheDialog) {
    PutFile("B.BX", " 2            W200\r\n.03,1.5,\"01-02-2025\"\r\n");
    Load("B.BX{ENTER}NB.BX{ENTER}XB.BX{ENTER}S");
    EXPECT_EQ(p.con.speaker.log, (std::vector<std::string>{"O4L30AC", "O4L40CF", "O4L30AC", "O4L40CF",
                                                           "L15O0F", "O4L30AC", "O4L40CF"}));
    EXPECT_EQ(p.state.keepBox, 1);
}

TEST_F(BoxFileDialogs, StoredBoxesLoadBackIntoTheRecords) {
    p.woofer.Ragg = 0.5f;
    p.box.B6On = 1;
    p.state.pushPullLabel = " (PUSH P. AFFR. PARALL.)";
    Store("mybox.bx{ENTER}S");

    Program q;
    q.con.files.driveRoot = p.con.files.root();
    q.con.queueKeys("MyBox.BX{ENTER}S");  // found whatever its case on disk
    LoadBox(q);
    EXPECT_EQ(q.state.keepBox, 1);
    EXPECT_EQ(q.box.BoxKind, BassReflex);
    EXPECT_EQ(q.woofer.Name, "W200");
    EXPECT_EQ(q.state.pushPullLabel, " (PUSH P. AFFR. PARALL.)");
    EXPECT_EQ(q.box.B6On, 1);
    EXPECT_EQ(q.box.Fb, 35.5f);
    EXPECT_EQ(q.box.Qb, 7.0f);
    EXPECT_EQ(q.box.Vb, 0.0625f);
    EXPECT_EQ(q.box.VentLength, 0.12f);
    EXPECT_EQ(q.box.VentArea, 0.0078f);
    EXPECT_EQ(q.woofer.Ragg, 0.5f);
    EXPECT_EQ(q.state.boxFileName, "MYBOX.BX");
    EXPECT_EQ(q.state.boxFileDate, p.con.date());
}

// Two boxes whose names differ only in case: a name typed to store and the same name typed to
// load reach the same file, whichever of the two it is.
TEST_F(BoxFileDialogs, StoreAndLoadResolveATypedNameToTheSameFile) {
    for (const char* name : {"MYBOX.BX", "mybox.bx"})
        std::ofstream(p.con.files.root() / "HFX" / "SPEAKERS" / name)
            << " 2            OLD\r\n.03,0,\"01-02-2025\"\r\n";
    for (const char* typed : {"mybox.bx", "MYBOX.BX", "MyBox.Bx"}) {
        SCOPED_TRACE(typed);
        p.woofer.Name = std::string("W ") + typed;
        Store(std::string(typed) + "{ENTER}S");
        Program q;
        q.con.files.driveRoot = p.con.files.root();
        q.con.queueKeys(std::string(typed) + "{ENTER}S");
        LoadBox(q);
        EXPECT_EQ(q.woofer.Name, UpperCase(p.woofer.Name));
        EXPECT_EQ(q.state.boxFileName, "MYBOX.BX");
    }
    EXPECT_EQ(p.con.files.list("\\HFX\\SPEAKERS"), (std::vector<std::string>{"MYBOX.BX", "mybox.bx"}));
}

TEST_F(BoxFileDialogs, LoadsEachKindFromAHandWrittenFile) {
    PutFile("CLOSED.BX", " 2            closed woofer\r\n.03,1.5,\"01-02-2025\"\r\n");
    Load("closed.bx{ENTER}S");
    EXPECT_EQ(p.box.BoxKind, ClosedBox);
    EXPECT_EQ(p.woofer.Name, "CLOSED WOOFER");
    EXPECT_EQ(p.box.Vb, 0.03f);
    EXPECT_EQ(p.woofer.Ragg, 1.5f);
    EXPECT_EQ(p.state.boxFileDate, "01-02-2025");
    EXPECT_EQ(p.state.pushPullLabel, "");

    // Written by a store that appended the marker to the label twice.
    PutFile("SYM.BX",
            " 3            BP10             (PUSH P. AFFR. SERIE)B6B6\r\n"
            ".04,.025,.085,.00314,.47,\"03-04-2025\"\r\n");
    Load("SYM.BX{ENTER}S");
    EXPECT_EQ(p.box.BoxKind, SymmetricLoad);
    EXPECT_EQ(p.woofer.Name, "BP10");
    EXPECT_EQ(p.state.pushPullLabel, " (PUSH P. AFFR. SERIE)");
    EXPECT_EQ(p.box.B6On, 1);
    EXPECT_EQ(p.box.Vab2, 0.04f);
    EXPECT_EQ(p.box.Vb1, 0.025f);
    EXPECT_EQ(p.box.VentLength, 0.085f);
    EXPECT_EQ(p.box.VentArea, 0.00314f);
    EXPECT_EQ(p.woofer.Ragg, 0.47f);
}

TEST_F(BoxFileDialogs, FailedLoadsRaiseFileErrorsAndTakeNothing) {
    PutFile("BAD.BX", " 2            OTHER\r\n.03,\"01-02-2025\"\r\n");
    struct Case {
        const char* keys;
        int error;
    };
    const Case cases[] = {
        {"MISSING.BX{ENTER}S", 53},  {"BAD.BX{ENTER}S", 53},
        {"..{ENTER}S", 64},          {"..\\WOOFERS\\WOOFERS.NEW{ENTER}S", 64},
        {"/etc/passwd{ENTER}S", 64},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadError(c.keys), c.error) << c.keys;
        EXPECT_EQ(p.woofer.Name, "W200") << c.keys;
        EXPECT_EQ(p.box.BoxKind, BassReflex) << c.keys;
        EXPECT_EQ(p.state.keepBox, 0) << c.keys;
        EXPECT_EQ(p.state.boxFileName, "") << c.keys;
    }
}

}  // namespace
}  // namespace tvx
