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
    if (box.boxKind < 1 || box.boxKind > 4) Fail("a kind outside 1..4 accepted");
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
    const RadiatorData &r = box.radiator, &r2 = again.radiator;
    ExpectClose(r.Fs, r2.Fs, "radiator Fs changed");
    ExpectClose(r.Qms, r2.Qms, "radiator Qms changed");
    ExpectClose(r.Sd, r2.Sd, "radiator Sd changed");
    ExpectClose(r.Xmax, r2.Xmax, "radiator Xmax changed");
    ExpectClose(r.Vas, r2.Vas, "radiator Vas changed");
    ExpectClose(r.Mms, r2.Mms, "radiator Mms changed");
    if (r.Count != r2.Count) Fail("number of radiators changed");
    // A maker holding a quote cannot be written as an item and is stored empty.
    if (again.maker != (box.maker.find('"') == std::string::npos ? box.maker : "")) Fail("maker changed");
    // The chain's numbers come back to 7 digits, its shape exactly.
    const SignalChain &c = box.chain, &d = again.chain;
    if (d.count != c.count || d.room.space != c.room.space || d.room.profile != c.room.profile ||
        d.room.curve.size() != c.room.curve.size())
        Fail("chain changed");
    for (int i = 0; i < c.count; ++i) {
        if (d.blocks[i].kind != c.blocks[i].kind) Fail("a block's kind changed");
        ExpectClose(c.blocks[i].f, d.blocks[i].f, "a block's frequency changed");
        ExpectClose(c.blocks[i].dB, d.blocks[i].dB, "a block's gain changed");
        ExpectClose(c.blocks[i].Fp, d.blocks[i].Fp, "a block's Fp changed");
    }
    return 0;
}
