#pragma once
// The current woofer and the quantities derived from it.
#include <string>

namespace tvx {

struct TransducerParams {
    std::string Name;  // 1..16 characters; "" = no woofer in memory
    std::string Maker;  // 1..16 characters
    std::string Verified;  // "SI" / "NO"
    std::string Notes;  // 0..42 characters
    float Fs = 0, Qm = 0, Qe = 0, Qt = 0, Mms = 0, Vas = 0, Znom = 0, Sd = 0, Xmax = 0, Zmax = 0, Re = 0,
          Pe = 0;
    float Ragg = 0;  // added series resistance, Ohm
    int ArchiveRecordNo = 0;  // 0 = not taken from the archive
};

struct DerivedParams {  // written only by ComputeDerived
    float Qe0 = 0, ZmaxMinusRe = 0, BxL = 0, Cms = 0, NoRef = 0, NoRef0 = 0, Spl = 0, Spl0 = 0, PerMax0 = 0;
};

}  // namespace tvx
