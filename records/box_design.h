#pragma once
// The current enclosure: type, design results, the reflex alignment table and the snapshot of
// the last evaluation. Volumes in m^3, frequencies in Hz.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/signal_chain.h"

namespace tvx {

// The box type code, as a box file stores it.
enum BoxKindCode : int16_t { NoBox = 0, BassReflex = 1, ClosedBox = 2, SymmetricLoad = 3, PassiveRadiator = 4 };

// The box type as ProgramState::boxTypeText holds it and the screens and sheets show it.
namespace box_type_text {
inline constexpr std::string_view Reflex = "BOX REFLEX";
inline constexpr std::string_view Closed = "BOX CHIUSO";
inline constexpr std::string_view Symmetric = "C. SIMMETRICO";
inline constexpr std::string_view Radiator = "RAD. PASSIVO";
}  // namespace box_type_text

// The loss Q of a symmetric load's vented chamber: the program takes it, never the user.
inline constexpr float SymmetricChamberQb = 10.0f;

struct AlignmentRow {
    float Vb = 0, Fb = 0, CN = 0;
    bool operator==(const AlignmentRow&) const = default;
};

// One passive radiator as its data sheet gives it, bare (without added mass): resonance, Q,
// area (m^2), peak excursion (m), equivalent volume (m^3) and moving mass (kg); and how many of
// them the box has.
struct RadiatorData {
    float Fs = 0, Qms = 0, Sd = 0, Xmax = 0, Vas = 0, Mms = 0;
    int16_t Count = 0;
    bool operator==(const RadiatorData&) const = default;
};

struct BoxDesign {
    BoxKindCode BoxKind = NoBox;
    float Vb = 0, Fb = 0, Qb = 0, Qtc = 0, Fc = 0, Vb1 = 0, Vab2 = 0, AlfaT = 0, q = 0, Qc = 0;
    float CN = 0;
    int16_t B6On = 0;
    float Faux = 0;
    float VentArea = 0, VentLength = 0;  // all ducts together, m^2; each duct, m
    int16_t VentDucts = 1;  // the equal ducts VentArea is made of
    RadiatorData Radiator;  // the passive-radiator box: Vb and Fb are its volume and tuning
    float RadiatorAddedMass = 0, RadiatorFn = 0;  // kg on each radiator; its resonance with it, Hz
    float LogF3 = 0, PmaxF3 = 0, SplMaxF3 = 0;
    float LogFl = 0, LevFl = 0, LogFh = 0, LevFh = 0;
    std::array<AlignmentRow, 9> AlignmentTable{};
    SignalChain Chain;  // before the woofer, and the room: kept with the box

    // Snapshot of the last evaluation.
    float LastVb = 0, LastFb = 0, LastVb1 = 0, LastFc = 0, LastQt = 0, LastQb = 0;
    std::string LastName, LastBoxTypeText;
    int16_t LastB6On = 0;
    std::string LastPushPull;
    RadiatorData LastRadiator;
    SignalChain LastChain;

    bool operator==(const BoxDesign&) const = default;
};

}  // namespace tvx
