/*
 * Works out what the blocks before the woofer and the room after it do to gain, phase and delay.
 * Each valid block becomes one or two ChainSections, ratios of quadratics in s = jf/fc, and
 * sections in series multiply. PrepareChain builds them once; DriveResponse and RoomResponse then
 * give the complex value with its delay, DriveGainSquared and RoomGainSquared only the squared
 * modulus. PrepareChain checks no ranges itself, so its settings have to pass ValidChain first.
 */
#include "simulation/signal_chain.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tvx {

namespace {

using Complex = std::complex<double>;

bool Within(float x, float low, float high) {
    return std::isfinite(x) && x >= low && x <= high;
}

bool ValidHz(float f) {
    return Within(f, MinChainHz, MaxChainHz);
}

bool ValidQ(float q) {
    return Within(q, MinChainQ, MaxChainQ);
}

double Amplitude(double dB) {
    return std::pow(10.0, dB / 20.0);
}

// N(s)/D(s) and -d(arg)/d(omega) = (Re(D'/D) - Re(N'/N)) / (2 pi fc), the primes on s.
ChainValue Evaluate(const ChainSection& c, double f) {
    // f must be above 0: a high-pass numerator is 0 at 0 Hz, and the delay divides by it.
    const Complex s(0, f / c.fc);
    const Complex n = c.n0 + s * (c.n1 + s * c.n2), d = c.d0 + s * (c.d1 + s * c.d2);
    const Complex nSlope = c.n1 + 2.0 * c.n2 * s, dSlope = c.d1 + 2.0 * c.d2 * s;
    const double delay = ((dSlope / d).real() - (nSlope / n).real()) / (2 * std::numbers::pi * c.fc);
    return {n / d, delay};
}

// |N(jx)|^2 / |D(jx)|^2 in real arithmetic.
double GainSquared(const ChainSection& c, double f) {
    // With s = jx the square is -x^2, so the outer coefficients form the real part and the middle
    // one the imaginary part.
    const double x = f / c.fc, x2 = x * x;
    const double nr = c.n0 - c.n2 * x2, ni = c.n1 * x, dr = c.d0 - c.d2 * x2, di = c.d1 * x;
    return (nr * nr + ni * ni) / (dr * dr + di * di);
}

ChainValue InSeries(const ChainValue& a, const ChainValue& b) {
    return {a.value * b.value, a.groupDelay + b.groupDelay};
}

// `count` sections one after another.
ChainValue InSeries(const ChainSection* sections, int count, double f) {
    // Relies on a default ChainValue being neutral, value 1 and delay 0, as it is the result for
    // no sections.
    ChainValue v;
    for (int i = 0; i < count; ++i) v = InSeries(v, Evaluate(sections[i], f));
    return v;
}

ChainSection FirstOrderHighPass(double fc) {
    // s / (1 + s): the numerator's coefficients come first, each polynomial from its lowest power
    // up, then the frequency.
    return {0, 1, 0, 1, 1, 0, fc};
}

ChainSection SecondOrderHighPass(double fc, double q) {
    // The gain at fc equals q.
    return {0, 0, 1, 1, 1 / q, 1, fc};
}

// (s^2 + s w0/Q0 + w0^2) / (s^2 + s wp/Qp + wp^2), normalised on Fp.
ChainSection LinkwitzSection(const ChainBlock& b) {
    // The gain at 0 Hz is r^2: F0 = 40 and Fp = 20 give r = 2 and a lift of 4, or 12 dB. Far above
    // both frequencies it tends to 1.
    const double r = static_cast<double>(b.F0) / b.Fp;
    return {r * r, r / b.Q0, 1, 1, 1 / static_cast<double>(b.Qp), 1, b.Fp};
}

// The Butterworth pole pairs of order n have Q = 1 / (2 sin((2k - 1) pi / 2n)); an odd order
// adds a first-order section.
int ButterworthSections(int order, double fc, ChainSection* out) {
    // Order 3 gives a first-order section and one of Q 1; order 4 gives two of Q 1.307 and 0.541.
    int count = 0;
    if (order % 2 == 1) out[count++] = FirstOrderHighPass(fc);
    for (int k = 1; k <= order / 2; ++k)
        out[count++] = SecondOrderHighPass(fc, 1 / (2 * std::sin((2 * k - 1) * std::numbers::pi / (2 * order))));
    return count;
}

// The sections of one block; returns how many.
int Sections(const ChainBlock& b, ChainSection* out) {
    switch (b.kind) {
    case ChainBlockKind::HighPass:
        switch (b.family) {
        case HighPassFamily::Butterworth: return ButterworthSections(b.order, b.f, out);
        case HighPassFamily::LinkwitzRiley: {
            // Linkwitz-Riley of order 2n is Butterworth of order n twice.
            const int half = ButterworthSections(b.order / 2, b.f, out);
            // The second half is written behind the first, so `out` needs room for both. Each half
            // is 3 dB down at f, the pair 6 dB.
            std::copy(out, out + half, out + half);
            return 2 * half;
        }
        case HighPassFamily::OwnQ: out[0] = SecondOrderHighPass(b.f, b.Q); return 1;
        }
        return 0;
    case ChainBlockKind::Linkwitz: out[0] = LinkwitzSection(b); return 1;
    case ChainBlockKind::Equaliser: {
        // The peaking band: (s^2 + s A/Q + 1) / (s^2 + s/(A Q) + 1), A^2 its gain at f.
        const double a = std::pow(10.0, b.dB / 40.0);
        out[0] = {1, a / b.Q, 1, 1, 1 / (a * b.Q), 1, b.f};
        return 1;
    }
    // A constant ratio; fc is 1 only because the evaluation divides by it.
    case ChainBlockKind::Gain: out[0] = {Amplitude(b.dB), 0, 0, 1, 0, 0, 1}; return 1;
    }
    return 0;
}

// Pressure relative to half space: each halving of the space doubles it, a step of 6 dB.
double SpaceGain(RadiationSpace space) {
    switch (space) {
    case RadiationSpace::FullSpace: return 0.5;
    case RadiationSpace::HalfSpace: return 1;
    case RadiationSpace::QuarterSpace: return 2;
    case RadiationSpace::EighthSpace: return 4;
    }
    return 1;
}

// The curve's level at f, straight between its points on log frequency, held beyond its ends.
double CurveDb(const std::vector<RoomPoint>& curve, double f) {
    if (f <= curve.front().f) return curve.front().dB;
    if (f >= curve.back().f) return curve.back().dB;
    // The two returns above ensure that a point lies on either side of f, so `above` is neither
    // the first point nor the end. The curve must be non-empty and rising.
    const auto above = std::upper_bound(curve.begin(), curve.end(), f,
                                        [](double x, const RoomPoint& p) { return x < p.f; });
    const RoomPoint& hi = *above;
    const RoomPoint& lo = *(above - 1);
    // Between 20 Hz at 6 dB and 80 Hz at 0 dB, 40 Hz gives t = 0.5 and 3 dB.
    const double t = std::log(f / lo.f) / std::log(static_cast<double>(hi.f) / lo.f);
    return lo.dB + t * (hi.dB - lo.dB);
}

}  // namespace

bool ValidHighPassOrder(HighPassFamily family, int order) {
    switch (family) {
    case HighPassFamily::Butterworth: return order >= 1 && order <= 4;
    case HighPassFamily::LinkwitzRiley: return order == 2 || order == 4;
    case HighPassFamily::OwnQ: return order == 2;
    }
    return false;
}

bool ValidBlock(const ChainBlock& b) {
    switch (b.kind) {
    case ChainBlockKind::HighPass:
        return ValidHighPassOrder(b.family, b.order) && ValidHz(b.f) &&
               (b.family != HighPassFamily::OwnQ || ValidQ(b.Q));
    case ChainBlockKind::Linkwitz: return ValidHz(b.F0) && ValidQ(b.Q0) && ValidHz(b.Fp) && ValidQ(b.Qp);
    case ChainBlockKind::Equaliser: return ValidHz(b.f) && ValidQ(b.Q) && Within(b.dB, -MaxEqDb, MaxEqDb);
    case ChainBlockKind::Gain: return Within(b.dB, -MaxGainDb, MaxGainDb);
    }
    return false;
}

bool ValidRoomCurve(const std::vector<RoomPoint>& curve) {
    if (curve.size() < 2 || curve.size() > MaxRoomPoints) return false;
    for (std::size_t i = 0; i < curve.size(); ++i) {
        if (!Within(curve[i].f, MinRoomHz, MaxRoomHz) || !Within(curve[i].dB, -MaxRoomDb, MaxRoomDb)) return false;
        // Equal frequencies are refused as well, so neighbouring points always differ in CurveDb's
        // logarithm.
        if (i > 0 && !(curve[i].f > curve[i - 1].f)) return false;
    }
    return true;
}

bool ValidRoom(const RoomSetting& room) {
    // An enum can hold a number outside its named values, so the range is tested on the integer.
    const auto space = static_cast<int>(room.space);
    if (space < 1 || space > 4) return false;
    switch (room.profile) {
    case RoomProfileKind::None: return true;
    case RoomProfileKind::Shelf: return room.shelf.kind == ChainBlockKind::Linkwitz && ValidBlock(room.shelf);
    case RoomProfileKind::Curve: return ValidRoomCurve(room.curve);
    }
    return false;
}

bool ValidChain(const SignalChain& c) {
    if (c.count < 0 || c.count > MaxChainBlocks) return false;
    for (int i = 0; i < c.count; ++i)
        if (!ValidBlock(c.blocks[i])) return false;
    return ValidRoom(c.room);
}

ChainModel PrepareChain(const SignalChain& c) {
    ChainModel m;
    m.neutral = IsNeutral(c);
    // Each block writes its sections right behind those of the blocks before it, in chain order.
    for (int i = 0; i < c.count; ++i) m.driveSections += Sections(c.blocks[i], &m.drive[m.driveSections]);
    m.spaceGain = SpaceGain(c.room.space);
    if (c.room.profile == RoomProfileKind::Shelf) {
        m.hasShelf = true;
        m.shelf = LinkwitzSection(c.room.shelf);
    }
    if (c.room.profile == RoomProfileKind::Curve) m.curve = c.room.curve;
    return m;
}

ChainValue DriveResponse(const ChainModel& m, double f) {
    return InSeries(m.drive.data(), m.driveSections, f);
}

ChainValue RoomResponse(const ChainModel& m, double f) {
    ChainValue v{{m.spaceGain, 0}, 0};
    if (m.hasShelf) v = InSeries(v, Evaluate(m.shelf, f));
    // The curve is a level only: it scales the value and adds neither phase nor delay.
    if (!m.curve.empty()) v.value *= Amplitude(CurveDb(m.curve, f));
    return v;
}

double DriveGainSquared(const ChainModel& m, double f) {
    double g = 1;
    for (int i = 0; i < m.driveSections; ++i) g *= GainSquared(m.drive[i], f);
    return g;
}

double RoomGainSquared(const ChainModel& m, double f) {
    double g = m.spaceGain * m.spaceGain;
    if (m.hasShelf) g *= GainSquared(m.shelf, f);
    // Divided by 10, not 20, because g is a squared gain.
    if (!m.curve.empty()) g *= std::pow(10.0, CurveDb(m.curve, f) / 10);
    return g;
}

float DriveGain(const ChainModel& m, float f) {
    // Exactly 1, so that PowerThroughChain's equality test hands the power back unchanged.
    if (m.driveSections == 0) return 1;
    return static_cast<float>(std::sqrt(DriveGainSquared(m, f)));
}

float PowerThroughChain(float boxWatts, float driveGain) {
    if (driveGain == 1) return boxWatts;
    const double drive = driveGain;
    // A drive gain of 2 needs a quarter of the power at the input, 25 W for 100 W. A gain near
    // zero would make the quotient huge, so PowerCeiling bounds it.
    return static_cast<float>(std::min(boxWatts / (drive * drive), PowerCeiling));
}

ChainValue BlockResponse(const ChainBlock& b, double f) {
    // Two sections are enough for any valid block, as high-pass orders end at 4.
    std::array<ChainSection, 2> sections{};
    return InSeries(sections.data(), Sections(b, sections.data()), f);
}

float LinkwitzBoostDb(const ChainBlock& b) {
    const ChainSection s = LinkwitzSection(b);
    // The scan below can't reach 0 Hz on its logarithmic scale, so that gain is the starting
    // value; d0 is 1, which makes it n0.
    double peak = s.n0;  // the gain at 0 Hz
    // Above 0 Hz, a hundred points a decade from a tenth of Hz to twice the top of the range.
    for (double x = -1; x <= std::log10(2.0 * MaxChainHz); x += 0.01)
        peak = std::max(peak, std::abs(Evaluate(s, std::pow(10.0, x)).value));
    return static_cast<float>(20 * std::log10(peak));
}

float BoostPastCeilingDb(const SignalChain& c) {
    float worst = 0;
    for (int i = 0; i < c.count; ++i)
        if (c.blocks[i].kind == ChainBlockKind::Linkwitz) worst = std::max(worst, LinkwitzBoostDb(c.blocks[i]));
    // Returns the largest boost whole, not its excess over the ceiling, and 0 when none passes it.
    return worst > LinkwitzBoostCeilingDb ? worst : 0;
}

}  // namespace tvx
