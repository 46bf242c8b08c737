#pragma once
// The box's pressure response as a complex function of frequency. It is built from the same
// polynomials whose modulus the response model takes for the level, so its modulus is the
// model's |G|·|H|; its argument is the acoustic phase and its slope the group delay, which the
// level alone does not tell. The symmetric load's includes the vented chamber's loss, as its
// impedance does; graph 1 keeps the lossless band-pass.
#include <complex>

#include "simulation/response_model.h"

namespace tvx {

struct BoxTransfer {
    // G·H: the box's response times the B6 filter when it is on, the chain and the room
    std::complex<double> value;
    double groupDelay = 0;  // s, -d(arg)/d(omega)
};

BoxTransfer EvaluateTransfer(const ResponseModel& m, float f);

}  // namespace tvx
