// ResponseSweep and PowerSweep: walk the grid, show the progress dots after the caller's
// "Running : ." and fill ResponseTable in plot units.
#include <string>

#include "platform/screen/colours.h"
#include "simulation/f3_search.h"
#include "simulation/model_inputs.h"
#include "simulation/response_grid.h"
#include "simulation/response_model.h"
#include "simulation/simulation.h"

namespace tvx {

namespace {

// The dot line grows right after the "Running : ." that the caller printed.
class ProgressDots {
public:
    explicit ProgressDots(Program& p) : p_(p) {}
    void before(float x) {
        if (!IsProgressPoint(x)) return;
        dots_ += ".";
        p_.con.printAt(6, p_.state.panelColumn + 17, dots_);
        p_.con.show();  // no key is awaited while the sweep runs
    }

private:
    Program& p_;
    std::string dots_;
};

}  // namespace

void ResponseSweep(Program& p) {
    const ModelBox box = ModelBoxOf(p.state.boxTypeText);
    if (box == ModelBox::None) return;
    if (box == ModelBox::Symmetric) p.box.Qb = SymmetricChamberQb;
    const bool findF3 = box != ModelBox::Symmetric;
    if (findF3) p.box.LogF3 = 0;
    // The power sweep of this design finds the values at F3 (at Fl) again; until then, and
    // when it finds no such point, none of another design's values stay behind.
    p.box.PmaxF3 = 0;
    p.box.SplMaxF3 = 0;
    F3Search f3;

    const ResponseModel model = PrepareResponse(ModelInputsOf(p));
    ProgressDots dots(p);
    for (float x = GridStart; x <= GridEnd; x += GridStep) {
        dots.before(x);
        const PointResponse r = EvaluateResponse(model, GridFrequency(x));
        if (findF3 && f3.nearer(r.LevWithoutRoom)) p.box.LogF3 = x;
        p.table[GridRow(x)] = {x, r.Lev, ZToPlot(r.Z), PhaseToPlot(r.PhaseDeg), r.Gain, 0.0f, 0.0f, r.B6Gain};
    }
    p.con.setColour(colour::White);
}

void PowerSweep(Program& p) {
    const ModelBox box = ModelBoxOf(p.state.boxTypeText);
    if (box == ModelBox::None) return;

    const PowerModel model = PreparePower(ModelInputsOf(p));
    ProgressDots dots(p);
    for (float x = GridStart; x <= GridEnd; x += GridStep) {
        dots.before(x);
        ResponseRow& row = p.table[GridRow(x)];
        const PointPower r = EvaluatePower(model, GridFrequency(x), row.Gain);
        row.PerPlot = PowerToPlot(r.Pmax);
        row.SplPlot = SplToPlot(r.SplMax);
        // Closed box and reflex: the F3 point is a grid point itself. Symmetric load: the
        // point just below Fl (the later of two candidates wins).
        const bool atReference =
            box == ModelBox::Symmetric ? x <= p.box.LogFl && p.box.LogFl <= x + GridStep : x == p.box.LogF3;
        if (atReference) {
            p.box.PmaxF3 = r.Pmax;
            p.box.SplMaxF3 = r.SplMax;
        }
    }
    p.con.setColour(colour::White);
}

}  // namespace tvx
