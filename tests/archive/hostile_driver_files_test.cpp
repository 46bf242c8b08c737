// Driver files and archives made to turn the program against itself: values beyond any driver,
// names the record format reserves, text cells a spreadsheet would run, names that steer a
// terminal, bytes that are no UTF-8 and lines of any length. Each case is refused or carried
// through unchanged, and said so.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <sstream>

#include "archive/archive.h"
#include "archive/driver_extensions.h"
#include "archive/driver_listing.h"
#include "platform/files/file_writer.h"
#include "tests/archive/driver_import_fixture.h"

namespace tvx {
namespace {

namespace fs = std::filesystem;

const std::string Header =
    "Maker;Name;Fs (Hz);Qts;Qes;Mms [g];Sd (cm2);Znom;Re (Ohm);Xmax (mm);Pe (W);Le (mH);Rms\n";
// One row of the header's columns, the values of the named column replaced.
std::string Row(const std::string& maker, const std::string& name, const std::string& column = "",
                const std::string& value = "") {
    const char* columns[] = {"Fs", "Qts", "Qes", "Mms", "Sd", "Znom", "Re", "Xmax", "Pe", "Le", "Rms"};
    const char* values[] = {"30", "0,353", "0,4", "30", "500", "8", "6", "5", "100", "1", "2"};
    std::string row = maker + ";" + name;
    for (int i = 0; i < 11; ++i) row += ";" + (column == columns[i] ? value : std::string(values[i]));
    return row + "\n";
}

// A value beyond its stated range skips the driver, naming the value and the range; at the
// limit it is taken. The units of the file are read first: 100 mH is 0.1 H.
TEST_F(DriverImport, ValuesBeyondTheirRangeSkipTheDriverNamingIt) {
    SeedExampleArchive(p);
    const struct {
        const char* column;
        const char* value;
        const char* skipped;  // "" = taken
    } cases[] = {
        {"Pe", "1e38", "Pe = 1e+38 W, beyond 0 to 10000 W"},
        {"Pe", "10000", ""},
        {"Pe", "10000,01", "Pe = 10000.01 W, beyond 0 to 10000 W"},
        {"Le", "3e38", "Le = 3e+35 H, beyond 0 to 0.1 H"},
        {"Le", "1e13", "Le = 1e+10 H, beyond 0 to 0.1 H"},
        {"Le", "100", ""},
        {"Le", "100,1", "Le = 0.1001 H, beyond 0 to 0.1 H"},
        {"Rms", "1e30", "Rms = 1e+30 kg/s, beyond 0 to 1000 kg/s"},
        {"Fs", "1e20", "Fs = 1e+20 Hz, beyond 0 to 10000 Hz"},
        {"Qts", "5000", "Qt = 5000, beyond 0 to 1000"},
        {"Mms", "2000", "Mms = 2 kg, beyond 0 to 1 kg"},
        {"Le", "0", ""},  // unknown, as today
    };
    std::string file = Header;
    for (const auto& c : cases)
        file += Row("RANGE", std::string(c.column) + " " + c.value, c.column, c.value);
    ASSERT_EQ(Import(Write("ranges.csv", file)), 0) << err;
    int line = 1, taken = 0;
    std::string expected;
    for (const auto& c : cases) {
        ++line;
        if (*c.skipped)
            expected += "skipped  RANGE " + std::string(c.column) + " " + c.value + " (line " +
                        std::to_string(line) + "): " + c.skipped + "\n";
        else
            ++taken;
    }
    const int count = static_cast<int>(std::size(cases));
    expected += "read " + std::to_string(count) + ", imported " + std::to_string(taken) + ", skipped " +
                std::to_string(count - taken) + ", already present 0\n";
    EXPECT_EQ(out, expected);
}

// A hand-edited extension file is held to the same ranges: a value beyond them is no value.
TEST_F(DriverImport, AnExtensionValueBeyondItsRangeIsUnknown) {
    const struct {
        const char* le;
        float read;
    } cases[] = {{"0.1", 0.1f}, {"0.10001", 0}, {"3e38", 0}, {"inf", 0}, {"nan", 0}, {"0.0012", 0.0012f}};
    for (const auto& c : cases) {
        const ExtensionTable table = ParseExtensions(std::string("1\tACME\tW1\t") + c.le + "\t\t\t\n");
        const TransducerParams w = Woofer("ACME", "W1");
        const DriverExtension* e = ExtensionFor(table, 1, w);
        EXPECT_EQ(e ? e->Le : 0, c.read) << c.le;
    }
    EXPECT_TRUE(ParseExtensions("1\tACME\tW1\t\t1e30\t\t\n").empty());
}

// A maker only of "+" is the mark of a deleted record: such a driver is skipped naming the rule,
// so that it is not taken and then hidden; "+" beside other characters is a maker.
TEST_F(DriverImport, AMakerOnlyOfPlusSignsIsSkippedNamingTheRule) {
    SeedExampleArchive(p);
    ASSERT_EQ(Import(Write("plus.csv", Header + Row("+", "ONE") + Row("++++", "TWO") + Row("+A", "THREE"))),
              0)
        << err;
    EXPECT_EQ(
        out,
        "skipped  + ONE (line 2): maker not made only of \"+\", the archive's mark of a deleted record "
        "(\"+\")\n"
        "skipped  ++++ TWO (line 3): maker not made only of \"+\", the archive's mark of a deleted record "
        "(\"++++\")\n"
        "read 3, imported 1, skipped 2, already present 0\n");
    std::ostringstream listed;
    ListDrivers(p, {}, false, listed);
    EXPECT_NE(listed.str().find("+A"), std::string::npos) << listed.str();
}

// Text cells that a spreadsheet would take for a formula get a leading ', a name that starts
// with ' a second one, a CR inside a name is quoted; the import reads every one back unchanged.
// Numbers are never touched.
TEST_F(DriverImport, TextCellsAreGuardedAndReadBackUnchanged) {
    const char* names[] = {"=SUM(A1)", "+CMD", "-X", "@HOME", "'QUOTED", "''TWO", "A\rB", "PLAIN", "A=B"};
    std::vector<TransducerParams> woofers;
    for (const char* name : names) woofers.push_back(Woofer("=MAKER", name));
    WriteArchive(p, woofers);
    const std::string csv = ExportedDrivers(p);
    for (const char* guarded : {"\n'=MAKER,'=SUM(A1),", ",'+CMD,", ",'-X,", ",'@HOME,", ",''QUOTED,",
                                ",'''TWO,", ",\"A\rB\",", "\n'=MAKER,PLAIN,", ",A=B,"})
        EXPECT_NE(csv.find(guarded), std::string::npos) << guarded << "\n" << csv;
    EXPECT_NE(csv.find(",30,"), std::string::npos) << "numbers are written as they are";
    std::ostringstream listed;
    ListDrivers(p, {}, true, listed);
    EXPECT_NE(listed.str().find("\n1,'=MAKER,'=SUM(A1),30.0,"), std::string::npos) << listed.str();

    auto other = std::make_unique<Program>();
    other->con.files.makeDirs("\\HFX\\Woofers");
    std::ostringstream o, e;
    ASSERT_EQ(ImportDrivers(*other, Write("exported.csv", csv).string(), false, o, e), 0) << e.str();
    const std::string archive = ArchiveBytes(*other);
    ASSERT_EQ(archive.size(), std::size(names) * WooferRecordSize) << o.str();
    for (std::size_t n = 0; n < std::size(names); ++n) {
        const TransducerParams w = DecodeWooferRecord(archive.substr(n * WooferRecordSize, WooferRecordSize));
        EXPECT_EQ(w.Maker, "=MAKER");
        // The import makes every control character a blank, as it does for any file.
        EXPECT_EQ(w.Name, std::string(names[n]) == "A\rB" ? "A B" : names[n]);
    }
}

// A hand-made archive record holding no finite number: the listing and the export for the
// import name it and write nothing, rather than "inf" or "nan".
TEST_F(DriverImport, ARecordHoldingNoFiniteNumberIsNamed) {
    TransducerParams bad = Woofer("ACME", "BAD");
    bad.Pe = std::numeric_limits<float>::infinity();
    WriteArchive(p, {Woofer("ACME", "GOOD"), bad});
    const std::string expected =
        "torvalex: the woofer archive " + p.con.files.resolve(ArchivePath).string() +
        ": record 2 (ACME BAD) holds Pe = inf, no finite number; correct or delete it in "
        "the window; nothing written\n";
    for (int command = 0; command < 3; ++command) {
        std::ostringstream o, e;
        const int status = command == 0   ? ListCommand(p, {}, "", o, e)
                           : command == 1 ? ListCommand(p, {}, "-", o, e)
                                          : ExportDriversCommand(p, "-", o, e);
        EXPECT_EQ(status, 1) << command;
        EXPECT_EQ(e.str(), expected) << command;
        EXPECT_EQ(o.str(), "") << command;
    }
}

// An extension file that is no file the jobs can read or replace is named as itself, never as
// the archive, with what it is; nothing is imported or written.
TEST_F(DriverImport, ABrokenExtensionFileIsNamedAsItself) {
    const struct {
        const char* name;
        std::function<void(const fs::path& ext)> make;
        const char* why;
    } cases[] = {
        {"folder", [](const fs::path& ext) { fs::create_directory(ext); }, "is a folder"},
        {"FIFO", [](const fs::path& ext) { ASSERT_EQ(::mkfifo(ext.c_str(), 0600), 0); }, "is a FIFO"},
        {"link to /dev/zero", [](const fs::path& ext) { fs::create_symlink("/dev/zero", ext); },
         "is a device"},
        {"over its limit",
         [](const fs::path& ext) {
             std::ofstream(ext) << "# sparse\n";
             fs::resize_file(ext, ExtensionFileLimit + 1);
         },
         "is larger than 256 MB, its limit"},
    };
    using Job = std::function<int(Program&, std::ostream & out, std::ostream & err)>;
    const fs::path table = Write("one.csv", Header + Row("ACME", "ONE"));
    const struct {
        const char* name;
        Job run;
        const char* after;
    } jobs[] = {
        {"import",
         [&](Program& q, std::ostream& o, std::ostream& e) {
             return ImportDrivers(q, table.string(), false, o, e);
         },
         "; nothing imported, the archive and its extension file are as they were\n"},
        {"list", [](Program& q, std::ostream& o, std::ostream& e) { return ListCommand(q, {}, "", o, e); },
         "; nothing written (move it away, or correct it)\n"},
        {"export-drivers",
         [](Program& q, std::ostream& o, std::ostream& e) { return ExportDriversCommand(q, "-", o, e); },
         "; nothing written (move it away, or correct it)\n"},
    };
    for (const auto& c : cases) {
        for (const auto& job : jobs) {
            auto one = std::make_unique<Program>();
            one->con.fixedDate = "12-23-2026";
            SeedExampleArchive(*one);
            const fs::path ext = one->con.files.resolve(ExtensionFile);
            c.make(ext);
            const std::string before = ArchiveBytes(*one);
            std::ostringstream o, e;
            EXPECT_EQ(job.run(*one, o, e), 1) << c.name << " " << job.name;
            EXPECT_EQ(e.str(), "torvalex: the woofer archive's extension file " + ext.string() + " " + c.why +
                                   job.after)
                << c.name << " " << job.name;
            EXPECT_EQ(o.str(), "") << c.name << " " << job.name;
            EXPECT_EQ(ArchiveBytes(*one), before) << c.name << " " << job.name;
        }
    }
}

// An output of the listing or of the export for the import that is no file is named as what it
// is, before anything is read, and left as it was.
TEST_F(DriverImport, AnOutputThatIsNoFileIsNamedAsWhatItIs) {
    SeedExampleArchive(p);
    const fs::path fifo = p.con.files.root() / "fifo", folder = p.con.files.root() / "folder";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder);
    const struct {
        fs::path target;
        const char* why;
    } cases[] = {
        {fifo, "is a FIFO"}, {folder, "is a folder"}, {"/dev/null", "names no file the program may replace"}};
    for (const auto& c : cases) {
        for (int command = 0; command < 2; ++command) {
            std::ostringstream o, e;
            const int status = command == 0 ? ListCommand(p, {}, c.target.string(), o, e)
                                            : ExportDriversCommand(p, c.target.string(), o, e);
            EXPECT_EQ(status, 1) << c.target;
            EXPECT_EQ(e.str(), "torvalex: " + c.target.string() + " " + c.why +
                                   "; nothing written (give the name of a file, or - for standard output)\n")
                << command;
        }
    }
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_empty(folder));
}

// The archive and its extension file are one set: a change of either found at the end leaves
// both as they were; a rename of the extension file failing after the archive's leaves a
// message that says the records are in without their lines.
TEST_F(DriverImport, TheArchiveAndItsExtensionFileAreOneSet) {
    static fs::path extension;
    static int renames;
    const FileWriterCalls saved = fileWriterCalls;
    const struct {
        const char* name;
        FileWriterCalls calls;
        const char* said;
        bool archiveNew;
    } cases[] = {
        {"extension file replaced meanwhile",
         {[](int fd, const void* bytes, size_t n) {
              std::ofstream(extension.string() + ".other") << "# another copy's\n";
              fs::rename(extension.string() + ".other", extension);
              return ::write(fd, bytes, n);
          },
          ::fsync, ::rename, saved.renameNoReplace},
         "torvalex: the woofer archive's extension file EXT: nothing imported, the archive and its extension file "
         "are as they were: the path cannot be used: a folder stands where a file is wanted, or the reverse "
         "(error 75)\n",
         false},
        {"second rename fails",
         {::write, ::fsync,
          [](const char* from, const char* to) {
              return ++renames == 2 ? (errno = EIO, -1) : ::rename(from, to);
          },
          saved.renameNoReplace},
         "torvalex: 1 new record is in the woofer archive ARCHIVE, but its extension file EXT could not be "
         "replaced (the disk reported an error while reading or writing; check the disk (error 57)): what it "
         "would have given them (Le, Rms, voice coils, source) is unknown, the other records' lines are as they "
         "were\n",
         true},
    };
    for (const auto& c : cases) {
        auto one = std::make_unique<Program>();
        one->con.fixedDate = "12-23-2026";
        SeedExampleArchive(*one);
        extension = one->con.files.resolve(ExtensionFile);
        std::ofstream(extension) << "# before\n";
        const std::string archive = ArchiveBytes(*one);
        const fs::path file = Write("one.csv", Header + Row("ACME", "ONE"));
        renames = 0;
        fileWriterCalls = c.calls;
        std::ostringstream o, e;
        const int status = ImportDrivers(*one, file.string(), false, o, e);
        fileWriterCalls = saved;
        EXPECT_EQ(status, 1) << c.name;
        std::string said = c.said;
        said.replace(said.find("EXT"), 3, extension.string());
        if (const std::size_t at = said.find("ARCHIVE"); at != std::string::npos)
            said.replace(at, 7, one->con.files.resolve(ArchivePath).string());
        EXPECT_EQ(e.str(), said) << c.name;
        EXPECT_EQ(ArchiveBytes(*one).size(), archive.size() + (c.archiveNew ? WooferRecordSize : 0))
            << c.name;
        for (const auto& entry : fs::directory_iterator(extension.parent_path()))
            EXPECT_FALSE(entry.path().filename().string().starts_with(".tvx-write-")) << c.name;
    }
}

// The table on a terminal shows a name's control characters escaped.
TEST_F(DriverImport, TheListingEscapesControlCharacters) {
    WriteArchive(p, {Woofer("\x1b]0;OWNED\x07", "W\x1b[2J")});
    std::ostringstream table;
    ListDrivers(p, {}, false, table);
    EXPECT_EQ(table.str().find('\x1b'), std::string::npos) << table.str();
    EXPECT_NE(table.str().find("\\x1b]0;OWNED\\x07  W\\x1b[2J"), std::string::npos) << table.str();
}

// A file name that is no UTF-8 never reaches the extension file as it is; a line of any length
// is quoted by its start.
TEST_F(DriverImport, BrokenUtf8AndLongLinesStayOutOfFiles) {
    SeedExampleArchive(p);
    const std::string wdr =
        "[Driver]\nBrand=ACME\nModel=W1\nFs=30\nQms=4\nQes=0.4\nMms=0.03\nSd=0.05\nZnom=8\n"
        "Re=6\nXmax=0.005\nPe=100\nLe=0.001\n";
    ASSERT_EQ(Import(Write("caf\xe9.wdr", wdr)), 0) << err;
    std::ifstream in(p.con.files.resolve(ExtensionFile), std::ios::binary);
    const std::string ext{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(ext.find("from caf\xef\xbf\xbd.wdr"), std::string::npos) << ext;

    const std::string longLine(10000, 'A');
    EXPECT_EQ(Import(Write("long.wdr", "[Driver]\n" + longLine + "\n")), 1);
    EXPECT_NE(
        err.find("line 2: \"" + std::string(40, 'A') + "...\" (10000 characters) is not a key=value line"),
        std::string::npos)
        << err.substr(0, 300);
    EXPECT_LT(err.size(), 300u);
    ASSERT_EQ(Import(Write("longname.csv", Header + Row("ACME", std::string(10000, 'N')))), 0) << err;
    EXPECT_LT(out.size(), 400u) << out.substr(0, 400);
    EXPECT_NE(out.find("(10000 characters)"), std::string::npos) << out.substr(0, 400);
}

}  // namespace
}  // namespace tvx
