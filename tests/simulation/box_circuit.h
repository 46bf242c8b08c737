#pragma once
// The box as its equivalent circuit, solved in double precision for one frequency: a voltage
// source (through the B6 filter when it is on) in series with Re + Ragg, the motor BL, the
// cone's mass, compliance and losses, and the air loads on both sides of the cone. It knows
// nothing of the program's polynomials: it is the independent answer the model is checked by.
#include <cmath>
#include <complex>

namespace tvx::testing {

struct CircuitWoofer {
    double Fs, Qm, Qe0, Mms, Sd, Re, Ragg, Znom;
    double Le = 0;  // H, the voice coil's inductance in series with Re
};

enum class CircuitBox { Closed, Reflex, Symmetric, Radiator };

struct CircuitBoxData {
    CircuitBox type;
    double Vb;  // closed box, reflex; the closed chamber of the symmetric load
    double Vvented, Fb, Ql;  // reflex (Vvented = Vb) and the vented chamber of the symmetric load
    double ductArea;  // m^2, all ducts
    double Faux;  // B6 filter, 0 when off
    // Passive radiators in the reflex's place of the duct (Fb is then the box's tuning, which
    // only the leakage reads): each one's moving mass, compliance, loss and area, and how many.
    double radMass = 0, radCms = 0, radRms = 0, radSd = 0;
    int radCount = 0;
};

struct CircuitPoint {
    std::complex<double> excursion;  // m peak
    double ductVelocity;  // m/s peak
    std::complex<double> radiatorExcursion;  // m peak, each radiator
    std::complex<double> pressure;  // radiated: j·omega times the volume velocity, m^3/s^2 peak
    std::complex<double> impedance;  // Ohm at the woofer's terminals (Le included, Ragg not)
    double coilPower;  // W rated on Znom that reaches the woofer, after the B6 filter
};

inline CircuitPoint SolveCircuit(const CircuitWoofer& w, const CircuitBoxData& b, double powerW, double f) {
    using C = std::complex<double>;
    const C j(0, 1);
    const double pi = 3.14159265358979, rhoC2 = 1.18 * 345.0 * 345.0;
    const double omega = 2 * pi * f, omegaS = 2 * pi * w.Fs;
    const double bl2 = omegaS * w.Mms * w.Re / w.Qe0, Rms = omegaS * w.Mms / w.Qm;
    const double Cms = 1 / (omegaS * omegaS * w.Mms);
    C volts = std::sqrt(2 * powerW * w.Znom);
    if (b.Faux > 0) {
        const C s = j * f / b.Faux;
        volts *= s * s / (s * s + s / 1.930 + 1.0);
    }
    // Acoustic impedance of a vented chamber: compliance, duct mass and leakage in parallel.
    const double Cv = b.Vvented / rhoC2, omegaB = 2 * pi * b.Fb;
    const double Map = 1 / (omegaB * omegaB * Cv), Ra = b.Ql / (omegaB * Cv);
    // The radiators: mass, loss and suspension in series, n of them side by side.
    const double n = b.radCount, area2 = n * b.radSd * b.radSd;
    const C radiators = b.radCount == 0 ? C(0)
                                        : b.radMass / area2 * j * omega + b.radRms / area2 +
                                              1.0 / (j * omega * b.radCms * area2);
    const C outlet = b.type == CircuitBox::Radiator ? 1.0 / radiators : 1.0 / (j * omega * Map);
    const C vented = 1.0 / (j * omega * Cv + outlet + 1.0 / Ra);
    const C closed = 1.0 / (j * omega * (b.Vb / rhoC2));
    C load;
    switch (b.type) {
    case CircuitBox::Closed: load = closed; break;
    case CircuitBox::Reflex:
    case CircuitBox::Radiator: load = vented; break;
    case CircuitBox::Symmetric: load = closed + vented; break;
    }
    const C mechanical = Rms + j * omega * w.Mms + 1.0 / (j * omega * Cms) + w.Sd * w.Sd * load;
    const C coil = w.Re + j * omega * w.Le;
    const C velocity = std::sqrt(bl2) * volts / ((coil + w.Ragg) * mechanical + bl2);
    const C coneFlow = w.Sd * velocity;
    // The vented chamber's pressure drives its duct.
    const C ductFlow = b.type == CircuitBox::Closed ? C(0) : coneFlow * vented * outlet;
    CircuitPoint r;
    r.excursion = velocity / (j * omega);
    r.ductVelocity = b.type == CircuitBox::Closed || b.type == CircuitBox::Radiator ? 0 : std::abs(ductFlow) / b.ductArea;
    r.radiatorExcursion = b.type == CircuitBox::Radiator ? ductFlow / (n * b.radSd) / (j * omega) : C(0);
    // What the vented chamber lets out, through its ducts and its leaks, radiates too: from
    // the reflex box against the cone's front, from the symmetric load alone.
    const C ventedOutflow =
        b.type == CircuitBox::Closed ? C(0) : coneFlow * vented * (outlet + 1.0 / Ra);
    C radiated = coneFlow;
    if (b.type == CircuitBox::Reflex || b.type == CircuitBox::Radiator) radiated = coneFlow - ventedOutflow;
    if (b.type == CircuitBox::Symmetric) radiated = ventedOutflow;
    r.pressure = j * omega * radiated;
    r.impedance = coil + bl2 / mechanical;
    r.coilPower = std::norm(volts) / (2 * w.Znom);
    return r;
}

// -d(arg p)/d(omega), from two points close on either side.
inline double CircuitGroupDelay(const CircuitWoofer& w, const CircuitBoxData& b, double f) {
    const double d = 1e-5;
    const auto low = SolveCircuit(w, b, 1, f * (1 - d)).pressure;
    const auto high = SolveCircuit(w, b, 1, f * (1 + d)).pressure;
    return -std::arg(high / low) / (2 * 3.14159265358979 * f * 2 * d);
}

}  // namespace tvx::testing
