// The paper of a printout: Letter, or A4 with the form at its true size, centred across and at
// the top; the system's setting when none is asked for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>

#include "platform/printer/paper.h"
#include "platform/printer/printer_language.h"
#include "platform/printer/printout_pdf.h"
#include "tests/testing/file_bytes.h"
#include "tests/testing/temp_dir.h"

namespace tvx {
namespace {

using testing::FileBytes;

// The page's size in points as the PDF states it.
std::pair<double, double> MediaBox(const std::filesystem::path& pdf) {
    std::smatch m;
    const std::string text = FileBytes(pdf);
    const std::regex box(R"(/MediaBox\s*\[\s*0 0 ([0-9.]+) ([0-9.]+)\s*\])");
    if (!std::regex_search(text, m, box)) return {0, 0};
    return {std::stod(m[1]), std::stod(m[2])};
}

// A line of 80 characters: the whole 8-inch width of the form.
std::vector<PrintedSheet> FullLine() {
    return InterpretPrinterBytes(std::string(80, 'H') + "\r\n");
}

TEST(Paper, PageSizeOfEachPaper) {
    testing::TempDir dir;
    struct Case {
        Paper paper;
        double width, height;  // points: 8.5 x 11 in; 210 x 297 mm
    };
    const Case cases[] = {{Paper::Letter, 612, 792}, {Paper::A4, 595.28, 841.89}};
    for (const Case& c : cases) {
        const auto [width, height] = MediaBox(WritePrintoutPdf(FullLine(), dir.path, 0, c.paper));
        EXPECT_NEAR(width, c.width, 0.01);
        EXPECT_NEAR(height, c.height, 0.01);
    }
}

TEST(Paper, NamesOfTheSystemAndTheCommandLine) {
    EXPECT_EQ(PaperNamed("a4"), Paper::A4);
    EXPECT_EQ(PaperNamed("A4"), Paper::A4);
    for (const char* other : {"letter", "Letter", "legal", "a5", "a4x", ""}) EXPECT_EQ(PaperNamed(other), Paper::Letter) << other;
}

// The system's setting, as libpaper reads it from PAPERSIZE.
TEST(Paper, TheSystemsPaperWhenNoneIsAsked) {
    testing::TempDir dir;
    const char* before = std::getenv("PAPERSIZE");
    const std::string saved = before ? before : "";
    for (const auto& [name, width] : {std::pair{"a4", 595.28}, std::pair{"letter", 612.0}}) {
        setenv("PAPERSIZE", name, 1);
        EXPECT_NEAR(MediaBox(WritePrintoutPdf(FullLine(), dir.path, 0)).first, width, 0.01) << name;
    }
    if (before) setenv("PAPERSIZE", saved.c_str(), 1);
    else unsetenv("PAPERSIZE");
}

// On A4 the 8-inch line keeps its size and is centred across the 8.27 in: its ink starts
// (8.27 - 8.0) / 2 in = 9.6 points from the left edge, at the height it has on Letter.
TEST(Paper, OnA4TheFormIsCentredAtItsTrueSize) {
    testing::TempDir dir;
    struct Ink {
        int left = -1, right = -1, top = -1;
    };
    auto inkOf = [&](Paper paper) {
        const std::filesystem::path pdf = WritePrintoutPdf(FullLine(), dir.path, 0, paper);
        const std::filesystem::path pgm = dir.path / "page";
        const std::string command = "pdftoppm -r 72 -gray -aa no " + pdf.string() + " " + pgm.string() + " -singlefile";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::istringstream image(FileBytes(pgm.string() + ".pgm"));
        std::string magic;
        int width = 0, height = 0, depth = 0;
        image >> magic >> width >> height >> depth;
        image.get();
        Ink ink;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (static_cast<unsigned char>(image.get()) < 128) {
                    if (ink.top < 0) ink.top = y;
                    if (ink.left < 0 || x < ink.left) ink.left = x;
                    ink.right = std::max(ink.right, x);
                }
        return ink;
    };
    const Ink letter = inkOf(Paper::Letter), a4 = inkOf(Paper::A4);
    const int shift = letter.left - a4.left;  // 18 - 9.6 points
    EXPECT_NEAR(shift, 8, 1);
    EXPECT_EQ(a4.right - a4.left, letter.right - letter.left) << "never scaled";
    EXPECT_EQ(a4.top, letter.top) << "at the top";
    EXPECT_NEAR(a4.left + 576 - 595.28 + a4.left, 0, 3) << "as much room on each side";
}

}  // namespace
}  // namespace tvx
