// The export sheet of the evaluated box: the table's columns back in physical units, the
// sound pressure for 2.83 V, and the phase and group delay of the box's complex response.
#include <cmath>
#include <string>

#include "platform/checked_math.h"
#include "simulation/model_inputs.h"
#include "simulation/response_export.h"
#include "simulation/response_grid.h"
#include "simulation/transfer_function.h"

namespace tvx {

namespace {

std::string Value(const char* label, float x, const char* unit = "") {
    return std::string(label) + " = " + ExportNumber(x) + unit;
}

std::string Frequency(const char* label, float logF) {
    return Value(label, Pow(10.0f, logF), " Hz");
}

// The box line: its type and the values the data box of graph 1 shows.
std::string BoxLine(const Program& p) {
    const BoxDesign& b = p.box;
    std::string line = p.state.boxTypeText + ": ";
    switch (ModelBoxOf(p.state.boxTypeText)) {
    case ModelBox::Reflex:
        line += Value("Vb", b.Vb, " m^3") + ", " + Value("Fb", b.Fb, " Hz") + ", " + Value("Qb", b.Qb);
        if (b.B6On == 1) line += ", B6: Q = 1.930, " + Value("Faux", b.Faux, " Hz");
        line += ", " + Frequency("F3", b.LogF3);
        break;
    case ModelBox::Closed:
        line += Value("Vb", b.Vb, " m^3") + ", " + Value("Qtc", b.Qtc) + ", " + Value("Fc", b.Fc, " Hz") +
                ", " + Frequency("F3", b.LogF3);
        break;
    case ModelBox::Symmetric:
        line += Value("Vab2", b.Vab2, " m^3") + ", " + Value("Vb1", b.Vb1, " m^3") + ", " +
                Value("Fc=Fb", b.Fc, " Hz") + ", " + Value("AlfaT", b.AlfaT) + ", " + Value("q", b.q) + ", " +
                Frequency("Fl", b.LogFl) + ", " + Frequency("Fh", b.LogFh);
        break;
    case ModelBox::None: break;
    }
    return line;
}

}  // namespace

ExportSheet ExportSheetOf(const Program& p, const LimitSettings& settings) {
    ExportSheet sheet;
    const TransducerParams& w = p.woofer;
    const float resistance = w.Re + w.Ragg;
    sheet.comments = {
        "TORVALEX vers. " + p.state.version + ", " + p.con.date(),
        "Woofer: " + w.Maker + " " + w.Name + p.state.pushPullLabel,
        BoxLine(p),
        "Without the added resistance (" + Value("Ragg", w.Ragg, " Ohm") +
            "), which a crossover program models as a series part: " +
            Value("Spl", p.derived.Spl0, " dB/W/m") + " (1 W in Re = " + ExportNumber(w.Re) + " Ohm)",
    };
    if (!p.state.boxFileName.empty())
        sheet.comments.push_back("Box file: " + p.state.boxFileName + " of " + p.state.boxFileDate);

    // 2.83 V gives 2.83^2 / R W in the resistance R that the sensitivity is rated on.
    const float forVolts = Fin(10.0f * Log10(Div(2.83f * 2.83f, resistance), p.state.ln10));
    const float forVoltsWithoutRagg = Fin(10.0f * Log10(Div(2.83f * 2.83f, w.Re), p.state.ln10));
    const ModelInputs inputs = ModelInputsOf(p);
    const ResponseModel model = PrepareResponse(inputs);
    const ResponseModel withoutRagg = PrepareResponse(WithoutAddedResistance(p));
    sheet.testPower =
        settings.testVolts ? PowerOfVoltage(*settings.testVolts, w.Znom) : settings.testPower.value_or(w.Pe);
    const LimitsModel limits = PrepareLimits(inputs, sheet.testPower, settings.ductVelocityLimit);
    sheet.hasDuct = limits.hasDuct;
    for (const ResponseRow& row : p.table) {
        const float f = GridFrequency(row.LogF);
        const BoxTransfer t = EvaluateTransfer(model, f);
        ExportPoint e;
        e.frequency = f;
        e.level = row.Lev;
        e.spl = p.derived.Spl + forVolts + row.Lev;
        e.groupDelayMs = static_cast<float>(t.groupDelay * 1000.0);
        e.splWithoutRagg = p.derived.Spl0 + forVoltsWithoutRagg + EvaluateResponse(withoutRagg, f).Lev;
        e.phaseWithoutRagg = static_cast<float>(std::arg(EvaluateTransfer(withoutRagg, f).value) *
                                                withoutRagg.degreesPerRadian);
        e.impedance = ImpedanceOhm(row);
        e.impedancePhase = PhaseDegrees(row);
        e.maxPower = MaxPowerW(row);
        e.maxSpl = MaxPressureDb(row);
        const PointLimits l = EvaluateLimits(limits, f);
        e.excursionMm = l.excursionMm;
        e.ductVelocity = l.ductVelocity;
        e.maxPowerXmax = l.maxPowerXmax;
        e.maxPowerPe = l.maxPowerPe;
        e.maxPowerVelocity = l.maxPowerVelocity;
        sheet.points.push_back(e);
    }
    return sheet;
}

}  // namespace tvx
