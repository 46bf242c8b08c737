#include "simulation/response_model.h"

#include <algorithm>
#include <cmath>

#include "platform/numbers/checked_math.h"
#include "records/box_design.h"
#include "simulation/radiator_model.h"

namespace tvx {

namespace {

struct Complex {
    float re = 0, im = 0;
};

Complex Reciprocal(Complex z) {
    const float m = Fin(z.re * z.re + z.im * z.im);
    return {Div(z.re, m), Div(-z.im, m)};
}

float Square(float x) {
    return Fin(x * x);
}

// Terminal impedance of the voice coil in series with the motional admittance: losses Gm,
// compliance parallelL, mass parallelC and, when present, the vented branch R + L + C.
Complex TerminalImpedance(const ResponseModel& m, float omega) {
    Complex ym{m.Gm, Fin(omega * m.parallelC) - Div(1.0f, Fin(omega * m.parallelL))};
    if (m.ventedBranch) {
        Complex branch{m.branchR, Fin(omega * m.branchL)};
        if (m.radiatorBranch) {
            const Complex radiators = Reciprocal(
                {m.radiatorG, Fin(omega * m.radiatorC) - Div(1.0f, Fin(omega * m.radiatorL))});
            branch.re = Fin(branch.re + radiators.re);
            branch.im = Fin(branch.im + radiators.im);
        } else {
            branch.im = Fin(branch.im - Div(1.0f, Fin(omega * m.branchC)));
        }
        const Complex yb = Reciprocal(branch);
        ym.re += yb.re;
        ym.im += yb.im;
    }
    const Complex zm = Reciprocal(ym);
    return {m.Re + zm.re, zm.im};
}

float ReflexGain(const ResponseModel& m, float f) {
    const float v = Div(f, m.Fs);
    const float v2 = Square(v);
    const float v4 = Square(v2);
    const float real = v4 - m.A2 * v2 + m.A4;
    const float imag = m.A3 * v - m.A1 * v2 * v;
    return Div(v4, Sqrt(Fin(Square(real) + Square(imag))));
}

float ClosedGain(const ResponseModel& m, float f) {
    const float w2 = Square(Div(f, m.Fc));
    return Div(w2, Sqrt(Square(w2 - 1.0f) + Div(w2, Square(m.Qtc))));
}

float SymmetricGain(const ResponseModel& m, float f) {
    const float u = Div(std::fabs(Div(f, m.Fb) - Div(m.Fb, f)), Sqrt(m.AlfaT));
    // At the tuning itself the expression is 0/0; its limit is 1/AlfaT.
    if (u == 0) return Div(1.0f, m.AlfaT);
    const float q2 = Fin(m.AlfaT * Square(m.Qc));
    const float detune = u - Div(1.0f, u);
    return Div(1.0f, Fin(m.AlfaT * u * Sqrt(Div(1.0f, q2) + Square(detune))));
}

}  // namespace

static_assert(static_cast<float>(B6FilterDamping) == 1.73154f);

float B6FilterGain(float f, float Faux) {
    const float w2 = Square(Div(f, Faux));
    const float w4 = Square(w2);
    return Sqrt(Div(w4, w4 - static_cast<float>(B6FilterDamping) * w2 + 1.0f));
}

ModelBox ModelBoxOf(std::string_view boxTypeText) {
    if (boxTypeText == box_type_text::Reflex) return ModelBox::Reflex;
    if (boxTypeText == box_type_text::Closed) return ModelBox::Closed;
    if (boxTypeText == box_type_text::Symmetric) return ModelBox::Symmetric;
    if (boxTypeText == box_type_text::Radiator) return ModelBox::Radiator;
    return ModelBox::None;
}

ResponseModel PrepareResponse(const ModelInputs& in) {
    ResponseModel m;
    m.box = in.box;
    m.twoPi = in.twoPi;
    m.ln10 = in.ln10;
    m.degreesPerRadian = Div(360.0f, in.twoPi);
    m.Re = in.Re;
    m.Gm = Div(1.0f, in.Zmax - in.Re);
    m.B6On = in.B6On;
    m.Faux = in.Faux;
    m.chain = PrepareChain(in.chain);

    const float rhoC2 = Fin(AirDensity * Square(in.soundSpeed));
    const float bl2 = Square(in.BxL);
    const float sd2 = Square(in.Sd);
    const float fourPi2 = Fin(4.0f * Square(in.pi));

    switch (in.box) {
    case ModelBox::Reflex: {
        const float Cab = Div(in.Vb, rhoC2);
        const float Lcb = Div(Fin(bl2 * Cab), sd2);
        m.ventedBranch = true;
        m.branchL = Lcb;
        m.branchC = Div(sd2, Fin(fourPi2 * Square(in.Fb) * bl2 * Cab));
        m.branchR = Div(Fin(in.twoPi * in.Fb * Lcb), in.Qb);
        m.parallelL = Fin(bl2 * in.Cms);
        m.parallelC = Div(in.Mms, bl2);
        const float h = Div(in.Fb, in.Fs);
        const float alpha = Div(in.Vas, in.Vb);
        m.Fs = in.Fs;
        m.A1 = Div(1.0f, in.Qt) + Div(h, in.Qb);
        m.A2 = Square(h) + 1.0f + alpha + Div(h, Fin(in.Qt * in.Qb));
        m.A3 = Div(Square(h), in.Qt) + Div(h, in.Qb);
        m.A4 = Square(h);
        break;
    }
    case ModelBox::Closed: {
        const float Cab = Div(in.Vb, rhoC2);
        const float CaT = Fin((1.0f - Div(Square(in.Fs), Square(in.Fc))) * Cab);
        const float MaT = Div(1.0f, Fin(fourPi2 * Square(in.Fc) * CaT));
        m.parallelC = Div(Fin(sd2 * MaT), bl2);
        m.parallelL = Div(Fin(bl2 * CaT), sd2);
        m.Fc = in.Fc;
        m.Qtc = in.Qtc;
        break;
    }
    case ModelBox::Symmetric: {
        const float Lces = Fin(bl2 * in.Cms);
        const float Lc2 = Div(Fin(bl2 * in.Vab2), Fin(sd2 * rhoC2));
        m.parallelL = Div(Fin(Lces * Lc2), Lces + Lc2);
        m.parallelC = Div(in.Mms, bl2);
        const float Lc1 = Div(Fin(bl2 * in.Vb1), Fin(sd2 * rhoC2));
        m.ventedBranch = true;
        m.branchL = Lc1;
        m.branchR = Div(Fin(in.twoPi * in.Fc * Lc1), in.Qb);
        m.branchC = Div(1.0f, Fin(fourPi2 * Square(in.Fc) * Lc1));
        m.Fb = in.Fc;
        m.AlfaT = in.AlfaT;
        m.Qc = in.Qc;
        m.Ql = in.Qb;
        break;
    }
    case ModelBox::Radiator: {
        // The box air as the reflex's; the radiators' mass, compliance and loss, dual to the
        // acoustic branch, stand where the port's mass stood.
        m.radiator = RadiatorPolynomialsOf(in);
        const float Cab = Div(in.Vb, rhoC2);
        const float Lcb = Div(Fin(bl2 * Cab), sd2);
        const float area2 = Fin(static_cast<float>(in.RadCount) * Square(in.RadSd));
        m.ventedBranch = true;
        m.radiatorBranch = true;
        m.branchL = Lcb;
        m.branchR = Div(Fin(in.twoPi * m.radiator.Fb * Lcb), in.Qb);
        m.radiatorC = Div(Fin(sd2 * Div(in.RadMass, area2)), bl2);
        m.radiatorL = Div(Fin(bl2 * in.RadCms * area2), sd2);
        m.radiatorG = Div(Fin(sd2 * Div(in.RadRms, area2)), bl2);
        m.parallelL = Fin(bl2 * in.Cms);
        m.parallelC = Div(in.Mms, bl2);
        m.Fs = in.Fs;
        break;
    }
    case ModelBox::None: break;
    }
    return m;
}

PointResponse EvaluateResponse(const ResponseModel& m, float f) {
    PointResponse r;
    const float omega = Fin(m.twoPi * f);
    const Complex z = TerminalImpedance(m, omega);
    r.Z = Sqrt(Fin(Square(z.re) + Square(z.im)));
    r.PhaseDeg = Fin(Atn(Div(z.im, z.re)) * m.degreesPerRadian);

    float filter = 1.0f;
    switch (m.box) {
    case ModelBox::Reflex:
        r.Gain = ReflexGain(m, f);
        if (m.B6On == 1) filter = B6FilterGain(f, m.Faux);
        r.B6Gain = filter;
        break;
    case ModelBox::Closed: r.Gain = ClosedGain(m, f); break;
    case ModelBox::Symmetric: r.Gain = SymmetricGain(m, f); break;
    case ModelBox::Radiator: r.Gain = RadiatorBoxGain(m.radiator, Div(f, m.Fs)); break;
    case ModelBox::None: break;
    }
    r.Lev = Fin(20.0f * Log10(Fin(r.Gain * filter), m.ln10));
    r.LevWithoutRoom = r.Lev;
    if (!m.chain.neutral) {
        const double drive = DriveGainSquared(m.chain, f), room = RoomGainSquared(m.chain, f);
        r.LevWithoutRoom = Fin(r.Lev + static_cast<float>(10 * std::log10(drive)));
        r.Lev = Fin(r.LevWithoutRoom + static_cast<float>(10 * std::log10(room)));
    }
    return r;
}

PowerModel PreparePower(const ModelInputs& in) {
    PowerModel m;
    m.box = in.box;
    m.ln10 = in.ln10;
    m.PerMax0 = in.PerMax0;
    m.Pe = in.Pe;
    m.NoRef = in.NoRef;
    m.splReference = Fin(Pow(10.0f, -12.0f) * 6.18825f);
    m.Fs = in.Fs;
    m.chain = PrepareChain(in.chain);

    if (in.box == ModelBox::Reflex || in.box == ModelBox::Symmetric) {
        const bool reflex = in.box == ModelBox::Reflex;
        m.Fb = reflex ? in.Fb : in.Fc;
        m.Ql = in.Qb;
        const float h = Div(m.Fb, in.Fs);
        const float alpha = reflex ? Div(in.Vas, in.Vb) : in.AlfaT;
        const float Ql = m.Ql, Qt = in.Qt;
        const float rootH = Sqrt(h);
        const float a1 = Div(Ql + h * Qt, Fin(rootH * Ql * Qt));
        const float a2 = Div(h + Fin((alpha + 1.0f + Square(h)) * Ql * Qt), Fin(h * Ql * Qt));
        const float a3 = Div(Fin(h * Ql) + Qt, Fin(rootH * Ql * Qt));
        m.d6 = Square(a1) - 2.0f * a2;
        m.d4 = Square(a2) + 2.0f - Fin(2.0f * a1 * a3);
        m.d2 = Square(a3) - 2.0f * a2;
    } else if (in.box == ModelBox::Closed) {
        m.Fc = in.Fc;
        m.Qtc = in.Qtc;
        m.k = Div(1.0f, Div(in.Vas, in.Vb) + 1.0f);
    } else if (in.box == ModelBox::Radiator) {
        m.radiator = RadiatorPolynomialsOf(in);
        m.Fb = m.radiator.Fb;
        m.radiatorXmaxRatio = Div(in.RadXmax, in.Xmax);
    }
    return m;
}

namespace {

// |1 - u^2 + j u/Ql|^2 with u = f/Fb.
float VentedLoadSquared(const PowerModel& m, float f) {
    const float u = Div(f, m.Fb);
    const float u2 = Square(u);
    return Fin(Square(u2) + u2 * (Div(1.0f, Square(m.Ql)) - 2.0f) + 1.0f);
}

}  // namespace

float VentedLoad(const PowerModel& m, float f) {
    return Sqrt(VentedLoadSquared(m, f));
}

float RelativeExcursion(const PowerModel& m, float f) {
    if (m.box == ModelBox::Closed) {
        const float w2 = Square(Div(f, m.Fc));
        return Div(m.k, Sqrt(Fin(Square(w2) + w2 * (Div(1.0f, Square(m.Qtc)) - 2.0f) + 1.0f)));
    }
    if (m.box == ModelBox::Radiator) return RadiatorBoxConeExcursion(m.radiator, Div(f, m.Fs));
    const float uv = Fin(Div(f, m.Fb) * Div(f, m.Fs));
    const float uv2 = Square(uv);
    const float denominator = Fin(Square(uv2) + m.d6 * uv2 * uv + m.d4 * uv2 + m.d2 * uv + 1.0f);
    return Sqrt(Div(VentedLoadSquared(m, f), denominator));
}

float RadiatorRelativeExcursion(const PowerModel& m, float f) {
    return RadiatorBoxRadiatorExcursion(m.radiator, Div(f, m.Fs));
}

PointPower EvaluatePower(const PowerModel& m, float f, float gain) {
    PointPower r;
    r.Pmax = Div(m.PerMax0, Square(RelativeExcursion(m, f)));
    // A radiator at its own Xmax limits the box as the cone at its Xmax does.
    if (m.box == ModelBox::Radiator)
        r.Pmax = std::min(r.Pmax, Div(Fin(m.PerMax0 * Square(m.radiatorXmaxRatio)),
                                      Square(RadiatorRelativeExcursion(m, f))));
    if (r.Pmax > m.Pe) r.Pmax = m.Pe;
    const float acoustic = Fin(Square(gain) * m.NoRef * r.Pmax);
    r.SplMax = Fin(10.0f * Log10(Div(acoustic, m.splReference), m.ln10));
    // The power is the woofer's, whatever stands before it: the chain changes what the input
    // must give for it (the limits model's powers), not the pressure. The room adds to that.
    if (m.chain.neutral) return r;
    r.SplMax = Fin(r.SplMax + static_cast<float>(10 * std::log10(RoomGainSquared(m.chain, f))));
    return r;
}

}  // namespace tvx
