#pragma once
// A program holding one woofer, for the box design tests. The derived quantities come from
// ComputeDerived on a plausible 12-inch woofer; Qt, Fs and Vas are then set to the values of
// the design example at hand (the designs read nothing else of the woofer).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/text.h"
#include "shell/program.h"
#include "transducer/transducer.h"

namespace tvx::testing {

inline std::unique_ptr<Program> ProgramWithWoofer(float Qt, float Fs, float Vas) {
    auto p = std::make_unique<Program>();
    TransducerParams& w = p->woofer;
    w.Name = "W300";
    w.Maker = "ACME";
    w.Fs = Fs;
    w.Qm = 3;
    w.Qe = 0.4f;
    w.Mms = 0.03f;
    w.Vas = Vas;
    w.Znom = 8;
    w.Sd = 0.05f;
    w.Xmax = 0.005f;
    w.Zmax = 40;
    w.Re = 6;
    w.Pe = 100;
    ComputeDerived(*p);
    w.Qt = Qt;
    return p;
}

// Keys that leave the vent screen with one duct of 7.36 cm.
inline const char* const VentKeys = "{ENTER}7.36{ENTER}S";

inline bool ScreenShows(const Program& p, const std::string& text) {
    return p.con.page.gridText().find(text) != std::string::npos;
}

inline long CueCount(const Program& p, const std::string& cue) {
    return std::count(p.con.speaker.log.begin(), p.con.speaker.log.end(), cue);
}

// Text of `length` characters from `column` of `row`.
inline std::string TextAt(const Program& p, int row, int column, std::size_t length) {
    return Mid(p.con.page.rowText(row), column, length);
}

}  // namespace tvx::testing
