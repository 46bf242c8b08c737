// The derived quantities of the current woofer.
#include <gtest/gtest.h>

#include "platform/errors/numbered_error.h"
#include "tests/transducer/woofer_fixture.h"
#include "transducer/transducer.h"

namespace tvx {
namespace {

// Expected values: the worked example (Fs 30 Hz, Qm 3, Qe 0.4, Mms 30 g, Vas 100 l, Znom 8,
// Sd 0.05 m^2, Xmax 5 mm, Zmax 40, Re 6), compared at the digits it states.
TEST(ComputeDerived, WorkedExampleWithoutAddedResistance) {
    Program p;
    LoadWorkedExample(p);
    ComputeDerived(p);
    const DerivedParams& d = p.derived;
    EXPECT_NEAR(p.woofer.Qt, 0.3529f, 5e-5);
    EXPECT_NEAR(d.BxL, 8.006f, 5e-4);
    EXPECT_NEAR(d.Cms, 9.382e-4f, 5e-8);
    EXPECT_NEAR(d.NoRef, 0.006489f, 5e-7);
    EXPECT_NEAR(d.Spl, 94.18f, 5e-3);
    EXPECT_NEAR(d.PerMax0, 0.9975f, 5e-5);
    EXPECT_FLOAT_EQ(d.ZmaxMinusRe, 34);
    // Without Ragg the two versions are exactly equal.
    EXPECT_EQ(p.woofer.Qe, d.Qe0);
    EXPECT_EQ(d.NoRef, d.NoRef0);
    EXPECT_EQ(d.Spl, d.Spl0);
}

TEST(ComputeDerived, WorkedExampleWithOneOhmAdded) {
    Program p;
    LoadWorkedExample(p);
    ComputeDerived(p);
    const DerivedParams bare = p.derived;
    p.woofer.Qe = bare.Qe0;
    p.woofer.Ragg = 1;
    ComputeDerived(p);
    const DerivedParams& d = p.derived;
    EXPECT_NEAR(p.woofer.Qe, 0.4667f, 5e-5);
    EXPECT_NEAR(p.woofer.Qt, 0.4038f, 5e-5);
    EXPECT_NEAR(d.NoRef, 0.005562f, 5e-7);
    EXPECT_NEAR(d.NoRef0, 0.006489f, 5e-7);
    EXPECT_NEAR(d.Spl, 93.51f, 5e-3);
    EXPECT_NEAR(d.Spl0, 94.18f, 5e-3);
    EXPECT_NEAR(d.PerMax0, 1.358f, 5e-4);
    EXPECT_FLOAT_EQ(d.Qe0, 0.4f);
    EXPECT_EQ(d.BxL, bare.BxL);
    EXPECT_EQ(d.Cms, bare.Cms);
    // PerMax0 grows with (Re + Ragg)^2.
    EXPECT_NEAR(d.PerMax0 / bare.PerMax0, 49.0f / 36.0f, 1e-5);
}

TEST(ComputeDerived, RecomputingAfterRestoringQeRepeatsTheResult) {
    Program p;
    LoadWorkedExample(p);
    p.woofer.Ragg = 1;
    ComputeDerived(p);
    const TransducerParams first = p.woofer;
    const DerivedParams firstDerived = p.derived;

    p.woofer.Qe = p.derived.Qe0;
    ComputeDerived(p);
    EXPECT_EQ(p.woofer.Qe, first.Qe);
    EXPECT_EQ(p.woofer.Qt, first.Qt);
    EXPECT_EQ(p.derived.Spl, firstDerived.Spl);

    ComputeDerived(p);  // without the restore Ragg is applied a second time
    EXPECT_NEAR(p.woofer.Qe, 0.4f * 7 / 6 * 7 / 6, 1e-5);
}

TEST(ComputeDerived, TypedQtIsReplaced) {
    Program p;
    LoadWorkedExample(p);
    p.woofer.Qt = 0.9f;
    ComputeDerived(p);
    EXPECT_NEAR(p.woofer.Qt, 3 * 0.4f / 3.4f, 1e-6);
}

TEST(ComputeDerived, ImplausibleDataRaiseNumberedErrors) {
    Program p;
    LoadWorkedExample(p);
    p.woofer.Zmax = 5;  // below Re: square root of a negative value
    EXPECT_THROW(ComputeDerived(p), NumberedError);
    LoadWorkedExample(p);
    p.woofer.Re = 0;
    EXPECT_THROW(ComputeDerived(p), NumberedError);
}

}  // namespace
}  // namespace tvx
