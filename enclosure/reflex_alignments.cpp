#include "enclosure/reflex_alignments.h"

#include "platform/numbers/checked_math.h"

namespace tvx {

const std::array<Alignment, 9> ReflexAlignments{{
    {0.18f, 10.48f, 2.0f, "QB3"},
    {0.209f, 7.48f, 1.73f, "QB3"},
    {0.259f, 4.46f, 1.42f, "QB3"},
    {0.303f, 2.95f, 1.23f, "QB3"},
    {0.383f, 1.414f, 1.0f, "B4"},
    {0.415f, 1.055f, 0.927f, "C4"},
    {0.466f, 0.729f, 0.829f, "C4"},
    {0.518f, 0.559f, 0.757f, "C4"},
    {0.557f, 0.485f, 0.716f, "C4"},
}};

bool ComplianceDeviationObtainable(float CN) {
    return CN > 0.25f && CN < 4.0f;
}

AdaptedAlignment AdaptAlignment(float Qt0, float alpha0, float h0, float volumeFactor, float Qt, float Fs,
                                float Vas) {
    AdaptedAlignment a{};
    const float ratio = Div(Qt0, Qt);
    a.CN = Fin(ratio * ratio);
    a.alpha = Fin(alpha0 * a.CN);
    a.h = Fin(h0 * Sqrt(a.CN));
    a.Vb = Div(Fin(volumeFactor * Vas), a.alpha);
    a.Fb = Fin(a.h * Fs);
    a.obtainable = ComplianceDeviationObtainable(a.CN);
    return a;
}

float VentedBoxLossQ(float Vb) {
    return Div(17.5f, Pow(Fin(1000.0f * Vb), 0.2222222f));
}

ReflexBox MaximallyFlat(float Qt, float Fs, float Vas) {
    return {Fin(20.0f * Pow(Qt, 3.3f) * Vas), Fin(0.41f * Pow(Qt, -0.96f) * Fs), 10.0f};
}

B6Alignment AlignB6(float Qt, float Fs, float Vas) {
    const AdaptedAlignment a = AdaptAlignment(0.299f, 2.73f, 1.0f, 1.05f, Qt, Fs, Vas);
    B6Alignment b{};
    b.CN = a.CN;
    b.obtainable = a.obtainable;
    if (!b.obtainable) return b;
    b.Faux = Fin(1.02f * Sqrt(a.CN) * Fs);
    b.box = {a.Vb, a.Fb, VentedBoxLossQ(a.Vb)};
    return b;
}

}  // namespace tvx
