#include "simulation/model_inputs.h"

#include "platform/numbers/checked_math.h"
#include "simulation/passive_radiator.h"

namespace tvx {

ModelInputs ModelInputsOf(const Program& p) {
    ModelInputs in;
    in.box = ModelBoxOf(p.state.boxTypeText);
    const TransducerParams& w = p.woofer;
    in.Fs = w.Fs;
    in.Qt = w.Qt;
    in.Vas = w.Vas;
    in.Re = w.Re;
    in.Zmax = w.Zmax;
    in.Mms = w.Mms;
    in.Sd = w.Sd;
    in.Pe = w.Pe;
    in.Xmax = w.Xmax;
    in.Znom = w.Znom;
    in.Cms = p.derived.Cms;
    in.BxL = p.derived.BxL;
    in.NoRef = p.derived.NoRef;
    in.PerMax0 = p.derived.PerMax0;
    const BoxDesign& b = p.box;
    in.Vb = b.Vb;
    in.Fb = b.Fb;
    in.Qb = b.Qb;
    in.Qtc = b.Qtc;
    in.Fc = b.Fc;
    in.Vb1 = b.Vb1;
    in.Vab2 = b.Vab2;
    in.AlfaT = b.AlfaT;
    in.Qc = b.Qc;
    in.B6On = b.B6On;
    in.Faux = b.Faux;
    in.VentArea = b.VentArea;
    if (in.box == ModelBox::Radiator) {
        const RadiatorData& r = b.Radiator;
        in.RadMass = Fin(r.Mms + b.RadiatorAddedMass);
        in.RadCms = RadiatorCompliance(r, p.state.soundSpeed);
        in.RadRms = RadiatorResistance(r, p.state.twoPi);
        in.RadSd = r.Sd;
        in.RadXmax = r.Xmax;
        in.RadCount = r.Count;
    }
    in.chain = b.Chain;
    in.pi = p.state.pi;
    in.twoPi = p.state.twoPi;
    in.ln10 = p.state.ln10;
    in.soundSpeed = p.state.soundSpeed;
    return in;
}

ModelInputs WithoutAddedResistance(const Program& p) {
    ModelInputs in = ModelInputsOf(p);
    const TransducerParams& w = p.woofer;
    const float qe = p.derived.Qe0;
    const float qt = Fin(Div(w.Qm, Fin(w.Qm + qe)) * qe);
    const float scale = Div(qt, w.Qt);  // the closed chamber's Q is the total Q times a box factor
    in.Qt = qt;
    in.Qtc = Fin(in.Qtc * scale);
    in.Qc = Fin(in.Qc * scale);
    in.NoRef = p.derived.NoRef0;
    return in;
}

}  // namespace tvx
