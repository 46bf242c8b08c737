// Build-time tool: draws the title page through the program's own drawing code and writes the
// logo as square desktop icons with a transparent background, one PNG per size. Small sizes
// show the crown alone; from 48 pixels on the name and the flag under it are kept too.
//
// Usage: logo_icons OUTPUT_DIR SIZE...   (writes OUTPUT_DIR/torvalex-SIZE.png)
#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/frame.h"
#include "core/program.h"
#include "platform/screen/png_writer.h"

namespace {

// Squares of the title page around the logo, in page pixels: the crown with its balls, and
// the crown with the name and the flag below it.
struct Square {
    int left, top, side;
};
constexpr Square CrownOnly{28, 47, 250};
constexpr Square WholeLogo{22, 62, 262};
constexpr int WholeLogoFromSize = 48;

struct RgbaImage {
    int side = 0;
    std::vector<uint8_t> rgba;
};

// Each icon pixel averages the page pixels it covers (sampled on a fine grid); black page
// pixels are the background and become transparent.
RgbaImage Shrink(const tvx::Page& page, Square from, int side) {
    RgbaImage icon{side, std::vector<uint8_t>(static_cast<size_t>(side) * side * 4)};
    const int samples = std::max(2, 2 * from.side / side + 1);
    const double step = static_cast<double>(from.side) / side / samples;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            double r = 0, g = 0, b = 0, covered = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const int px = from.left + static_cast<int>((x * samples + sx + 0.5) * step);
                    const int py = from.top + static_cast<int>((y * samples + sy + 0.5) * step);
                    const uint8_t index = page.pixel(px, py);
                    if (index == 0) continue;
                    const tvx::Rgb63 c = page.palette[index];
                    r += c.r, g += c.g, b += c.b, covered += 1;
                }
            uint8_t* out = &icon.rgba[(static_cast<size_t>(y) * side + x) * 4];
            if (covered > 0) {
                out[0] = static_cast<uint8_t>(std::lround(r / covered * 255 / 63));
                out[1] = static_cast<uint8_t>(std::lround(g / covered * 255 / 63));
                out[2] = static_cast<uint8_t>(std::lround(b / covered * 255 / 63));
            }
            out[3] = static_cast<uint8_t>(std::lround(covered * 255 / (samples * samples)));
        }
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: logo_icons OUTPUT_DIR SIZE...\n";
        return 2;
    }
    auto program = std::make_unique<tvx::Program>();
    tvx::DrawTitlePage(*program);
    for (int i = 2; i < argc; ++i) {
        const int side = std::atoi(argv[i]);
        if (side < 8 || side > 1024) {
            std::cerr << "logo_icons: size " << argv[i] << " is not 8..1024\n";
            return 2;
        }
        const Square from = side >= WholeLogoFromSize ? WholeLogo : CrownOnly;
        const std::string path = std::string(argv[1]) + "/torvalex-" + argv[i] + ".png";
        const RgbaImage icon = Shrink(program->con.page, from, side);
        try {
            tvx::WriteRgbaPng(icon.side, icon.side, icon.rgba, path);
        } catch (const std::runtime_error& e) {
            std::cerr << "logo_icons: " << e.what() << "\n";
            return 1;
        }
    }
    return 0;
}
