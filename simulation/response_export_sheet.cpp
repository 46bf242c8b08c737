// The export sheet of the evaluated box: the table's columns back in physical units, the
// sound pressure for 2.83 V, and the phase and group delay of the box's complex response.
#include <cmath>
#include <complex>
#include <string>

#include "measurement/free_air_model.h"
#include "platform/numbers/checked_math.h"
#include "platform/numbers/number_text.h"
#include "simulation/model_inputs.h"
#include "simulation/response_export.h"
#include "simulation/response_grid.h"
#include "simulation/signal_chain_words.h"
#include "simulation/transfer_function.h"

namespace tvx {

namespace {

std::string Value(const char* label, float x, const char* unit = "") {
    return std::string(label) + " = " + ShortestNumber(x) + unit;
}

std::string Frequency(const char* label, float logF) {
    return Value(label, Pow(10.0f, logF), " Hz");
}

// The sweep leaves F3 at 0 when no grid point comes near -3 dB (a box tuned above the grid).
std::string F3(float logF3) {
    return logF3 == 0 ? "F3 outside the grid" : Frequency("F3", logF3);
}

// The box line: its type and the values the data box of graph 1 shows.
std::string BoxLine(const Program& p) {
    const BoxDesign& b = p.box;
    std::string line = p.state.boxTypeText + ": ";
    switch (ModelBoxOf(p.state.boxTypeText)) {
    case ModelBox::Reflex:
        line += Value("Vb", b.Vb, " m^3") + ", " + Value("Fb", b.Fb, " Hz") + ", " + Value("Qb", b.Qb);
        if (b.B6On == 1) line += ", B6: Q = 1.930, " + Value("Faux", b.Faux, " Hz");
        line += ", " + F3(b.LogF3);
        break;
    case ModelBox::Closed:
        line += Value("Vb", b.Vb, " m^3") + ", " + Value("Qtc", b.Qtc) + ", " + Value("Fc", b.Fc, " Hz") +
                ", " + F3(b.LogF3);
        break;
    case ModelBox::Symmetric:
        line += Value("Vab2", b.Vab2, " m^3") + ", " + Value("Vb1", b.Vb1, " m^3") + ", " +
                Value("Fc=Fb", b.Fc, " Hz") + ", " + Value("AlfaT", b.AlfaT) + ", " + Value("q", b.q) + ", " +
                Frequency("Fl", b.LogFl) + ", " + Frequency("Fh", b.LogFh);
        break;
    case ModelBox::Radiator: {
        const RadiatorData& r = b.Radiator;
        line += Value("Vb", b.Vb, " m^3") + ", " + Value("Fb", b.Fb, " Hz") + ", " + Value("Qb", b.Qb) + ", " +
                std::to_string(r.Count) + " passive radiator(s) of " + Value("Fs", r.Fs, " Hz") + ", " +
                Value("Qms", r.Qms) + ", " + Value("Sd", r.Sd, " m^2") + ", " + Value("Xmax", r.Xmax, " m") +
                ", " + Value("Vas", r.Vas, " m^3") + ", " + Value("Mms", r.Mms, " kg") + ", " +
                Value("added mass", b.RadiatorAddedMass, " kg") + " each, " + Value("fN", b.RadiatorFn, " Hz") +
                ", " + Frequency("F3", b.LogF3);
        break;
    }
    case ModelBox::None: break;
    }
    return line;
}

std::string InductanceLine(const ExportReach& reach) {
    if (reach.Le <= 0) return "Le unknown: the impedance has no voice-coil inductance";
    if (reach.R2 > 0 && reach.L2 > 0)
        return Value("Le", reach.Le, " H") + " in series with " + Value("R2", reach.R2, " Ohm") + " parallel " +
               Value("L2", reach.L2, " H") + " (LR-2), in series with Re";
    return Value("Le", reach.Le, " H") + ", a plain inductance in series with Re";
}

// The voice coil's inductance in series with the terminals: the impedance gains the coil's
// Zc (j·ω·Le, with its losses j·ω·Le + R2 parallel j·ω·L2), and the current, so the force on
// the cone and the pressure, falls by the factor (R + Z) / (R + Z + Zc), Z the impedance the
// model gives without the coil and R the resistance in series with the woofer (the added
// resistance, or none).
struct SeriesInductance {
    const ResponseModel& model;
    VoiceCoil coil;

    bool known() const { return coil.Le > 0; }
    std::complex<double> withoutLe(double f) const {
        const PointResponse r = EvaluateResponse(model, static_cast<float>(f));
        return std::polar<double>(r.Z, r.PhaseDeg / model.degreesPerRadian);
    }
    std::complex<double> impedance(double f) const { return withoutLe(f) + CoilImpedance(coil, f); }
    std::complex<double> current(double f, double R) const {
        const std::complex<double> loop = R + withoutLe(f);
        return loop / (loop + CoilImpedance(coil, f));
    }
    // -d(arg)/d(omega) of the current's factor, from its neighbours a thousandth apart.
    double groupDelay(double f, double R) const {
        const double h = f * 1e-3;
        return -std::arg(current(f + h, R) / current(f - h, R)) / (model.twoPi * 2 * h);
    }
};

// A point of the model itself, for the frequencies above the grid.
ExportPoint ModelPoint(const ResponseModel& model, const PowerModel& power, float f) {
    const PointResponse r = EvaluateResponse(model, f);
    const PointPower pw = EvaluatePower(power, f, r.Gain);
    ExportPoint e;
    e.frequency = f;
    e.level = r.Lev;
    e.impedance = r.Z;
    e.impedancePhase = r.PhaseDeg;
    e.maxPower = pw.Pmax;
    e.maxSpl = pw.SplMax;
    return e;
}

}  // namespace

ExportSheet ExportSheetOf(const Program& p, const ExportReach& reach, const LimitSettings& settings) {
    ExportSheet sheet;
    const TransducerParams& w = p.woofer;
    const float resistance = w.Re + w.Ragg;
    sheet.comments = {
        "TORVALEX vers. " + p.state.version + ", " + p.con.date(),
        "Woofer: " + w.Maker + " " + w.Name + p.state.pushPullLabel,
        BoxLine(p),
        "Without the added resistance (" + Value("Ragg", w.Ragg, " Ohm") +
            "), which a crossover program models as a series part: " +
            Value("Spl", p.derived.Spl0, " dB/W/m") + " (1 W in Re = " + ShortestNumber(w.Re) + " Ohm)",
    };
    if (!p.state.boxFileName.empty())
        sheet.comments.push_back("Box file: " + p.state.boxFileName + " of " + p.state.boxFileDate);
    sheet.comments.push_back(InductanceLine(reach));
    // Every value of the export includes what stands before the woofer and the room.
    if (!IsNeutral(p.box.Chain)) {
        sheet.comments.push_back("Before the woofer: " + ChainInEnglish(p.box.Chain));
        sheet.comments.push_back("Room: " + RoomInEnglish(p.box.Chain.room));
    }

    // SplVolts gives SplVolts^2 / R W in the resistance R that the sensitivity is rated on.
    const float forVolts = Fin(10.0f * Log10(Div(SplVolts * SplVolts, resistance), p.state.ln10));
    const float forVoltsWithoutRagg = Fin(10.0f * Log10(Div(SplVolts * SplVolts, w.Re), p.state.ln10));
    const ModelInputs inputs = ModelInputsOf(p);
    const ResponseModel model = PrepareResponse(inputs);
    const PowerModel power = PreparePower(inputs);
    const ResponseModel withoutRagg = PrepareResponse(WithoutAddedResistance(p));
    const float spl0 = p.derived.Spl + forVolts;
    sheet.testPower =
        settings.testVolts ? PowerOfVoltage(*settings.testVolts, w.Znom) : settings.testPower.value_or(w.Pe);
    const LimitsModel limits = PrepareLimits(inputs, sheet.testPower, settings.ductVelocityLimit);
    sheet.hasDuct = limits.hasDuct;
    sheet.hasRadiator = limits.hasRadiator;
    // With an end asked for, the grid's points stop half a step before it and the end itself
    // is the last point; above the grid the model goes on with the grid's step.
    const float lastRegular = Div(reach.toHz, Pow(10.0f, GridStep / 2));
    bool cut = false;
    float x = 0;
    for (const ResponseRow& row : p.table) {
        x = row.LogF;
        const float f = GridFrequency(x);
        if (reach.toHz > 0 && f >= lastRegular) {
            cut = true;
            break;
        }
        ExportPoint e;
        e.frequency = f;
        e.level = row.Lev;
        e.impedance = ImpedanceOhm(row);
        e.impedancePhase = PhaseDegrees(row);
        e.maxPower = MaxPowerW(row);
        e.maxSpl = MaxPressureDb(row);
        sheet.points.push_back(e);
    }
    if (reach.toHz > 0) {
        for (x += GridStep; !cut && GridFrequency(x) < lastRegular; x += GridStep)
            sheet.points.push_back(ModelPoint(model, power, GridFrequency(x)));
        sheet.points.push_back(ModelPoint(model, power, reach.toHz));
    }
    const SeriesInductance coil{model, {reach.Le, reach.R2, reach.L2}};
    for (ExportPoint& e : sheet.points) {
        const float f = e.frequency;
        // The complex response, which for the symmetric load has the loss its impedance has.
        const BoxTransfer withRagg = EvaluateTransfer(model, f);
        double groupDelay = withRagg.groupDelay;
        std::complex<double> bare = EvaluateTransfer(withoutRagg, f).value;
        e.spl = spl0 + static_cast<float>(20 * std::log10(std::abs(withRagg.value)));
        e.splWithoutRagg =
            p.derived.Spl0 + forVoltsWithoutRagg + static_cast<float>(20 * std::log10(std::abs(bare)));
        float coilCurrent = 1;
        if (coil.known()) {
            const std::complex<double> z = coil.impedance(f);
            e.impedance = static_cast<float>(std::abs(z));
            e.impedancePhase = static_cast<float>(std::arg(z) * model.degreesPerRadian);
            const std::complex<double> current = coil.current(f, w.Ragg), alone = coil.current(f, 0);
            coilCurrent = static_cast<float>(std::abs(current));
            e.spl += static_cast<float>(20 * std::log10(coilCurrent));
            groupDelay += coil.groupDelay(f, w.Ragg);
            e.splWithoutRagg += static_cast<float>(20 * std::log10(std::abs(alone)));
            bare *= alone;
        }
        e.phaseWithoutRagg = static_cast<float>(std::arg(bare) * withoutRagg.degreesPerRadian);
        e.groupDelayMs = static_cast<float>(groupDelay * 1000.0);
        // The limits move with the current the coil's inductance leaves (with Ragg, as they are).
        const PointLimits l = EvaluateLimits(limits, f, coilCurrent);
        e.excursionMm = l.excursionMm;
        e.ductVelocity = l.ductVelocity;
        e.maxPowerXmax = l.maxPowerXmax;
        e.maxPowerPe = l.maxPowerPe;
        e.maxPowerVelocity = l.maxPowerVelocity;
        e.radiatorExcursionMm = l.radiatorExcursionMm;
        e.maxPowerRadiatorXmax = l.maxPowerRadiatorXmax;
    }
    return sheet;
}

}  // namespace tvx
