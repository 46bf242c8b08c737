#pragma once
// The two text lines of a box file: composed from the box records when a box is stored and
// read back when it is loaded. Pure text in, text out, so the format can be checked byte for
// byte; the dialogs around it live in box_file_dialogs.cpp.
#include <cstdint>
#include <string>
#include <string_view>

#include "records/box_design.h"
#include "records/signal_chain.h"

namespace tvx {

// What a box file holds. Only the numbers of its box kind are written and read.
struct BoxFileContents {
    int16_t boxKind = 0;
    std::string header;  // woofer name, or the name padded to 16 characters and the tag
    float Fb = 0, Qb = 0, Vb = 0, Vab2 = 0, Vb1 = 0, VentLength = 0, VentArea = 0, Ragg = 0;
    std::string date;  // "MM-DD-YYYY" at the moment of storing
    // Items after the date, written by this version: the ducts that VentArea is made of (vented
    // kinds only) and the woofer's maker. A file without them is read as one duct and no maker.
    int16_t ducts = 1;
    std::string maker;
    // The passive-radiator box (kind 4), after the maker: the radiator's Fs, Qms, Sd, Xmax, Vas
    // and Mms and their count. Its line 2 is otherwise the reflex's, without a vent.
    RadiatorData radiator;
    // Then (after the radiator's, for that kind), only when there is one, the chain before the woofer and the room: the number of
    // blocks, each block as its kind and four numbers, the space, the room profile and its
    // numbers (a curve: its points and the name of its file). A file without them has none.
    SignalChain chain;
};

// Marker of the B6 auxiliary filter at the end of the header.
inline constexpr std::string_view B6Tag = "B6";

// Line-1 header: the name alone without a tag, else the name padded to 16 characters + tag.
std::string BoxFileHeader(std::string_view name, std::string_view tag);

// A header read back, upper-cased. Only a header longer than 16 characters carries a
// push-pull label (what follows character 16, every trailing "B6" removed).
struct BoxFileHeaderParts {
    std::string name;
    bool hasLabel = false;  // false: label and b6 say nothing, the loader leaves them alone
    std::string label;
    bool b6 = false;
};
BoxFileHeaderParts SplitBoxFileHeader(std::string_view header);

// Both lines, each ended by CR LF; a kind other than 1 to 4 gives line 1 only. A maker that
// holds a double quote cannot be written as an item and is stored empty.
std::string ComposeBoxFile(const BoxFileContents& contents);

// Reads the text of a box file. A file that is not a box file of kind 1 to 4 (missing or
// extra items, a number that is not a number, an implausible value, radiators that cannot tune
// the box, no name) raises 53, the error of an archive that does not hold what was asked for.
BoxFileContents ParseBoxFile(std::string_view text);

}  // namespace tvx
