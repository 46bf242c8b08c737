#pragma once
// The command line's words for the chain before the woofer and the room: "bw4,18" for a
// high-pass, "F0,Q0,FP,QP" for a Linkwitz transform, "HZ,Q,DB" for an EQ band, "DB" for a
// gain, "4pi", "2pi", "pi" or "pi/2" for the space. Each gives nothing for a text that is not
// one, or for a value outside the block's range.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jobs/stored_box_job.h"
#include "records/signal_chain.h"

namespace tvx {

using ChainBlockReader = std::optional<ChainBlock> (*)(std::string_view text);

std::optional<ChainBlock> HighPassOption(std::string_view text);
std::optional<ChainBlock> LinkwitzOption(std::string_view text);
std::optional<ChainBlock> EqOption(std::string_view text);
std::optional<ChainBlock> GainOption(std::string_view text);
std::optional<RadiationSpace> SpaceOption(std::string_view text);

// The chain the command line gives: its blocks in their order, the space and the room file (""
// when not given), all checked one by one before. Returns the one line about a command line
// that cannot be used (a fifth block, a room file that is none).
std::string ReadChainOptions(const std::vector<ChainBlock>& blocks, const std::string& space,
                             const std::string& room, ChainOverride& chain);

}  // namespace tvx
