#pragma once
// The blocks of a chain before the woofer, each with only the values its kind uses.
#include "records/signal_chain.h"

namespace tvx::testing {

inline ChainBlock HighPass(HighPassFamily family, int order, float f, float q = 0) {
    ChainBlock b;
    b.kind = ChainBlockKind::HighPass;
    b.family = family;
    b.order = static_cast<int16_t>(order);
    b.f = f;
    b.Q = q;
    return b;
}

inline ChainBlock LinkwitzBlock(float f0, float q0, float fp, float qp) {
    ChainBlock b;
    b.kind = ChainBlockKind::Linkwitz;
    b.F0 = f0, b.Q0 = q0, b.Fp = fp, b.Qp = qp;
    return b;
}

inline ChainBlock Equaliser(float f, float q, float dB) {
    ChainBlock b;
    b.kind = ChainBlockKind::Equaliser;
    b.f = f, b.Q = q, b.dB = dB;
    return b;
}

inline ChainBlock Gain(float dB) {
    ChainBlock b;
    b.kind = ChainBlockKind::Gain;
    b.dB = dB;
    return b;
}

}  // namespace tvx::testing
