#pragma once
// The command line's words for the chain before the woofer and the room: "bw4,18" for a
// high-pass, "F0,Q0,FP,QP" for a Linkwitz transform, "HZ,Q,DB" for an EQ band, "DB" for a
// gain, "4pi", "2pi", "pi" or "pi/2" for the space. Each gives nothing for a text that is not
// one, or for a value outside the block's range.
#include <optional>
#include <string>
#include <string_view>

#include "records/signal_chain.h"
#include "simulation/room_curve.h"

namespace tvx {

std::optional<ChainBlock> HighPassOption(std::string_view text);
std::optional<ChainBlock> LinkwitzOption(std::string_view text);
std::optional<ChainBlock> EqOption(std::string_view text);
std::optional<ChainBlock> GainOption(std::string_view text);
std::optional<RadiationSpace> SpaceOption(std::string_view text);

// What is wrong with a room curve file, after "--room FILE: ".
std::string RoomCurveFaultText(const RoomCurveRead& read);

}  // namespace tvx
