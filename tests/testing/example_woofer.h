#pragma once
// The plausible 12-inch woofer that the tests design boxes for: Fs 30 Hz, Qm 3, Qe 0.4,
// Mms 30 g, Vas 0.1 m^3, Sd 0.05 m^2, Xmax 5 mm, Znom 8, Zmax 40 and Re 6 Ohm, Pe 100 W.
#include "records/transducer_params.h"

namespace tvx::testing {

// Sets the name, the maker and the typed values; Qt and the derived quantities are left to
// ComputeDerived or to the test.
inline void SetExampleWoofer(TransducerParams& w) {
    w.Name = "W300";
    w.Maker = "ACME";
    w.Fs = 30, w.Qm = 3, w.Qe = 0.4f, w.Mms = 0.03f, w.Vas = 0.1f, w.Znom = 8, w.Sd = 0.05f, w.Xmax = 0.005f,
    w.Zmax = 40, w.Re = 6, w.Pe = 100;
}

}  // namespace tvx::testing
