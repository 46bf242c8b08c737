// The passive-radiator box in the Thiele form of the vented box. With the box admittance over
// Cab, y = s + h/Qb + s·k/P(s), P = s^2 + damping·s + zero, k = h^2 - zero (h = fB/Fs), and the
// woofer's s + 1/Qt + 1/s, the response is s^2 / (alpha + y·(s + 1/Qt + 1/s)); times s·P above
// and below it is s^3·P / D with D = A·(s^2 + s/Qt + 1) + alpha·s·P and A = P·(s + h/Qb) + k·s.
// As the radiators' compliance grows with fB held, zero and damping go to 0 and D to s times
// the vented box's denominator.
#include "simulation/radiator_model.h"

#include <cmath>

#include "platform/numbers/checked_math.h"

namespace tvx {

namespace {

float Square(float x) {
    return Fin(x * x);
}

// |c0 + c1·s + c2·s^2 + ...|^2 at s = j·v: the even powers give the real part, the odd ones
// the imaginary part, each a polynomial in -v^2. In double: the fifth order's square reaches
// v^10, past the single range for a low Fs and the export's highest frequencies.
template <std::size_t N>
double ModulusSquaredAt(const std::array<float, N>& c, float v) {
    const double w = -double(v) * v;
    double re = 0, im = 0;
    for (std::size_t k = N; k-- > 0;) {
        if (k % 2 == 0)
            re = re * w + c[k];
        else
            im = im * w + c[k];
    }
    im *= v;
    return re * re + im * im;
}

// The square root of a ratio of squared moduli, back in single precision.
float RootOfRatio(double numerator, double denominator) {
    return Sqrt(Fin(static_cast<float>(numerator / denominator)));
}

}  // namespace

RadiatorPolynomials RadiatorPolynomialsOf(const ModelInputs& in) {
    RadiatorPolynomials r;
    const float rhoC2 = Fin(AirDensity * Square(in.soundSpeed));
    const float n = static_cast<float>(in.RadCount);
    const float area2 = Fin(n * Square(in.RadSd));
    const float Cab = Div(in.Vb, rhoC2);
    const float Map = Div(in.RadMass, area2);
    const float Cap = Fin(in.RadCms * area2);
    const float omegaS = Fin(in.twoPi * in.Fs);
    const float omegaS2 = Square(omegaS);
    const float zero = Div(1.0f, Fin(Map * Cap * omegaS2));
    const float k = Div(1.0f, Fin(Cab * Map * omegaS2));
    const float h2 = zero + k;
    const float h = Sqrt(h2);
    r.Fb = Fin(h * in.Fs);
    r.zero = zero;
    r.damping = Div(in.RadRms, Fin(in.RadMass * omegaS));
    r.share = Div(Fin(in.Sd * k), Fin(n * in.RadSd));
    const float q = Div(h, in.Qb);
    const float alpha = Div(in.Vas, in.Vb);
    const float b1 = Div(1.0f, in.Qt);
    const float a2 = r.damping + q, a1 = Fin(h2 + r.damping * q), a0 = Fin(q * zero);
    r.A = {a0, a1, a2, 1.0f};
    r.D = {a0,
           Fin(a0 * b1 + a1 + alpha * zero),
           Fin(a0 + a1 * b1 + a2 + alpha * r.damping),
           Fin(a1 + a2 * b1 + 1.0f + alpha),
           a2 + b1,
           1.0f};
    return r;
}

float RadiatorBoxGain(const RadiatorPolynomials& r, float v) {
    const double numerator = ModulusSquaredAt(std::array<float, 3>{r.zero, r.damping, 1.0f}, v);
    const double v3 = double(v) * v * v;
    return RootOfRatio(v3 * v3 * numerator, ModulusSquaredAt(r.D, v));
}

float RadiatorBoxConeExcursion(const RadiatorPolynomials& r, float v) {
    return RootOfRatio(ModulusSquaredAt(r.A, v), ModulusSquaredAt(r.D, v));
}

float RadiatorBoxRadiatorExcursion(const RadiatorPolynomials& r, float v) {
    const double moved = double(r.share) * v;
    return RootOfRatio(moved * moved, ModulusSquaredAt(r.D, v));
}

}  // namespace tvx
