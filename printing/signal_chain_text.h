#pragma once
// How the chain before the woofer and the room are written on the screens and the data
// sheets: one line per block in the chain's panel, one short line for a graph's row 2 or a
// sheet.
#include <string>

#include "records/signal_chain.h"

namespace tvx {

// A block as the chain's panel lists it (at most 30 characters).
std::string BlockLine(const ChainBlock& b);
// "4 PI", "2 PI", "PI", "PI/2".
std::string SpaceText(RadiationSpace space);
// The room profile as the panel shows it: "nessuno", "mensola 40>20 Hz", "curva ROOM.TXT".
std::string RoomProfileText(const RoomSetting& room);
// "Catena: PA BUT4 18Hz, LT 30>22Hz, EQ 60Hz -3dB, G -2dB" ("Catena: nessuna" when empty).
std::string ChainSummary(const SignalChain& c);
// "Ambiente: PI/2, mensola 40>20 Hz".
std::string RoomSummary(const RoomSetting& room);
// Both on one line of at most `width` characters, for a graph's row 2.
std::string ChainNotice(const SignalChain& c, std::size_t width);

}  // namespace tvx
