#pragma once
// The woofer of the worked example of the derived quantities, and the readers of the screen.
#include "core/program.h"
#include "tests/testing/example_woofer.h"
#include "tests/testing/screen.h"

namespace tvx {

inline void LoadWorkedExample(Program& p) {
    TransducerParams& w = p.woofer;
    testing::SetExampleWoofer(w);
    w.Name = "EXAMPLE";
    w.Maker = "MAKER";
    w.Verified = "SI";
    w.Ragg = 0;
}

}  // namespace tvx
