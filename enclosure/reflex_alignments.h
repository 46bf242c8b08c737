#pragma once
// The vented-box alignments adapted to a woofer, and the closed formulas of the other reflex
// designs. Pure arithmetic: the alignment screen only shows and picks the results.
#include <array>
#include <string_view>

namespace tvx {

struct Alignment {
    float Qt0;  // the alignment's own total Q
    float alpha0;  // compliance ratio Vas/Vb
    float h0;  // tuning ratio Fb/Fs
    std::string_view family;
};

extern const std::array<Alignment, 9> ReflexAlignments;

// An alignment adapted to the woofer: its compliance ratio times CN, its tuning ratio times
// the root of CN, CN = (Qt0/Qt)^2. Obtainable only for 0.25 < CN < 4.
struct AdaptedAlignment {
    float CN, alpha, h, Vb, Fb;
    bool obtainable;
};

// `volumeFactor` is 1.1 for the table rows, 1.05 for the B6 alignment.
AdaptedAlignment AdaptAlignment(float Qt0, float alpha0, float h0, float volumeFactor, float Qt, float Fs,
                                float Vas);
bool ComplianceDeviationObtainable(float CN);

// Box loss Q of a vented box of volume Vb (m^3): 17.5 / (litres)^(2/9).
float VentedBoxLossQ(float Vb);

struct ReflexBox {
    float Vb, Fb, Qb;
};

// Maximally flat vented box after Margolis and Small.
ReflexBox MaximallyFlat(float Qt, float Fs, float Vas);

// The sixth-order B6 alignment with its electrical filter at Faux.
struct B6Alignment {
    float CN;
    bool obtainable;
    ReflexBox box;
    float Faux;
};
B6Alignment AlignB6(float Qt, float Fs, float Vas);

}  // namespace tvx
