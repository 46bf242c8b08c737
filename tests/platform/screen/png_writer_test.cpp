// The page written as PNG reads back with the colours of its palette.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "platform/screen/png_writer.h"
#include "tests/testing/temp_dir.h"

namespace tvx {
namespace {

TEST(PngWriter, PageReadsBackThroughItsPalette) {
    Page page;
    // The index repeats every 16 columns, so in row 100 column 6 holds entry 6 and column 24 holds
    // entry 8.
    for (int x = 0; x < PageWidth; ++x) page.pixel(x, 100) = static_cast<uint8_t>(x % 16);
    page.palette[6] = {63, 5, 42};
    const testing::TempDir dir;
    const std::string path = (dir.path / "page.png").string();
    WritePagePng(page, path);
    const RgbImage image = ReadPng(path);
    // These must stop the test on a mismatch, because the lambda below steps through the bytes
    // with PageWidth as its row length.
    ASSERT_EQ(image.width, PageWidth);
    ASSERT_EQ(image.height, PageHeight);
    auto rgb = [&](int x, int y) {
        // Three bytes per pixel, rows packed without padding.
        const uint8_t* p = &image.rgb[3 * (std::size_t(y) * PageWidth + x)];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(rgb(0, 0), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(rgb(15, 100), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(rgb(4, 100), (std::array<int, 3>{170, 0, 0}));  // 42*255/63
    // Components scale from 0..63 to 0..255: 63 gives 255, 5 gives 20.2 and so 20, 42 gives 170.
    EXPECT_EQ(rgb(6, 100), (std::array<int, 3>{255, 20, 170}));  // redefined entry 6
    EXPECT_EQ(rgb(8 + 16, 100), (std::array<int, 3>{85, 85, 85}));  // 21*255/63
    EXPECT_THROW(WritePagePng(page, "/nonexistent-dir/x.png"), std::runtime_error);
}

}  // namespace
}  // namespace tvx
