#pragma once
// Runs of the whole program on a key script, and a box file on the drive to load from the
// intro menu.
#include <gtest/gtest.h>

#include <string>

#include "archive/archive.h"
#include "enclosure/box_file_format.h"
#include "platform/errors/numbered_error.h"
#include "platform/files/files.h"
#include "shell/shell.h"
#include "tests/testing/screen.h"

namespace tvx::testing {

inline bool ShowsMainMenu(const Program& p) {
    return TextAt(p, 4, 26, 31) == "TORVALEX vers. M/6   MAIN MENU ";
}

// Runs the program on a key script that ends while the program waits for a key.
inline void RunUntilKeysEnd(Program& p, const std::string& script) {
    p.con.queueKeys(script);
    EXPECT_THROW(StartProgram(p), KeysExhausted);
}

// The example archive, and BOX.BX: a reflex box for the woofer `name` with an optional
// push-pull label and maker.
inline void PutReflexBoxFile(Program& p, const std::string& name, const std::string& label = "",
                             const std::string& maker = "") {
    SeedExampleArchive(p);
    BoxFileContents box;
    box.boxKind = 1;
    box.header = BoxFileHeader(name, label);
    box.Fb = 35, box.Qb = 7, box.Vb = 0.05f, box.VentLength = 0.12f, box.VentArea = 0.0078f;
    box.date = "03-04-2026";
    box.maker = maker;
    WriteTextFile(p.con.files, "\\HFX\\SPEAKERS\\BOX.BX", ComposeBoxFile(box));
}

}  // namespace tvx::testing
