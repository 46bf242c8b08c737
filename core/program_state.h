#pragma once
// Program-wide constants and flags. One instance for the whole run, inside Program; the
// constants are set here and nowhere else.
#include <array>
#include <cmath>
#include <string>

namespace tvx {

struct PushPullOriginals {  // the woofer values saved when a push-pull configuration is applied
    float Mms = 0, Vas = 0, Zmax = 0, Znom = 0, Re = 0, Pe = 0, Sd = 0, Ragg = 0;
};

// keepBox: 1 = the box in memory is recomputed without dialogs; the design procedures take the
// same flag.
enum KeepBoxFlag : int { DesignAnew = 0, KeepBox = 1 };

// Peak air velocity in a duct above which it is heard (chuffing, compression): 5 % of the
// program's speed of sound, 345 m/s, the ceiling box builders commonly keep to.
constexpr float DefaultDuctVelocityLimit = 17.25f;  // m/s
// The version the screens, the printouts and the exported files show.
inline constexpr const char* ScreenVersion = "M/6";

struct ProgramState {
    float ln10 = std::log(10.0f);  // ln 10 as the program computes it, not a rounded literal
    float pi = 3.141593f;
    float twoPi = 2.0f * 3.141593f;  // 6.283186
    float soundSpeed = 345.0f;
    // The peak air velocity a duct may reach (graph 5, the vent screen); --velocity-limit.
    float ductVelocityLimit = DefaultDuctVelocityLimit;
    std::string version = ScreenVersion;
    int panelColumn = 41;

    std::string boxTypeText;  // "" or one of box_type_text (records/box_design.h)
    std::string pushPullLabel;  // "" or " (PUSH P. AFFR. SERIE)" ...
    PushPullOriginals pushPullOriginals;
    std::string boxFileName;  // box file the current box was loaded from, "" = none
    std::string boxFileDate;  // "MM-DD-YYYY" read from that file
    int keepBox = DesignAnew;  // KeepBox: recompute the current box without dialogs
    int archiveAborted = 0;  // 1 = the archive procedure left without a woofer
    // What a stored box's load is looking for while it runs, for the error screen: the box file,
    // then the woofer and maker the box names (all empty when no load is under way).
    struct LoadSought {
        std::string boxFile, woofer, maker;
    } loadSought;
    int hardcopyBusy = 0;  // 1 while the screen hard copy writes to channel 3
    std::array<std::string, 16> notepadLines{};  // lines 0..11 are used
    // Where the notepad's writing goes on when it is opened again; kept across reinitialisations.
    int notepadCurrentLine = 0;  // 0..11
    std::string notepadCurrentText;  // what was typed on the current line since arriving there
};

}  // namespace tvx
