// Texts from outside as a terminal is shown them: controls and broken UTF-8 escaped byte by
// byte, the printable rest as it is, a long text quoted by its start.
#include "platform/errors/shown_text.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tvx {
namespace {

TEST(ShownText, ControlsAndBrokenUtf8AreEscapedTheRestKept) {
    const struct {
        std::string given, shown, valid;
    } cases[] = {
        {"ACME W-12", "ACME W-12", "ACME W-12"},
        {"\x1b]0;owned\x07.wdr", "\\x1b]0;owned\\x07.wdr", "\x1b]0;owned\x07.wdr"},
        {"a\r\nb\tc\x7f", "a\\x0d\\x0ab\\x09c\\x7f", "a\r\nb\tc\x7f"},
        {"C1 \xc2\x9b"
         "31m",
         "C1 \\xc2\\x9b31m",
         "C1 \xc2\x9b"
         "31m"},  // CSI as one code
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\x8a", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\x8a",
         "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\x8a"},
        {"lone \x9b byte", "lone \\x9b byte", "lone \xef\xbf\xbd byte"},
        {"cut \xe2\x82", "cut \\xe2\\x82", "cut \xef\xbf\xbd\xef\xbf\xbd"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf", "overlong \xef\xbf\xbd\xef\xbf\xbd"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80",
         "surrogate \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"past \xf4\x90\x80\x80", "past \\xf4\\x90\\x80\\x80",
         "past \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {std::string("nul\0in", 6), "nul\\x00in", std::string("nul\0in", 6)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Escaped(c.given), c.shown) << c.shown;
        EXPECT_EQ(ValidUtf8(c.given), c.valid) << c.shown;
    }
}

// Taken at the limit, cut just past it; characters, not bytes, are counted.
TEST(ShownText, ALongTextIsQuotedByItsStart) {
    const std::string forty(QuotedLength, 'A'), euros = [] {
        std::string s;
        for (int i = 0; i < 41; ++i) s += "\xe2\x82\xac";
        return s;
    }();
    EXPECT_EQ(QuotedStart(forty), "\"" + forty + "\"");
    EXPECT_EQ(QuotedStart(forty + "B"), "\"" + forty + "...\" (41 characters)");
    EXPECT_EQ(QuotedStart(std::string(10000, 'x')), "\"" + std::string(40, 'x') + "...\" (10000 characters)");
    EXPECT_EQ(QuotedStart(euros), "\"" + euros.substr(0, 120) + "...\" (41 characters)");
    EXPECT_EQ(QuotedStart("\x1b[2J"), "\"\\x1b[2J\"");
}

// What goes through the buffer in front of standard error: line ends and tabs kept, a character
// written in two pieces kept whole, a broken one escaped once the line goes on.
TEST(ShownText, StandardErrorsBufferEscapesWhatPassesThrough) {
    std::ostringstream target;
    {
        EscapingBuffer escaping(target.rdbuf());
        std::ostream err(&escaping);
        err << "torvalex: \x1b]0;x\x07.wdr: cannot read\n\tnext\n" << std::flush;
        err << "euro \xe2" << std::flush;
        err << "\x82\xac, broken \xe2\n" << std::flush;
        err << "ends in \xf0\x9f";
    }
    EXPECT_EQ(target.str(),
              "torvalex: \\x1b]0;x\\x07.wdr: cannot read\n\tnext\neuro \xe2\x82\xac, broken \\xe2\nends in "
              "\\xf0\\x9f");
}

}  // namespace
}  // namespace tvx
