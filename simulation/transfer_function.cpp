#include "simulation/transfer_function.h"

#include <cmath>
#include <initializer_list>

namespace tvx {

namespace {

using Complex = std::complex<double>;

struct PolynomialAt {
    Complex value, slope;  // P(s) and dP/ds
};

// A polynomial given by its coefficients from s^0 upwards.
PolynomialAt Evaluate(std::initializer_list<double> coefficients, Complex s) {
    PolynomialAt p;
    Complex power = 1;
    int k = 0;
    for (double c : coefficients) {
        if (k > 0) p.slope += static_cast<double>(k) * c * power;
        if (k > 0) power *= s;
        p.value += c * power;
        ++k;
    }
    return p;
}

// N(s) / D(s) with s = j·f/f0. On s = j·x the phase of a polynomial P turns at Re(P'/P) per
// unit of x, so the delay is Re(D'/D) - Re(N'/N), divided by 2π·f0. At a zero of N on the axis
// the phase jumps by half a turn and N adds no delay.
BoxTransfer Section(std::initializer_list<double> numerator, std::initializer_list<double> denominator,
                    double f, double f0, double twoPi) {
    const Complex s(0, f / f0);
    const PolynomialAt n = Evaluate(numerator, s), d = Evaluate(denominator, s);
    double delay = (d.slope / d.value).real();
    if (n.value != 0.0) delay -= (n.slope / n.value).real();
    return {n.value / d.value, delay / (twoPi * f0)};
}

BoxTransfer InSeries(const BoxTransfer& a, const BoxTransfer& b) {
    return {a.value * b.value, a.groupDelay + b.groupDelay};
}

BoxTransfer BoxAlone(const ResponseModel& m, float f) {
    const double twoPi = m.twoPi;
    switch (m.box) {
    case ModelBox::Reflex: {
        // |G| = v^4 / |v^4 - A2 v^2 + A4 + j(A3 v - A1 v^3)|: D(s) = s^4 + A1 s^3 + A2 s^2 + A3 s + A4.
        BoxTransfer g = Section({0, 0, 0, 0, 1.0}, {m.A4, m.A3, m.A2, m.A1, 1.0}, f, m.Fs, twoPi);
        if (m.B6On != 1) return g;
        // |H|^2 = w^4 / (w^4 - D w^2 + 1): s^2 / (s^2 + b s + 1) with b^2 = 2 - D.
        const double b = std::sqrt(2.0 - B6FilterDamping);
        return InSeries(g, Section({0, 0, 1.0}, {1.0, b, 1.0}, f, m.Faux, twoPi));
    }
    case ModelBox::Closed:
        // |G| = w^2 / sqrt((w^2 - 1)^2 + w^2/Qtc^2): s^2 / (s^2 + s/Qtc + 1).
        return Section({0, 0, 1.0}, {1.0, 1.0 / m.Qtc, 1.0}, f, m.Fc, twoPi);
    case ModelBox::Symmetric: {
        // The woofer on its closed chamber, (s^2 + s/Qc + 1), loads the vented chamber tuned to
        // its resonance, whose air, duct and leak (loss Q Ql) admit (s^2 + s/Ql + 1)/s; what
        // leaves through duct and leak radiates: s^2 (1 + s/Ql) / ((s^2 + s/Qc + 1)(s^2 + s/Ql + 1)
        // + AlfaT s^2). Without the loss it is graph 1's band-pass, whose level is
        // 1 / |y^2 - AlfaT - j·y/Qc| with y = f/Fb - Fb/f.
        const double c = 1.0 / m.Qc, l = 1.0 / m.Ql;
        return Section({0, 0, 1.0, l}, {1.0, c + l, 2.0 + m.AlfaT + c * l, c + l, 1.0}, f, m.Fb, twoPi);
    }
    case ModelBox::Radiator: {
        // s^3·(s^2 + damping·s + zero) / D(s) on the woofer's Fs.
        const RadiatorPolynomials& r = m.radiator;
        return Section({0, 0, 0, r.zero, r.damping, 1.0}, {r.D[0], r.D[1], r.D[2], r.D[3], r.D[4], r.D[5]}, f,
                       m.Fs, twoPi);
    }
    case ModelBox::None: break;
    }
    return {};
}

}  // namespace

BoxTransfer EvaluateTransfer(const ResponseModel& m, float f) {
    const BoxTransfer box = BoxAlone(m, f);
    if (m.chain.neutral) return box;
    const ChainValue drive = DriveResponse(m.chain, f), room = RoomResponse(m.chain, f);
    return {box.value * drive.value * room.value, box.groupDelay + drive.groupDelay + room.groupDelay};
}

}  // namespace tvx
