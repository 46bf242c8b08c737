#pragma once
// The page as a PNG picture through its palette: the exact reference of what the screen shows,
// written by the headless host and read back by tests.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen/page.h"

namespace tvx {

// Writes the 640x480 page as an RGB PNG; intensities 0..63 become v*255/63.
// Throws std::runtime_error when the file cannot be written.
void WritePagePng(const Page& page, const std::string& path);
// Writes an RGBA picture (4 bytes per pixel, rows top to bottom), e.g. an icon with a
// transparent background. Throws std::runtime_error when the file cannot be written.
void WriteRgbaPng(int width, int height, const std::vector<uint8_t>& rgba, const std::string& path);

struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // 3 bytes per pixel, rows top to bottom
};
// Reads any 8-bit PNG as RGB. Throws std::runtime_error on failure.
RgbImage ReadPng(const std::string& path);

// The 0..255 form of a palette intensity.
inline uint8_t Intensity255(uint8_t v63) {
    return static_cast<uint8_t>(v63 * 255 / 63);
}

}  // namespace tvx
