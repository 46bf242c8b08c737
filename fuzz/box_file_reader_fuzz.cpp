// Any bytes a box file may hold: reading them either gives a box or raises 53, and a box
// that was read is written and read again unchanged.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "enclosure/box_file_format.h"
#include "platform/errors/numbered_error.h"
#include "platform/screen/cp437.h"

using namespace tvx;

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "box file reader: %s\n", what);
    std::abort();
}

void ExpectClose(float written, float read, const char* what) {
    // Numbers are written with 7 significant digits.
    if (std::fabs(written - read) > 1e-6f * std::fabs(written)) Fail(what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // As the drive hands a file to the program: code page 437 bytes turned into UTF-8.
    const std::string text = FromCp437(std::string(reinterpret_cast<const char*>(data), size));
    BoxFileContents box;
    try {
        box = ParseBoxFile(text);
    } catch (const NumberedError& e) {
        if (e.number != err::FileNotFound) Fail("an error other than 53");
        return 0;
    }
    if (box.boxKind < 1 || box.boxKind > 4) Fail("a kind outside 1..4 accepted");  // 4: the passive radiator
    if (SplitBoxFileHeader(box.header).name.empty()) Fail("a box without a woofer name");

    BoxFileContents again;
    try {
        again = ParseBoxFile(ComposeBoxFile(box));
    } catch (const NumberedError&) {
        Fail("a box that was read cannot be read again after writing it");
    }
    if (again.boxKind != box.boxKind) Fail("kind changed");
    if (again.header != box.header) Fail("header changed");
    // An unquoted date may hold a quote; written quoted, it is cut there. Only shown, never used.
    if (box.date.find('"') == std::string::npos && again.date != box.date) Fail("date changed");
    ExpectClose(box.Fb, again.Fb, "Fb changed");
    ExpectClose(box.Qb, again.Qb, "Qb changed");
    ExpectClose(box.Vb, again.Vb, "Vb changed");
    ExpectClose(box.Vab2, again.Vab2, "Vab2 changed");
    ExpectClose(box.Vb1, again.Vb1, "Vb1 changed");
    ExpectClose(box.VentLength, again.VentLength, "VentLength changed");
    ExpectClose(box.VentArea, again.VentArea, "VentArea changed");
    ExpectClose(box.Ragg, again.Ragg, "Ragg changed");
    if (again.ducts != box.ducts) Fail("number of ducts changed");
    // A maker holding a quote cannot be written as an item and is stored empty.
    if (again.maker != (box.maker.find('"') == std::string::npos ? box.maker : "")) Fail("maker changed");
    return 0;
}
