// A scripted run: keys from the script, and the page, grid and sound written at its end.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "platform/hosts/headless_host.h"
#include "platform/screen/png_writer.h"
#include "tests/testing/file_bytes.h"
#include "tests/testing/temp_dir.h"

namespace tvx {
namespace {

using testing::FileBytes;

struct HeadlessRun : ::testing::Test {
    testing::TempDir temp;
    std::filesystem::path dir = temp.path;
    HeadlessOutputs outputs{(dir / "page.png").string(), (dir / "grid.txt").string(),
                            (dir / "sound.log").string(), (dir / "sound.wav").string()};
    Console con;
};

TEST_F(HeadlessRun, EndsAtTheScriptsEndAndWritesPageAndGrid) {
    std::string typed;
    const HeadlessResult result = RunHeadless(con, "AB{ENTER}", outputs, [&] {
        con.selectPage();
        con.setPalette(6, 63, 5, 42);
        con.filledBox(0, 0, 99, 49, 6);
        con.printAt(10, 5, "CIAO ═");
        for (;;) typed += con.waitKey();
    });
    EXPECT_TRUE(result.keysExhausted);
    EXPECT_EQ(typed, "AB\r");
    const RgbImage image = ReadPng(outputs.pngPath);
    ASSERT_EQ(image.width, PageWidth);
    EXPECT_EQ(image.rgb[0], 255);
    EXPECT_EQ(image.rgb[1], 20);  // 5*255/63
    EXPECT_EQ(image.rgb[2], 170);  // 42*255/63
    EXPECT_EQ(FileBytes(outputs.gridPath), con.page.gridText() + "\n");
    EXPECT_NE(FileBytes(outputs.gridPath).find("    CIAO ═"), std::string::npos);
}

// The text dump shows what the page shows: an ESC or a bell in a name is its picture there,
// so the dump never sends control bytes to whoever prints it.
TEST_F(HeadlessRun, TextDumpShowsControlCodesAsTheirPictures) {
    RunHeadless(con, "", outputs, [&] {
        con.printAt(3, 1, "A");
        const uint8_t codes[] = {27, 7, 0, 127, 13, 10, 'Z'};
        for (int i = 0; i < 7; ++i) con.page.cell(3, 2 + i).code = codes[i];
    });
    const std::string text = FileBytes(outputs.gridPath);
    EXPECT_EQ(text, "\n\nA←• ⌂♪◙Z" + std::string(28, '\n'));
}

TEST_F(HeadlessRun, SoundLogHasOneLinePerCueOrToneInOrder) {
    RunHeadless(con, "", outputs, [&] {
        con.speaker.cue("L15O0F");
        con.speaker.tone(1000, 2);
        con.speaker.cue("MBO3L30CDE");
    });
    EXPECT_EQ(FileBytes(outputs.soundLogPath), "play L15O0F\ntone 1000 2\nplay MBO3L30CDE\n");
}

TEST_F(HeadlessRun, FailuresStillWriteTheOutputsAndArePassedOn) {
    EXPECT_THROW(RunHeadless(con, "", outputs, [] { throw std::logic_error("x"); }), std::logic_error);
    EXPECT_TRUE(std::filesystem::exists(outputs.pngPath));
    const HeadlessResult quit = RunHeadless(con, "", outputs, [] {});
    EXPECT_FALSE(quit.keysExhausted);
}

uint32_t Le(const std::string& s, std::size_t at, int bytes) {
    uint32_t v = 0;
    for (int b = bytes - 1; b >= 0; --b) v = v << 8 | static_cast<uint8_t>(s[at + b]);
    return v;
}

TEST_F(HeadlessRun, ToneBecomesASquareWaveOfItsFrequencyAndLength) {
    RunHeadless(con, "", outputs, [&] { con.speaker.tone(1000, 91); });  // 5 s
    const std::string wav = FileBytes(outputs.wavPath);
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Le(wav, 22, 2), 1u);  // mono
    EXPECT_EQ(Le(wav, 24, 4), 44100u);  // frames a second
    EXPECT_EQ(Le(wav, 34, 2), 16u);  // bits
    const uint32_t frames = Le(wav, 40, 4) / 2;
    EXPECT_NEAR(frames, 44100.0 * 91 / 18.2, 1.0);
    ASSERT_EQ(wav.size(), 44 + 2 * std::size_t(frames));
    int upCrossings = 0;
    long sum = 0;
    int16_t previous = 0;
    for (uint32_t i = 0; i < frames; ++i) {
        const auto s = static_cast<int16_t>(Le(wav, 44 + 2 * i, 2));
        if (previous <= 0 && s > 0) ++upCrossings;
        sum += s;
        previous = s;
    }
    EXPECT_NEAR(upCrossings, 5000, 2);  // 1000 Hz for 5 s
    EXPECT_LT(std::abs(double(sum) / frames), 100.0);  // centred on zero
    EXPECT_LT(std::abs(static_cast<int16_t>(Le(wav, 44, 2))), 500);  // fades in...
    EXPECT_LT(std::abs(static_cast<int16_t>(Le(wav, 44 + 2 * (frames - 1), 2))), 500);  // ...and fades out
}

}  // namespace
}  // namespace tvx
