// The least-squares fit of the measured impedance. The unknowns are the logarithms of the
// woofer's values (each stays positive, and all are of one scale); each point gives two
// residuals, the real and imaginary part of (Z fitted - Z measured) / |Z measured|, so that
// every point weighs alike whatever its impedance.
#include "measurement/impedance_fit.h"

#include <Eigen/Dense>
#include <unsupported/Eigen/LevenbergMarquardt>

#include <array>
#include <cmath>
#include <limits>

namespace tvx {

namespace {

using Vector = Eigen::VectorXd;
using Complex = std::complex<double>;

// The order of the unknowns; the plain fit has the first five.
enum Unknown { LnRe, LnFs, LnQms, LnQes, LnLe, LnR2, LnL2 };
constexpr int PlainUnknowns = 5, LossyUnknowns = 7;
constexpr double MeaningfulRmsPercent = 0.01;  // below it a fit's error is rounding, not shape

FreeAirWoofer WooferOf(const Vector& x) {
    FreeAirWoofer w{std::exp(x[LnRe]), std::exp(x[LnFs]), std::exp(x[LnQms]), std::exp(x[LnQes]),
                    {std::exp(x[LnLe]), 0, 0}};
    if (x.size() == LossyUnknowns) w.coil.R2 = std::exp(x[LnR2]), w.coil.L2 = std::exp(x[LnL2]);
    return w;
}

struct ImpedanceResiduals : Eigen::DenseFunctor<double> {
    const ImpedanceCurve& curve;

    ImpedanceResiduals(const ImpedanceCurve& c, int unknowns)
        : DenseFunctor(unknowns, static_cast<int>(2 * c.size())), curve(c) {}

    int operator()(const Vector& x, Vector& r) const {
        const FreeAirWoofer w = WooferOf(x);
        for (std::size_t k = 0; k < curve.size(); ++k) {
            const Complex e = (FreeAirImpedance(w, curve[k].f) - curve[k].z) / std::abs(curve[k].z);
            r[2 * k] = e.real(), r[2 * k + 1] = e.imag();
        }
        return 0;
    }

    // The derivatives of Z by the logarithm of each unknown, written out.
    int df(const Vector& x, JacobianType& j) const {
        const FreeAirWoofer w = WooferOf(x);
        const bool lossy = x.size() == LossyUnknowns;
        for (std::size_t k = 0; k < curve.size(); ++k) {
            const double f = curve[k].f, omega = 2 * 3.14159265358979323846 * f;
            const double u = f / w.Fs - w.Fs / f, v = f / w.Fs + w.Fs / f;
            const Complex d(1, w.Qms * u);
            const Complex motional = w.Re * w.Qms / w.Qes / d;
            std::array<Complex, LossyUnknowns> dz{};
            dz[LnRe] = w.Re + motional;
            dz[LnFs] = motional * Complex(0, w.Qms * v) / d;
            dz[LnQms] = motional / d;
            dz[LnQes] = -motional;
            dz[LnLe] = Complex(0, omega * w.coil.Le);
            if (lossy) {
                const Complex l2(0, omega * w.coil.L2), sum = w.coil.R2 + l2;
                const Complex parallel = w.coil.R2 * l2 / sum;
                dz[LnR2] = parallel * l2 / sum;
                dz[LnL2] = parallel * w.coil.R2 / sum;
            }
            const double weight = 1 / std::abs(curve[k].z);
            for (int i = 0; i < x.size(); ++i) {
                j(2 * k, i) = dz[i].real() * weight;
                j(2 * k + 1, i) = dz[i].imag() * weight;
            }
        }
        return 0;
    }
};

struct Solution {
    Vector x;
    double rmsPercent = std::numeric_limits<double>::infinity();
    FreeAirWoofer sigma;
};

Solution Solve(const ImpedanceCurve& curve, Vector x) {
    ImpedanceResiduals residuals(curve, static_cast<int>(x.size()));
    Eigen::LevenbergMarquardt<ImpedanceResiduals> lm(residuals);
    lm.setMaxfev(400);
    lm.minimize(x);
    Solution s{x, std::numeric_limits<double>::infinity(), {}};
    Vector r(residuals.values());
    residuals(x, r);
    if (!r.allFinite()) return s;
    s.rmsPercent = 100 * std::sqrt(r.squaredNorm() / static_cast<double>(curve.size()));
    // One standard deviation of each unknown: the residuals' variance times (J^T J)^-1.
    ImpedanceResiduals::JacobianType j(residuals.values(), x.size());
    residuals.df(x, j);
    const Eigen::MatrixXd normal = j.transpose() * j;
    const double variance = r.squaredNorm() / std::max(1.0, double(residuals.values() - x.size()));
    const Eigen::FullPivLU<Eigen::MatrixXd> lu(normal);
    const FreeAirWoofer w = WooferOf(x);
    Vector sd = Vector::Constant(x.size(), std::numeric_limits<double>::quiet_NaN());
    if (lu.isInvertible()) sd = (lu.inverse().diagonal() * variance).cwiseSqrt();
    s.sigma = {w.Re * sd[LnRe], w.Fs * sd[LnFs], w.Qms * sd[LnQms], w.Qes * sd[LnQes], {w.coil.Le * sd[LnLe], 0, 0}};
    if (x.size() == LossyUnknowns) s.sigma.coil.R2 = w.coil.R2 * sd[LnR2], s.sigma.coil.L2 = w.coil.L2 * sd[LnL2];
    return s;
}

// The inductance the top of the curve shows once the rest of the start is taken away.
double StartingLe(const ImpedanceCurve& curve, const FreeAirWoofer& w) {
    const ImpedancePoint& top = curve.back();
    FreeAirWoofer without = w;
    without.coil = {};
    const double reactance = (top.z - FreeAirImpedance(without, top.f)).imag();
    return std::max(reactance / (2 * 3.14159265358979323846 * top.f), 1e-6);
}

}  // namespace

FreeAirFit FitFreeAir(const ImpedanceCurve& curve) {
    FreeAirFit fit;
    fit.points = curve.size();
    fit.fromHz = curve.front().f, fit.toHz = curve.back().f;
    fit.start = ClosedFormStartOf(curve);
    const ClosedFormStart& s = fit.start;
    FreeAirWoofer w{s.Re, s.Fs, s.Qms, s.Qes, {}};
    const double le = StartingLe(curve, w);
    Vector plain(PlainUnknowns);
    plain << std::log(s.Re), std::log(s.Fs), std::log(s.Qms), std::log(s.Qes), std::log(le);
    const Solution best = Solve(curve, plain);
    if (!std::isfinite(best.rmsPercent) || !best.x.allFinite())
        throw NoResonance("the least-squares fit finds no woofer in the file: not the impedance of one in free air");
    fit.plainRmsPercent = best.rmsPercent;
    fit.woofer = WooferOf(best.x);
    fit.sigma = best.sigma;
    fit.rmsPercent = best.rmsPercent;
    if (curve.back().f < LossyInductanceFromHz) return fit;
    // LR-2 from the plain fit, its inductance shared out from a few starts; the best is kept.
    Solution lossy;
    for (const double r2 : {0.5, 2.0, 8.0}) {
        Vector x(LossyUnknowns);
        x << best.x, 0, 0;
        x[LnLe] = std::log(fit.woofer.coil.Le * 0.5);
        x[LnR2] = std::log(fit.woofer.Re * r2);
        x[LnL2] = std::log(fit.woofer.coil.Le);
        Solution tried = Solve(curve, x);
        if (tried.rmsPercent < lossy.rmsPercent) lossy = std::move(tried);
    }
    fit.lossyRmsPercent = lossy.rmsPercent;
    // A plain coil measured without noise fits both ways to rounding; its Le stays whole.
    if (fit.plainRmsPercent >= MeaningfulRmsPercent &&
        lossy.rmsPercent <= LossyInductanceGain * fit.plainRmsPercent) {
        fit.lossyInductance = true;
        fit.woofer = WooferOf(lossy.x);
        fit.sigma = lossy.sigma;
        fit.rmsPercent = lossy.rmsPercent;
    }
    return fit;
}

}  // namespace tvx
