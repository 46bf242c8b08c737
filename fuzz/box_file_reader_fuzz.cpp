// Any bytes a box file may hold: reading them either gives a box or raises 53, and a box
// that was read is written and read again unchanged.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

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
    const std::pair<float BoxFileContents::*, const char*> boxNumbers[] = {
        {&BoxFileContents::Fb, "Fb changed"},     {&BoxFileContents::Qb, "Qb changed"},
        {&BoxFileContents::Vb, "Vb changed"},     {&BoxFileContents::Vab2, "Vab2 changed"},
        {&BoxFileContents::Vb1, "Vb1 changed"},   {&BoxFileContents::VentLength, "VentLength changed"},
        {&BoxFileContents::VentArea, "VentArea changed"}, {&BoxFileContents::Ragg, "Ragg changed"},
    };
    for (const auto& [field, what] : boxNumbers) ExpectClose(box.*field, again.*field, what);
    if (again.ducts != box.ducts) Fail("number of ducts changed");
    const std::pair<float RadiatorData::*, const char*> radiatorNumbers[] = {
        {&RadiatorData::Fs, "radiator Fs changed"},     {&RadiatorData::Qms, "radiator Qms changed"},
        {&RadiatorData::Sd, "radiator Sd changed"},     {&RadiatorData::Xmax, "radiator Xmax changed"},
        {&RadiatorData::Vas, "radiator Vas changed"},   {&RadiatorData::Mms, "radiator Mms changed"},
    };
    for (const auto& [field, what] : radiatorNumbers) ExpectClose(box.radiator.*field, again.radiator.*field, what);
    if (box.radiator.Count != again.radiator.Count) Fail("number of radiators changed");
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
