// The printed catalogue of the whole archive.
#include <gtest/gtest.h>

#include "archive/archive.h"
#include "tests/archive/archive_fixture.h"

namespace tvx {
namespace {

const std::string Rule = ToCp437(Repeat("═", 79));

std::string Footer(int page)
{
    return "\r\n\r\n\r\n\r\n" + std::string(68, ' ') + "PAGINA " + std::to_string(page) + " \r\n";
}

std::string Catalogue(Program& p)
{
    p.con.queueKeys("PQ");
    ArchiveProcedure(p, "");
    EXPECT_TRUE(p.con.keys.empty());
    return p.con.printer.sent;
}

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(Catalogue, HeaderBytesAndAnEmptyArchive)
{
    Program p;
    p.con.files.makeDirs("\\HFX\\Woofers");
    const std::string date = p.con.date();  // MM-DD-YYYY, printed day first
    const std::string dayFirst = date.substr(3, 2) + "-" + date.substr(0, 2) + "-" + date.substr(6, 4);
    EXPECT_EQ(Catalogue(p), "\x1bG\r\n" + Rule + "\r\n\r\n" +
                                "Vinrox TORVALEX ----->  catalogo dedicato trasduttori :\r\n"
                                "(generato dalla versione  M/6  il giorno  " + dayFirst + ")\r\n\r\n" +
                                Rule + "\r\n" + std::string(7, '\n') + "\x1bH" + Footer(1));
    EXPECT_EQ(p.state.archiveAborted, 1);
    EXPECT_EQ(TrimRight(p.con.page.rowText(17)), "");
}

TEST(Catalogue, FirstPageHoldsFourRecordsLaterPagesFive)
{
    struct Case { int records; int pages; };
    for (const Case c : {Case{4, 1}, Case{5, 2}, Case{9, 2}, Case{10, 3}}) {
        Program p;
        std::vector<TransducerParams> woofers;
        for (int i = 1; i <= c.records; ++i) woofers.push_back(Woofer("Maker", ("W" + std::to_string(i)).c_str()));
        WriteArchive(p, woofers);
        const std::string sent = Catalogue(p);
        EXPECT_EQ(Count(sent, "STAMPA DATI SINTETICI"), static_cast<std::size_t>(c.records)) << c.records;
        EXPECT_EQ(Count(sent, "PAGINA"), static_cast<std::size_t>(c.pages)) << c.records;
        EXPECT_EQ(Count(sent, "\f"), static_cast<std::size_t>(c.pages - 1)) << c.records;
        EXPECT_TRUE(sent.ends_with(Footer(c.pages))) << c.records;
        if (c.records >= 5) {
            // Record 4 closes page 1; record 5 opens page 2.
            const std::size_t record4 = sent.find("RECORD =  4");
            const std::size_t page1 = sent.find(Footer(1) + "\f" + Rule + "\r\nSTAMPA DATI SINTETICI RELATIVI AL TRASDUTTORE : W5\r\n");
            const std::size_t record5 = sent.find("RECORD =  5");
            EXPECT_LT(record4, page1) << c.records;
            EXPECT_LT(page1, record5) << c.records;
        }
    }
}

TEST(Catalogue, TextsAsStoredAndDeletedRecords)
{
    Program p;
    WriteArchive(p, SampleWoofers());
    {
        RandomFile file(p.con.files, ArchivePath, WooferRecordSize);
        file.writeRecord(2, DeletedRecord(file.readRecord(2)));
    }
    const std::string sent = Catalogue(p);
    EXPECT_NE(sent.find("TRASDUTTORE : aw-200\r\nPRODUTTORE : Auralis\r\n"), std::string::npos);
    EXPECT_NE(sent.find("DATI VERIFICATI : si\r\n"), std::string::npos);
    EXPECT_NE(sent.find(Rule + "\r\nIL RECORD 2 E' STATO CANCELLATO !!!\r\n" + std::string(7, '\n')),
              std::string::npos);
    EXPECT_EQ(sent.find("BW12"), std::string::npos);
}

}  // namespace
}  // namespace tvx
