// The archive browser: searches, stepping, deletion, the expanded table, leaving, quick access.
#include <gtest/gtest.h>

#include "archive/archive.h"
#include "tests/archive/archive_fixture.h"
#include "tests/testing/printed_bytes.h"

namespace tvx {
namespace {

using testing::CueCount;
using testing::TextAt;

struct ArchiveBrowser : ::testing::Test {
    Program p;
    std::shared_ptr<std::string> printed = testing::RecordPrinted(p.con.printer);
    void SetUp() override {
        WriteArchive(p, SampleWoofers());
        p.woofer = Woofer("OLDMAKER", "OLD");
        p.woofer.Ragg = 0.5f;
        p.derived.BxL = 1.25f;
    }
    // Runs the interactive procedure; every key must be used.
    void Browse(const char* keys) {
        p.con.queueKeys(keys);
        ArchiveProcedure(p, "");
        EXPECT_TRUE(p.con.keys.empty()) << keys;
    }
    void ExpectChosen(const char* name, int recordNo) {
        EXPECT_EQ(p.state.archiveAborted, 0);
        EXPECT_EQ(p.woofer.Name, name);
        EXPECT_EQ(p.woofer.ArchiveRecordNo, recordNo);
    }
    void ExpectOldWoofer() {
        EXPECT_EQ(p.state.archiveAborted, 1);
        EXPECT_EQ(p.woofer.Name, "OLD");
        EXPECT_EQ(p.woofer.Maker, "OLDMAKER");
        EXPECT_EQ(p.woofer.Fs, 30);
        EXPECT_EQ(p.woofer.Qe, 0.4f);
        EXPECT_EQ(p.derived.BxL, 1.25f);
    }
};

TEST_F(ArchiveBrowser, MakerSearchShowsTheFirstMatch) {
    Browse(
        "F"
        "auralis{ENTER}"
        "E");
    ExpectChosen("AW-200", 1);
    const TransducerParams& w = p.woofer;
    EXPECT_EQ(w.Maker, "AURALIS");  // upper case in memory
    EXPECT_EQ(w.Verified, "SI");
    EXPECT_EQ(w.Ragg, 0.5f);  // not part of the record
    EXPECT_EQ(TextAt(p, 15, 3, 20), "DATI SINTETICI ---->");
    EXPECT_EQ(TextAt(p, 15, 25, 20), "PRODUTTORE : AURALIS");
    EXPECT_EQ(TextAt(p, 15, 52, 16), "MODELLO : AW-200");
    EXPECT_EQ(TextAt(p, 17, 3, 18), "DATI VERIFIC. : SI");
    EXPECT_EQ(TextAt(p, 17, 25, 12), "Fs = 31.0 Hz");
    EXPECT_EQ(TextAt(p, 17, 40, 13), "Vas =.100 m^3");
    EXPECT_EQ(TextAt(p, 17, 55, 8), "Qt =.353");
    EXPECT_EQ(TextAt(p, 17, 66, 11), "RECORD =  1");
    EXPECT_EQ(TrimRight(TextAt(p, 19, 3, 70)), "ANNOTAZIONI [event.] :nota");
    EXPECT_EQ(TextAt(p, 22, 3, 75),
              ">Avanti      [ A ]   >Elaboraz.   [ E ]   >Indietro[ I ]   >Cancellaz.[ C ]");
    EXPECT_EQ(TextAt(p, 24, 3, 60), ">Avanti+Print[ P ]   >Dati espansi[ D ]   >Uscita  [ Q ]    ");
}

TEST_F(ArchiveBrowser, SearchesCompareWholeTexts) {
    struct Case {
        const char* keys;
        const char* chosen;
        int recordNo;
    };
    const Case cases[] = {
        // "AURAL" and "AURALI PR" begin stored makers but match none of them: the list of the
        // records that hold them comes instead, ESC goes back to the menu.
        {"Faural{ENTER}{ESC}"
         "Fauralis pro{ENTER}E",
         "AP-1", 5},
        // The name search takes the record at once, without a browse screen.
        {"Waw-25{ENTER}{ESC}"
         "Waw-250{ENTER}",
         "AW-250", 3},
        {"WNT-380{ENTER}", "NT-380", 4},
    };
    for (const Case& c : cases) {
        SetUp();
        Browse(c.keys);
        ExpectChosen(c.chosen, c.recordNo);
    }
}

TEST_F(ArchiveBrowser, EachSearchKindFindsOnlyItsWholeKey) {
    // The screen after the search, until the keys run out: a key that only begins a stored
    // maker or name finds nothing, a whole one (in any case) finds its record.
    struct Case {
        const char* keys;
        int row, column;
        const char* shown;
    };
    const Case cases[] = {
        {"Faural{ENTER}", 10, 3, "\"AURAL\" NON C'E' : RECORD IL CUI PRODUTTORE O NOME LO CONTIENE"},
        {"Fnord{ENTER}", 13, 3, ">      4  NORDTON           NT-380"},
        {"Fzz{ENTER}", 17, 3, "DATI RELATIVI AL PRODUTTORE ESAURITI O MANCANTI !"},
        {"Fnordton{ENTER}", 15, 52, "MODELLO : NT-380"},
        {"Waw-2{ENTER}", 10, 3, "\"AW-2\" NON C'E'"},
        {"WBW1{ENTER}", 13, 10, "2  BASSWERK          BW12"},
        {"Wzz{ENTER}", 17, 4, "NOME WOOFER ERRATO O NON PRESENTE IN ARCHIVIO !"},
        {"R3{ENTER}", 17, 66, "RECORD =  3"},
        {"R3{ENTER}", 15, 52, "MODELLO : AW-250"},
    };
    for (const Case& c : cases) {
        SetUp();
        p.con.queueKeys(c.keys);
        EXPECT_THROW(ArchiveProcedure(p, ""), KeysExhausted) << c.keys;
        EXPECT_EQ(TextAt(p, c.row, c.column, std::string(c.shown).size()), c.shown) << c.keys;
    }
    // The name search with its whole key takes the record at once.
    p.con.queueKeys("Wbw12{ENTER}");
    ArchiveProcedure(p, "");
    ExpectChosen("BW12", 2);
}

TEST_F(ArchiveBrowser, VerifiedFlagOtherThanSiReadsNo) {
    struct Case {
        const char* stored;
        const char* shown;
    };
    const Case cases[] = {{"SI", "SI"}, {"si", "SI"}, {"sI", "SI"}, {"NO", "NO"}, {"S ", "NO"},
                          {" S", "NO"}, {"  ", "NO"}, {"IS", "NO"}, {"XX", "NO"}};
    for (const Case& c : cases) {
        TransducerParams w = Woofer("ACME", "A1");
        w.Verified = c.stored;
        WriteArchive(p, {w});
        Browse(
            "R1{ENTER}"
            "E");
        EXPECT_EQ(p.woofer.Verified, c.shown) << c.stored;
        EXPECT_EQ(TextAt(p, 17, 3, 18), std::string("DATI VERIFIC. : ") + c.shown) << c.stored;
    }
}

TEST_F(ArchiveBrowser, MakerSearchReversesAtTheEnds) {
    // Matches 1 and 3. A from 3 runs off the end: message, then back to the last match (3).
    // I from 1 runs off the start: message, then forward to 1 again.
    Browse(
        "Fauralis{ENTER}"
        "A"
        "A"
        " "
        "I"
        "I"
        " "
        "A"
        "E");
    ExpectChosen("AW-250", 3);
    EXPECT_EQ(CueCount(p, "L15O0F"), 2);

    Browse(
        "Fauralis{ENTER}"
        "I"
        " "
        "E");
    ExpectChosen("AW-200", 1);
}

TEST_F(ArchiveBrowser, RecordSearchStepsThroughEveryRecord) {
    // 2, 1, off the start, 1 again, 2.
    Browse(
        "R2{ENTER}"
        "I"
        "I"
        " "
        "A"
        "E");
    ExpectChosen("BW12", 2);
    EXPECT_EQ(TextAt(p, 17, 66, 11), "RECORD =  2");

    Browse(
        "R5{ENTER}"
        "A"
        " "
        "E");  // past the end: message, then backwards to 5
    ExpectChosen("AP-1", 5);
}

TEST_F(ArchiveBrowser, UnusableKeysAreRefused) {
    Browse(
        "X"
        "R0{ENTER}"
        "R6{ENTER}"
        "F{ENTER}"
        "W{ENTER}"
        "Wabcdefghijklmnopq{ENTER}"
        "Q");
    EXPECT_EQ(CueCount(p, "L15O0F"), 6);
    ExpectOldWoofer();
    EXPECT_EQ(TextAt(p, 15, 12, 67), "  F...Per FABBRICANTE   W...Per nome Woofer   R...Per numero RECORD");
    EXPECT_EQ(TextAt(p, 19, 12, 67), "  P...Per STAMPA CATALOGO                     Q...Per   ABBANDONARE");
    EXPECT_EQ(TextAt(p, 8, 20, 42), "PROCEDURA GESTIONE  ARCHIVIO TRASDUTTORI :");
}

TEST_F(ArchiveBrowser, RecordPromptShowsTheCount) {
    p.con.queueKeys("R");
    EXPECT_THROW(ArchiveProcedure(p, ""), KeysExhausted);
    EXPECT_EQ(Mid(p.con.page.rowText(17), 3, 55), "Digita il numero esatto del record [ max 5 ] ..... : ? ");
    ExpectOldWoofer();  // an abandoned procedure leaves the old woofer too
}

TEST_F(ArchiveBrowser, DeletingNeedsConfirmation) {
    const std::string before = ArchiveBytes(p);
    // Declined: the tone, nothing written.
    Browse(
        "Fnordton{ENTER}"
        "C"
        "x"
        "E");
    ExpectChosen("NT-380", 4);
    EXPECT_EQ(CueCount(p, "tone 200 2"), 1);
    EXPECT_EQ(ArchiveBytes(p), before);

    // Confirmed: record 4 deleted in place, the maker search starts again and finds nothing.
    SetUp();
    Browse(
        "Fnordton{ENTER}"
        "C"
        "c"
        " "
        "Q");
    const std::string after = ArchiveBytes(p);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(0, 384), before.substr(0, 384));
    EXPECT_EQ(after.substr(512), before.substr(512));
    EXPECT_EQ(after.substr(384, 128), DeletedRecord(before.substr(384, 128)));
    ExpectOldWoofer();
}

TEST_F(ArchiveBrowser, DeletedRecordInARecordSearch) {
    // After deletion the same number is shown as deleted; E, P, D, C only sound the low cue.
    Browse(
        "R4{ENTER}"
        "Cc"
        "E"
        "P"
        "D"
        "C"
        "A"
        "E");
    ExpectChosen("AP-1", 5);
    EXPECT_EQ(CueCount(p, "L15O0F"), 4);
    EXPECT_TRUE((*printed).empty());

    p.con.queueKeys("R4{ENTER}");
    EXPECT_THROW(ArchiveProcedure(p, ""), KeysExhausted);
    EXPECT_EQ(TextAt(p, 17, 22, 35), "IL RECORD 4 E' STATO CANCELLATO !!!");
}

TEST_F(ArchiveBrowser, ExpandedDataShowsTheSummaryAndComesBack) {
    Browse(
        "Fbasswerk{ENTER}"
        "D"
        " "
        "E");
    ExpectChosen("BW12", 2);
    EXPECT_EQ(p.woofer.Qe, 0.4f);  // read again after the summary applied Ragg
    EXPECT_EQ(TextAt(p, 5, 27, 26), "T O R V A L E X  vers. M/6");
    EXPECT_EQ(TextAt(p, 15, 52, 14), "MODELLO : BW12");

    p.con.queueKeys("Fbasswerk{ENTER}D");
    EXPECT_THROW(ArchiveProcedure(p, ""), KeysExhausted);
    EXPECT_NE(p.con.page.gridText().find("TABELLA RIASSUNTIVA DEI DATI DI : BW12"), std::string::npos);
}

TEST_F(ArchiveBrowser, LeavingWithoutAChoiceRestoresTheWoofer) {
    Browse(
        "Fauralis{ENTER}"
        "D "
        "A"
        "Q"
        "Q");
    ExpectOldWoofer();
    // A later E still reports a choice.
    Browse(
        "Fauralis{ENTER}"
        "Q"
        "R3{ENTER}E");
    ExpectChosen("AW-250", 3);
}

TEST_F(ArchiveBrowser, PrintingOneRecordGoesOn) {
    Browse(
        "Fauralis{ENTER}"
        "P"
        "E");
    ExpectChosen("AW-250", 3);  // P steps forward after printing
    const std::string& sent = (*printed);
    const std::string rule = ToCp437(Repeat("═", 79));
    EXPECT_EQ(sent, "\r\n\r\n" + rule + "\r\n" +
                        "STAMPA DATI SINTETICI RELATIVI AL TRASDUTTORE : AW-200\r\n"
                        "PRODUTTORE : AURALIS\r\n"
                        "Z nom. = 8    Ohm     Fs =  31.0 Hz\r\n"
                        "   Vas =.100  m^3     Qt =0.353    \r\n"
                        "  Xmax =.0050 m       Pe = 100   W \r\n"
                        "RECORD =  1\r\n"
                        "DATI VERIFICATI : SI\r\n"
                        "ANNOTAZIONI [event.] :nota" +
                        std::string(38, ' ') + "\r\n" + rule + "\r\n\r\n\r\n");
}

TEST_F(ArchiveBrowser, QuickAccessByName) {
    const std::string screen = p.con.page.gridText();
    ArchiveProcedure(p, "AW-250");
    ExpectChosen("AW-250", 3);
    EXPECT_EQ(p.con.page.gridText(), screen);
    EXPECT_TRUE(p.con.speaker.log.empty());

    // A box's woofer: its whole name or error 53, never a list of names that hold it.
    for (const char* name : {"AW-999", "AW-2"}) {
        SetUp();
        try {
            ArchiveProcedure(p, name);
            FAIL() << name;
        } catch (const NumberedError& e) {
            EXPECT_EQ(e.number, 53);
        }
    }
    SetUp();
    try {
        ArchiveProcedure(p, "AW-999");
        FAIL();
    } catch (const NumberedError& e) {
        EXPECT_EQ(e.number, 53);
    }
    EXPECT_EQ(p.state.archiveAborted, 1);
    EXPECT_EQ(p.woofer.Name, "");
    EXPECT_EQ(p.woofer.Maker, "");
    EXPECT_EQ(p.woofer.Fs, 30);
    EXPECT_EQ(p.derived.BxL, 1.25f);
}

// No record with the very maker or name typed: a page lists those whose maker or name holds
// the text, record number, maker, name, Fs, Qt and Sd; ENTER takes the marked one.
TEST_F(ArchiveBrowser, RecordsHoldingTheTextAreOfferedOnAListPage) {
    p.con.queueKeys("Faural{ENTER}");
    EXPECT_THROW(ArchiveProcedure(p, ""), KeysExhausted);
    EXPECT_EQ(TextAt(p, 12, 5, 66), "RECORD  PRODUTTORE        MODELLO           Fs(Hz)     Qt  Sd(m^2)");
    EXPECT_EQ(TextAt(p, 13, 3, 68), ">      1  AURALIS           AW-200              31.0  0.353    .0500");
    EXPECT_EQ(TextAt(p, 14, 5, 20), "     3  AURALIS     ");
    EXPECT_EQ(TextAt(p, 15, 5, 20), "     5  AURALIS PRO ");
    EXPECT_EQ(TextAt(p, 16, 5, 20), Spaces(20));
    EXPECT_EQ(TextAt(p, 25, 67, 12), "RIGA 1 DI 3 ");

    SetUp();
    Browse("Faural{ENTER}{UP}{DOWN}{ENTER}");  // UP at the first row is refused
    ExpectChosen("AW-250", 3);
    EXPECT_EQ(CueCount(p, "L15O0F"), 1);

    SetUp();
    Browse("W-2{ENTER}{END}{ENTER}");  // the names that hold "-2"
    ExpectChosen("AW-250", 3);

    SetUp();
    Browse("Faural{ENTER}{ESC}Q");
    ExpectOldWoofer();
}

// Page Down and Page Up move the mark a window of 12 rows, the window with it.
TEST_F(ArchiveBrowser, ListPageStepsByWindows) {
    std::vector<TransducerParams> many;
    for (int i = 1; i <= 30; ++i) many.push_back(Woofer("ACME", ("W" + std::to_string(i)).c_str(), 20 + i));
    WriteArchive(p, many);
    p.con.queueKeys("Fac{ENTER}{PGDN}");
    EXPECT_THROW(ArchiveProcedure(p, ""), KeysExhausted);
    EXPECT_EQ(TextAt(p, 13, 3, 8), ">     13");
    EXPECT_EQ(TextAt(p, 24, 3, 8), "      24");
    p.con.queueKeys("{PGDN}{PGDN}");
    EXPECT_THROW(ArchiveProcedure(p, ""), KeysExhausted);
    struct After {
        const char* keys;
        const char* name;
        int record;
    } cases[] = {
        {"{PGDN}{PGDN}{PGDN}{ENTER}", "W30", 30},  // the last row at most
        {"{PGDN}{PGDN}{PGUP}{ENTER}", "W13", 13},
        {"{PGDN}{PGUP}{PGUP}{ENTER}", "W1", 1},
        {"{END}{HOME}{DOWN}{ENTER}", "W2", 2},
    };
    for (const After& c : cases) {
        SetUp();
        WriteArchive(p, many);
        Browse((std::string("Fac{ENTER}") + c.keys).c_str());
        ExpectChosen(c.name, c.record);
    }
}

TEST_F(ArchiveBrowser, EmptyArchive) {
    Program empty;
    empty.con.files.makeDirs("\\HFX\\Woofers");
    empty.con.queueKeys("Facme{ENTER} R1{ENTER}Q");
    ArchiveProcedure(empty, "");
    EXPECT_EQ(empty.state.archiveAborted, 1);
    EXPECT_EQ(CueCount(empty, "L15O0F"), 2);
    EXPECT_EQ(empty.con.files.currentDir, "\\HFX\\Woofers");
}

}  // namespace
}  // namespace tvx
