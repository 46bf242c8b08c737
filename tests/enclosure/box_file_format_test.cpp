// The box file text, byte for byte, and what reading it back accepts and refuses.
#include "enclosure/box_file_format.h"

#include <gtest/gtest.h>

#include "platform/errors/numbered_error.h"
#include "tests/testing/chain_blocks.h"

namespace tvx {
namespace {

const std::string Date = "12-23-2026";

BoxFileContents Reflex(std::string header) {
    BoxFileContents c;
    c.boxKind = 1;
    c.header = std::move(header);
    c.Fb = 35.5f, c.Qb = 7, c.Vb = 0.0625f, c.VentLength = 0.12f, c.VentArea = 0.0078f;
    c.date = Date;
    c.ducts = 2;
    c.maker = "ACME";
    return c;
}

BoxFileContents Closed() {
    BoxFileContents c;
    c.boxKind = 2;
    c.header = "CLOSED 8";
    c.Vb = 0.03f, c.Ragg = 1.5f;
    c.date = Date;
    c.maker = "BETA, S.P.A.";
    return c;
}

BoxFileContents Symmetric() {
    BoxFileContents c;
    c.boxKind = 3;
    c.header = "BANDPASS 10";
    c.Vab2 = 0.04f, c.Vb1 = 0.025f, c.VentLength = 0.085f, c.VentArea = 0.00314f;
    c.Ragg = 0.47f;
    c.date = Date;
    return c;
}

// Two radiators of 20 Hz, Qms 6, 0.05 m^2, 12 mm, Vas 0.278 m^3 and 80 g tune 60 litres to
// 28 Hz with 339 g each.
BoxFileContents Radiator() {
    BoxFileContents c;
    c.boxKind = 4;
    c.header = "PR BOX";
    c.Fb = 28, c.Qb = 6.65f, c.Vb = 0.06f;
    c.date = Date;
    c.maker = "ACME";
    c.radiator = {20, 6, 0.05f, 0.012f, 0.278f, 0.08f, 2};
    return c;
}

// Files as the store must write them, typed by hand: the kind in the first 14-column print
// zone, the header from column 15, line 2 in the quoted comma form: the numbers of the kind,
// the date, the number of ducts of a vented kind and the maker.
const std::string ReflexFile =
    " 1            SP 250 WOOFER\r\n"
    "35.5,7,.0625,.12,.0078,0,\"12-23-2026\",2,\"ACME\"\r\n";
const std::string ClosedFile =
    " 2            CLOSED 8\r\n"
    ".03,1.5,\"12-23-2026\",\"BETA, S.P.A.\"\r\n";
const std::string SymmetricFile =
    " 3            BANDPASS 10\r\n"
    ".04,.025,.085,.00314,.47,\"12-23-2026\",1,\"\"\r\n";
// The radiator box: the reflex's line without a vent, then the radiator and the count.
const std::string RadiatorFile =
    " 4            PR BOX\r\n"
    "28,6.65,.06,0,0,0,\"12-23-2026\",1,\"ACME\",20,6,.05,.012,.278,.08,2\r\n";
const std::string PushPullFile =
    " 1            W200             (PUSH P. AFFR. SERIE)\r\n"
    "35.5,7,.0625,.12,.0078,0,\"12-23-2026\",2,\"ACME\"\r\n";
const std::string B6File =
    " 1            W200            B6\r\n"
    "35.5,7,.0625,.12,.0078,0,\"12-23-2026\",2,\"ACME\"\r\n";

TEST(BoxFileHeader, NameAloneWithoutTagElsePaddedTo16) {
    EXPECT_EQ(BoxFileHeader("SP 250 WOOFER", ""), "SP 250 WOOFER");
    EXPECT_EQ(BoxFileHeader("W200", "B6"), "W200            B6");
    EXPECT_EQ(BoxFileHeader("W200", " (PUSH P. SEPAR. PARALL.)B6"),
              "W200             (PUSH P. SEPAR. PARALL.)B6");
    EXPECT_EQ(BoxFileHeader("ABCDEFGHIJKLMNOP", "B6"), "ABCDEFGHIJKLMNOPB6");
    // Padding counts characters, not bytes.
    EXPECT_EQ(BoxFileHeader("CASSA è", "B6"), "CASSA è         B6");
}

TEST(BoxFileCompose, EachBoxKindMatchesTheHandWrittenFile) {
    struct Case {
        const char* what;
        BoxFileContents contents;
        const std::string& file;
    };
    const Case cases[] = {
        {"reflex", Reflex("SP 250 WOOFER"), ReflexFile},
        {"closed", Closed(), ClosedFile},
        {"symmetric", Symmetric(), SymmetricFile},
        {"radiator", Radiator(), RadiatorFile},
        {"push-pull", Reflex(BoxFileHeader("W200", " (PUSH P. AFFR. SERIE)")), PushPullFile},
        {"B6", Reflex(BoxFileHeader("W200", "B6")), B6File},
    };
    for (const Case& c : cases) EXPECT_EQ(ComposeBoxFile(c.contents), c.file) << c.what;
}

TEST(BoxFileCompose, UnknownKindWritesLineOneOnly) {
    BoxFileContents c = Closed();
    c.boxKind = 0;
    EXPECT_EQ(ComposeBoxFile(c), " 0            CLOSED 8\r\n");
}

TEST(BoxFileParse, ReadsBackWhatWasComposed) {
    for (const BoxFileContents& c : {Reflex("SP 250 WOOFER"), Closed(), Symmetric(), Radiator()}) {
        const BoxFileContents back = ParseBoxFile(ComposeBoxFile(c));
        EXPECT_EQ(back.boxKind, c.boxKind);
        EXPECT_EQ(back.header, c.header);
        EXPECT_EQ(back.Fb, c.Fb);
        EXPECT_EQ(back.Qb, c.Qb);
        EXPECT_EQ(back.Vb, c.Vb);
        EXPECT_EQ(back.Vab2, c.Vab2);
        EXPECT_EQ(back.Vb1, c.Vb1);
        EXPECT_EQ(back.VentLength, c.VentLength);
        EXPECT_EQ(back.VentArea, c.VentArea);
        EXPECT_EQ(back.Ragg, c.Ragg);
        EXPECT_EQ(back.date, Date);
        EXPECT_EQ(back.ducts, c.ducts);
        EXPECT_EQ(back.maker, c.maker);
        EXPECT_EQ(back.radiator, c.radiator);
    }
}

TEST(BoxFileCompose, AMakerWithADoubleQuoteIsStoredEmpty) {
    BoxFileContents c = Closed();
    c.maker = "THE \"BEST\"";
    EXPECT_EQ(ComposeBoxFile(c), " 2            CLOSED 8\r\n.03,1.5,\"12-23-2026\",\"\"\r\n");
}

// A file of an earlier version ends at the date: one duct of the total area, no maker.
TEST(BoxFileParse, NoItemsAfterTheDateIsOneDuctOfNoMaker) {
    for (const char* text : {" 1            SW-250\r\n30,6.65,.0778,.129,.004254,0,\"12-21-2024\"\r\n",
                             " 3            SW-250\r\n.025,.0167,.1165,.004254,0,\"12-21-2024\"\r\n",
                             " 2            SW-250\r\n.03,1.5,\"12-21-2024\"\r\n"}) {
        const BoxFileContents c = ParseBoxFile(text);
        EXPECT_EQ(c.ducts, 1) << text;
        EXPECT_EQ(c.maker, "") << text;
        EXPECT_EQ(c.date, "12-21-2024") << text;
    }
    EXPECT_EQ(ParseBoxFile(" 1            W\r\n30,7,.07,.1,.004,0,\"12-21-2024\",32767,\"\"\r\n").ducts,
              32767);
}

TEST(BoxFileParse, HeaderEndsAtACommaAndTheNumbersStillLoad) {
    const BoxFileContents c = ParseBoxFile(
        " 2            AB,CD            B6\r\n"
        ".03,1.5,\"12-23-2026\"\r\n");
    EXPECT_EQ(c.header, "AB");
    EXPECT_EQ(c.Vb, 0.03f);
    EXPECT_EQ(c.Ragg, 1.5f);
}

TEST(BoxFileParse, ToleratesOtherLineEndsAndTrailingBlankLines) {
    EXPECT_EQ(ParseBoxFile(" 2            CLOSED 8\n.03,1.5,\"12-23-2026\"").Vb, 0.03f);
    EXPECT_EQ(ParseBoxFile(ClosedFile + "\r\n   \r\n").Ragg, 1.5f);
    EXPECT_EQ(ParseBoxFile(ClosedFile + "\x1a").Ragg, 1.5f);  // an editor's end-of-file mark
    EXPECT_EQ(ParseBoxFile("2,CLOSED 8\r\n 3E-2 , 1.5 ,12-23-2026\r\n").Vb, 0.03f);
}

TEST(BoxFileParse, AnythingButABoxFileRaises53) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"line 1 only", " 2            CLOSED 8\r\n"},
        {"kind 0", " 0            CLOSED 8\r\n.03,1.5,\"12-23-2026\"\r\n"},
        {"kind 4", " 4            CLOSED 8\r\n.03,1.5,\"12-23-2026\"\r\n"},
        {"kind 5", " 5            W\r\n28,6.65,.06,0,0,0,\"12-23-2026\",1,\"ACME\",20,6,.05,.012,.278,.08,2\r\n"},
        {"kind not integer", " 2.5          CLOSED 8\r\n.03,1.5,\"12-23-2026\"\r\n"},
        {"kind not a number", " X            CLOSED 8\r\n.03,1.5,\"12-23-2026\"\r\n"},
        {"kind huge", " 1E30         CLOSED 8\r\n.03,1.5,\"12-23-2026\"\r\n"},
        {"no name", " 2            \r\n.03,1.5,\"12-23-2026\"\r\n"},
        {"no name after comma", " 2 ,  , X\r\n.03,1.5,\"12-23-2026\"\r\n"},
        {"date missing", " 2            CLOSED 8\r\n.03,1.5\r\n"},
        {"number missing", " 2            CLOSED 8\r\n.03,\"12-23-2026\"\r\n"},
        {"item extra", " 2            CLOSED 8\r\n.03,1.5,\"12-23-2026\",\"ACME\",7\r\n"},
        {"maker missing", " 1            W\r\n30,7,.07,.1,.004,0,\"12-23-2026\",2\r\n"},
        {"no ducts", " 1            W\r\n30,7,.07,.1,.004,0,\"12-23-2026\",0,\"ACME\"\r\n"},
        {"too many ducts", " 1            W\r\n30,7,.07,.1,.004,0,\"12-23-2026\",32768,\"ACME\"\r\n"},
        {"part of a duct", " 3            W\r\n.04,.025,.085,.003,0,\"12-23-2026\",1.5,\"ACME\"\r\n"},
        {"ducts not a number", " 1            W\r\n30,7,.07,.1,.004,0,\"12-23-2026\",\"ACME\",2\r\n"},
        {"empty item", " 2            CLOSED 8\r\n.03,,\"12-23-2026\"\r\n"},
        {"letters in a number", " 2            CLOSED 8\r\n.O3,1.5,\"12-23-2026\"\r\n"},
        {"number with trailing text", " 2            CLOSED 8\r\n.03m3,1.5,\"12-23-2026\"\r\n"},
        {"two points", " 2            CLOSED 8\r\n.0.3,1.5,\"12-23-2026\"\r\n"},
        {"bare exponent", " 2            CLOSED 8\r\n3E,1.5,\"12-23-2026\"\r\n"},
        {"beyond single range", " 2            CLOSED 8\r\n1E40,1.5,\"12-23-2026\"\r\n"},
        {"zero volume", " 2            CLOSED 8\r\n0,1.5,\"12-23-2026\"\r\n"},
        {"negative resistance", " 2            CLOSED 8\r\n.03,-1,\"12-23-2026\"\r\n"},
        {"zero tuning", " 1            W\r\n0,7,.0625,.12,.0078,0,\"12-23-2026\"\r\n"},
        {"third line", ClosedFile + "1\r\n"},
        {"radiator box without radiators", " 4            W\r\n28,6.65,.06,0,0,0,\"12-23-2026\",1,\"ACME\"\r\n"},
        {"radiator box of an earlier line", " 4            W\r\n28,6.65,.06,0,0,0,\"12-23-2026\"\r\n"},
        {"radiator count missing", " 4            W\r\n28,6.65,.06,0,0,0,\"12-23-2026\",1,\"ACME\",20,6,.05,.012,.278,.08\r\n"},
        {"no radiator", " 4            W\r\n28,6.65,.06,0,0,0,\"12-23-2026\",1,\"ACME\",20,6,.05,.012,.278,.08,0\r\n"},
        {"five radiators", " 4            W\r\n28,6.65,.06,0,0,0,\"12-23-2026\",1,\"ACME\",20,6,.05,.012,.278,.08,5\r\n"},
        {"part of a radiator", " 4            W\r\n28,6.65,.06,0,0,0,\"12-23-2026\",1,\"ACME\",20,6,.05,.012,.278,.08,1.5\r\n"},
        {"radiator Sd past 0.5", " 4            W\r\n28,6.65,.06,0,0,0,\"12-23-2026\",1,\"ACME\",20,6,.51,.012,.278,.08,2\r\n"},
        {"radiator Xmax past 0.06", " 4            W\r\n28,6.65,.06,0,0,0,\"12-23-2026\",1,\"ACME\",20,6,.05,.061,.278,.08,2\r\n"},
        {"radiator Mms past 1 kg", " 4            W\r\n28,6.65,.06,0,0,0,\"12-23-2026\",1,\"ACME\",20,6,.05,.012,.278,1.01,2\r\n"},
        {"radiator beyond the arithmetic", " 4            W\r\n28,6.65,.06,0,0,0,\"12-23-2026\",1,\"ACME\",2E32,6,.05,.012,.278,.08,2\r\n"},
        {"radiator Qms zero", " 4            W\r\n28,6.65,.06,0,0,0,\"12-23-2026\",1,\"ACME\",20,0,.05,.012,.278,.08,2\r\n"},
        {"radiator Vas against Mms", " 4            W\r\n28,6.65,.06,0,0,0,\"12-23-2026\",1,\"ACME\",20,6,.05,.012,.31,.08,2\r\n"},
        {"tuning needs negative mass", " 4            W\r\n200,6.65,.06,0,0,0,\"12-23-2026\",1,\"ACME\",20,6,.05,.012,.278,.08,2\r\n"},
        {"tuning needs 1 kg", " 4            W\r\n5,6.65,.06,0,0,0,\"12-23-2026\",1,\"ACME\",20,6,.05,.012,.278,.08,2\r\n"},
        {"line 2 of another kind", " 2            CLOSED 8\r\n" + SymmetricFile.substr(27)},
    };
    for (const Case& c : cases) {
        try {
            ParseBoxFile(c.text);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const NumberedError& e) {
            EXPECT_EQ(e.number, 53) << c.what;
        }
    }
}

// A closed box with a subsonic Butterworth of order 4 at 18 Hz and -3 dB, in a quarter space
// with a shelf 40 Hz/0.7 to 20 Hz/0.7: after the maker, the number of blocks, each block's
// kind and four numbers, the space, the profile and its numbers.
BoxFileContents ClosedWithChain() {
    BoxFileContents c = Closed();
    SignalChain& chain = c.chain;
    chain.count = 2;
    chain.blocks[0] = testing::HighPass(HighPassFamily::Butterworth, 4, 18);
    chain.blocks[1] = testing::Gain(-3);
    chain.room.space = RadiationSpace::QuarterSpace;
    chain.room.profile = RoomProfileKind::Shelf;
    chain.room.shelf = testing::LinkwitzBlock(40, 0.7f, 20, 0.7f);
    return c;
}
const std::string ClosedChainFile =
    " 2            CLOSED 8\r\n"
    ".03,1.5,\"12-23-2026\",\"BETA, S.P.A.\",2,1,1,4,18,0,4,-3,0,0,0,3,1,40,.7,20,.7\r\n";

TEST(BoxFileChain, FollowsTodaysItemsAndReadsBack) {
    EXPECT_EQ(ComposeBoxFile(ClosedWithChain()), ClosedChainFile);
    EXPECT_EQ(ParseBoxFile(ClosedChainFile).chain, ClosedWithChain().chain);
    BoxFileContents curve = Reflex("W");
    curve.chain.room.profile = RoomProfileKind::Curve;
    curve.chain.room.curve = {{20, 6}, {40.5f, 3}, {80, 0}};
    curve.chain.room.curveName = "ROOM.TXT";
    const std::string text = ComposeBoxFile(curve);
    EXPECT_NE(text.find("\"ACME\",0,2,2,3,20,6,40.5,3,80,0,\"ROOM.TXT\"\r\n"), std::string::npos) << text;
    EXPECT_EQ(ParseBoxFile(text).chain, curve.chain);
    // A radiator's items come first, the chain's after them.
    BoxFileContents radiator = Radiator();
    radiator.chain = ClosedWithChain().chain;
    const std::string radiatorText = ComposeBoxFile(radiator);
    EXPECT_EQ(radiatorText, RadiatorFile.substr(0, RadiatorFile.size() - 2) +
                                ",2,1,1,4,18,0,4,-3,0,0,0,3,1,40,.7,20,.7\r\n");
    EXPECT_EQ(ParseBoxFile(radiatorText).chain, radiator.chain);
    EXPECT_EQ(ParseBoxFile(radiatorText).radiator, radiator.radiator);
    // No chain and half space: the file of today, and a file of today has no chain.
    EXPECT_EQ(ComposeBoxFile(Closed()), ClosedFile);
    EXPECT_EQ(ParseBoxFile(ClosedFile).chain, SignalChain{});
}

TEST(BoxFileChain, AChainThatIsNoneOfOursRaises53) {
    const std::string start = " 2            CLOSED 8\r\n.03,1.5,\"12-23-2026\",\"M\",";
    const char* bad[] = {
        "5,4,0,0,0,0,4,0,0,0,4,0,0,0,4,0,0,0,4,0,0,0,2,0",  // a fifth block
        "1,1,1,5,18,0,2,0",  // Butterworth of order 5
        "1,1,2,3,18,0,2,0",  // Linkwitz-Riley of order 3
        "1,1,1,4,.5,0,2,0",  // below 1 Hz
        "1,3,40,2,-25,0,2,0",  // an EQ band past 24 dB
        "1,3,40,2,-3,1,2,0",  // an EQ band with a fourth number
        "1,5,0,0,0,0,2,0",  // no such kind
        "1,4,3,0,0,0,2",  // no room profile
        "1,4,3,0,0,0,5,0",  // no such space
        "0,2,0",  // the neutral chain, never written
        "0,2,2,1,20,6,\"R\"",  // a curve of one point
        "0,2,2,2,40,6,20,3,\"R\"",  // a curve falling in frequency
        "0,2,1,40,.7,20,.7,1",  // an item after the room
    };
    for (const char* chain : bad) {
        try {
            ParseBoxFile(start + chain + "\r\n");
            ADD_FAILURE() << chain << ": accepted";
        } catch (const NumberedError& e) {
            EXPECT_EQ(e.number, 53) << chain;
        }
    }
}

TEST(BoxFileHeaderSplit, NameLabelAndEveryTrailingB6) {
    struct Case {
        const char* header;
        const char* name;
        bool hasLabel;
        const char* label;
        bool b6;
    };
    const Case cases[] = {
        {"SP 250 WOOFER", "SP 250 WOOFER", false, "", false},
        {"sp 250 woofer", "SP 250 WOOFER", false, "", false},
        {"WOOFERB6", "WOOFERB6", false, "", false},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP", false, "", false},
        {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOP", true, "Q", false},
        {"W200            B6", "W200", true, "", true},
        {"w200            b6", "W200", true, "", true},
        {"W200            B6B6", "W200", true, "", true},
        {"W200             (PUSH P. AFFR. SERIE)", "W200", true, " (PUSH P. AFFR. SERIE)", false},
        {"W200             (PUSH P. AFFR. SERIE)B6", "W200", true, " (PUSH P. AFFR. SERIE)", true},
        {"CASSA è         B6", "CASSA è", true, "", true},
    };
    for (const Case& c : cases) {
        const BoxFileHeaderParts parts = SplitBoxFileHeader(c.header);
        EXPECT_EQ(parts.name, c.name) << c.header;
        EXPECT_EQ(parts.hasLabel, c.hasLabel) << c.header;
        EXPECT_EQ(parts.label, c.label) << c.header;
        EXPECT_EQ(parts.b6, c.b6) << c.header;
    }
}

}  // namespace
}  // namespace tvx
