// The printed catalogue of the whole archive.
#include <gtest/gtest.h>

#include "archive/archive.h"
#include "tests/archive/archive_fixture.h"
#include "tests/testing/printed_bytes.h"

namespace tvx {
namespace {

const std::string Rule = ToCp437(Repeat("═", 79));

std::string Footer(int page) {
    return "\r\n\r\n\r\n\r\n" + std::string(68, ' ') + "PAGINA " + std::to_string(page) + " \r\n";
}

// Double strike on, the title between two rules, seven line feeds, double strike off (no
// line end: the first rule follows on the same line).
std::string Header() {
    const std::string dayFirst = "14-03-1996";  // the program's date, printed day first
    return "\x1bG\r\n" + Rule + "\r\n\r\n" + "Vinrox TORVALEX ----->  catalogo dedicato trasduttori :\r\n" +
           "(generato dalla versione  M/6  il giorno  " + dayFirst + ")\r\n\r\n" + Rule + "\r\n" +
           std::string(7, '\n') + "\x1bH";
}

std::string Catalogue(Program& p) {
    p.con.fixedDate = "03-14-1996";  // a fixed day: the test holds across midnight
    const auto printed = testing::RecordPrinted(p.con.printer);
    p.con.queueKeys("PQ");
    ArchiveProcedure(p, "");
    EXPECT_TRUE(p.con.keys.empty());
    return *printed;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(Catalogue, HeaderBytesAndAnEmptyArchive) {
    Program p;
    p.con.files.makeDirs("\\HFX\\Woofers");
    EXPECT_EQ(Catalogue(p), Header() + Footer(1));
    EXPECT_EQ(p.state.archiveAborted, 1);
    EXPECT_EQ(TrimRight(p.con.page.rowText(17)), "");
}

TEST(Catalogue, FirstPageHoldsFourRecordsLaterPagesFive) {
    struct Case {
        int records;
        int pages;
    };
    for (const Case c : {Case{4, 1}, Case{5, 2}, Case{9, 2}, Case{10, 3}}) {
        Program p;
        std::vector<TransducerParams> woofers;
        for (int i = 1; i <= c.records; ++i)
            woofers.push_back(Woofer("Maker", ("W" + std::to_string(i)).c_str()));
        WriteArchive(p, woofers);
        const std::string sent = Catalogue(p);
        EXPECT_EQ(Count(sent, "STAMPA DATI SINTETICI"), static_cast<std::size_t>(c.records)) << c.records;
        EXPECT_EQ(Count(sent, "PAGINA"), static_cast<std::size_t>(c.pages)) << c.records;
        EXPECT_EQ(Count(sent, "\f"), static_cast<std::size_t>(c.pages - 1)) << c.records;
        EXPECT_TRUE(sent.ends_with(Footer(c.pages))) << c.records;
        if (c.records >= 5) {
            // Record 4 closes page 1; record 5 opens page 2.
            const std::size_t record4 = sent.find("RECORD =  4");
            const std::size_t page1 = sent.find(Footer(1) + "\f" + Rule +
                                                "\r\nSTAMPA DATI SINTETICI RELATIVI AL TRASDUTTORE : W5\r\n");
            const std::size_t record5 = sent.find("RECORD =  5");
            EXPECT_LT(record4, page1) << c.records;
            EXPECT_LT(page1, record5) << c.records;
        }
    }
}

TEST(Catalogue, EveryByteWithTextsAsStoredAndADeletedRecord) {
    Program p;
    WriteArchive(p, SampleWoofers());
    {
        RandomFile file(p.con.files, ArchivePath, WooferRecordSize);
        file.writeRecord(2, DeletedRecord(file.readRecord(2)));
    }
    // The sample woofers differ only in their texts and Fs.
    auto block = [](const std::string& name, const std::string& maker, const std::string& fs, int n) {
        return Rule + "\r\n" + "STAMPA DATI SINTETICI RELATIVI AL TRASDUTTORE : " + name + "\r\n" +
               "PRODUTTORE : " + maker + "\r\n" + "Z nom. = 8    Ohm     Fs =  " + fs + " Hz\r\n" +
               "   Vas =.100  m^3     Qt =0.353    \r\n" + "  Xmax =.0050 m       Pe = 100   W \r\n" +
               "RECORD =  " + std::to_string(n) + "\r\n" + "DATI VERIFICATI : si\r\n" +
               "ANNOTAZIONI [event.] :nota" + std::string(38, ' ') + "\r\n" + Rule + "\r\n";
    };
    const std::string deleted2 =
        Rule + "\r\n" + "IL RECORD 2 E' STATO CANCELLATO !!!\r\n" + std::string(7, '\n') + Rule + "\r\n";
    EXPECT_EQ(Catalogue(p), Header() + block("aw-200", "Auralis", "31.0", 1) + deleted2 +
                                block("AW-250", "AURALIS", "26.0", 3) +
                                block("NT-380", "Nordton", "24.0", 4) + Footer(1) + "\f" +
                                block("AP-1", "AURALIS PRO", "40.0", 5) + Footer(2));
}

}  // namespace
}  // namespace tvx
