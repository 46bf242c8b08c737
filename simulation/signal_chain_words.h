#pragma once
// The chain before the woofer and the room in plain English, for the export's comments and the
// design report.
#include <string>

#include "records/signal_chain.h"

namespace tvx {

// "Butterworth high-pass of order 4 at 18 Hz; gain -3 dB", or "nothing".
std::string ChainInEnglish(const SignalChain& c);
// "half space (2 pi)", then the profile: ", a shelf from 40 Hz, Q 0.7 to 20 Hz, Q 0.7" or
// ", the curve of ROOM.TXT (12 points)".
std::string RoomInEnglish(const RoomSetting& room);

}  // namespace tvx
