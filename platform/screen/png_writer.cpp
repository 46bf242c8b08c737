/*
 * Converts pictures to and from PNG files through libpng's simplified API. Page pixels are
 * expanded through the palette to RGB and share one writing routine with RGBA pictures, while
 * reading asks libpng for RGB whatever layout the file holds. Failures become exceptions that
 * carry the path.
 */
#include "platform/screen/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace tvx {

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
    throw std::runtime_error(what + ": " + path);
}

// The caller must supply width * height pixels in the given format, as the vector's size is not
// checked here.
void WritePng(int width, int height, png_uint_32 format, const std::vector<uint8_t>& pixels,
              const std::string& path) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) Fail("cannot create", path);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    if (!png_image_write_to_stdio(&image, file.get(), 0, pixels.data(), 0, nullptr))
        Fail(std::string("cannot write PNG (") + image.message + ")", path);
    // The closer drops the result of fclose, so an error in writing buffered bytes has to surface
    // here.
    if (std::fflush(file.get()) != 0) Fail("cannot write", path);
}

}  // namespace

void WritePagePng(const Page& page, const std::string& path) {
    std::vector<uint8_t> rgb(std::size_t(PageWidth) * PageHeight * 3);
    for (std::size_t i = 0; i < page.pixels.size(); ++i) {
        // The mask keeps the index inside the 16 palette entries: 17 reads entry 1.
        const Rgb63 c = page.palette[page.pixels[i] & 15];
        rgb[3 * i] = Intensity255(c.r);
        rgb[3 * i + 1] = Intensity255(c.g);
        rgb[3 * i + 2] = Intensity255(c.b);
    }
    WritePng(PageWidth, PageHeight, PNG_FORMAT_RGB, rgb, path);
}

void WriteRgbaPng(int width, int height, const std::vector<uint8_t>& rgba, const std::string& path) {
    WritePng(width, height, PNG_FORMAT_RGBA, rgba, path);
}

RgbImage ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) Fail("cannot read PNG", path);
    // Set between the two read calls, because both PNG_IMAGE_SIZE and the decoding depend on it.
    image.format = PNG_FORMAT_RGB;
    RgbImage out{int(image.width), int(image.height), {}};
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        Fail("cannot decode PNG", path);
    }
    return out;
}

}  // namespace tvx
