#pragma once
// A program holding one woofer, for the box design tests. The derived quantities come from
// ComputeDerived on the example woofer; Qt, Fs and Vas are then set to the values of the
// design example at hand (the designs read nothing else of the woofer).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "enclosure/enclosure.h"
#include "core/program.h"
#include "tests/testing/example_woofer.h"
#include "tests/testing/screen.h"
#include "transducer/transducer.h"

namespace tvx::testing {

inline std::unique_ptr<Program> ProgramWithWoofer(float Qt, float Fs, float Vas) {
    auto p = std::make_unique<Program>();
    TransducerParams& w = p->woofer;
    SetExampleWoofer(w);
    w.Fs = Fs;
    w.Vas = Vas;
    ComputeDerived(*p);
    w.Qt = Qt;
    return p;
}

// One design dialog, entered straight from the box type dialog, for the woofer at hand with
// the box kind already chosen.
class DesignDialog : public ::testing::Test {
protected:
    DesignDialog(float Qt, float Fs, float Vas, BoxKindCode boxKind) : p(ProgramWithWoofer(Qt, Fs, Vas)) {
        p->box.BoxKind = boxKind;
    }
    void Design(const std::string& keys) {
        p->con.queueKeys(keys);
        ChooseBoxType(*p, DesignAnew, TypeDialog::Skip);
    }
    std::unique_ptr<Program> p;
};

// Keys that leave the vent screen with one duct of 7.36 cm.
inline const char* const VentKeys = "{ENTER}7.36{ENTER}S";

}  // namespace tvx::testing
