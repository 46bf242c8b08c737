#include "enclosure/commit_rules.h"

#include <cmath>

#include "enclosure/duct_length.h"
#include "platform/numbers/checked_math.h"

namespace tvx {

bool MovedBeyond(float value, float last, float tolerance) {
    return Fin(std::fabs(value - last)) > Fin(tolerance * value);
}

bool WithinTolerance(float value, float last, float tolerance) {
    return Fin(std::fabs(value - last)) < Fin(tolerance * value);
}

void RecordBoxType(Program& p) {
    BoxDesign& b = p.box;
    switch (b.BoxKind) {
    case BassReflex:
        p.state.boxTypeText = box_type_text::Reflex;
        b.Vb1 = b.Vb;
        b.Fc = b.Fb;
        b.Vab2 = 0;
        break;
    case ClosedBox:
        p.state.boxTypeText = box_type_text::Closed;
        b.Vab2 = b.Vb;
        b.Vb1 = 0;
        break;
    case SymmetricLoad: p.state.boxTypeText = box_type_text::Symmetric; break;
    case PassiveRadiator:
        p.state.boxTypeText = box_type_text::Radiator;
        b.Vb1 = 0;
        b.Vab2 = 0;
        b.VentArea = b.VentLength = 0;  // the radiators stand where a vent would
        b.VentDucts = 1;
        break;
    default: break;
    }
}

bool VentedWithoutDucts(const Program& p) {
    const BoxKindCode kind = p.box.BoxKind;
    return (kind == BassReflex || kind == SymmetricLoad) && p.box.VentArea <= 0;
}

bool VentsNeedResizing(const Program& p) {
    const BoxDesign& b = p.box;
    const bool stale = p.state.boxTypeText != b.LastBoxTypeText || VentedWithoutDucts(p);
    switch (b.BoxKind) {
    case BassReflex: return stale || MovedBeyond(b.Fb, b.LastFb, 0.01f) || MovedBeyond(b.Vb, b.LastVb, 0.05f);
    case SymmetricLoad:
        return stale || MovedBeyond(b.Fc, b.LastFc, 0.01f) || MovedBeyond(b.Vb1, b.LastVb1, 0.05f);
    default: return false;
    }
}

void RetuneKeptVents(Program& p) {
    BoxDesign& b = p.box;
    if (b.VentArea <= 0) return;
    float volume = 0, tuning = 0;
    switch (b.BoxKind) {  // the vented part, as the vent calculation takes it
    case BassReflex: volume = b.Vb, tuning = b.Fb; break;
    case SymmetricLoad: volume = b.Vb1, tuning = b.Fc; break;
    default: return;
    }
    const float lengthCm = DuctLength(Fin(b.VentArea * 10000.0f), b.VentDucts, volume, tuning);
    if (TypedDuctVerdict(lengthCm) == DuctVerdict::Usable) {
        b.VentLength = Div(lengthCm, 100.0f);
    } else {
        b.VentArea = 0;
        b.VentLength = 0;
    }
}

void ForgetVents(Program& p) {
    BoxDesign& b = p.box;
    b.VentArea = 0;
    b.VentLength = 0;
    if (b.BoxKind == SymmetricLoad) {
        b.LastVb1 = 0;
        b.LastFc = 0;
    } else {
        b.LastVb = 0;
        b.LastFb = 0;
    }
}

bool DesignUnchanged(const Program& p) {
    const BoxDesign& b = p.box;
    const bool sameWoofer = p.woofer.Qt == b.LastQt && p.woofer.Name == b.LastName &&
                            p.state.boxTypeText == b.LastBoxTypeText &&
                            p.state.pushPullLabel == b.LastPushPull && b.Chain == b.LastChain;
    if (!sameWoofer) return false;
    switch (b.BoxKind) {
    case BassReflex: return b.Vb == b.LastVb && b.Fb == b.LastFb && b.Qb == b.LastQb && b.B6On == b.LastB6On;
    case ClosedBox: return WithinTolerance(b.Vb, b.LastVb, 0.005f);
    case SymmetricLoad:
        return WithinTolerance(b.Vb1, b.LastVb1, 0.005f) && WithinTolerance(b.Fc, b.LastFc, 0.001f);
    case PassiveRadiator:
        return b.Vb == b.LastVb && b.Fb == b.LastFb && b.Qb == b.LastQb && b.Radiator == b.LastRadiator;
    default: return false;
    }
}

void TakeSnapshot(Program& p) {
    BoxDesign& b = p.box;
    b.LastQt = p.woofer.Qt;
    b.LastName = p.woofer.Name;
    b.LastBoxTypeText = p.state.boxTypeText;
    b.LastPushPull = p.state.pushPullLabel;
    switch (b.BoxKind) {
    case BassReflex:
        b.LastVb = b.Vb;
        b.LastFb = b.Fb;
        b.LastQb = b.Qb;
        b.LastB6On = b.B6On;
        break;
    case ClosedBox: b.LastVb = b.Vb; break;
    case SymmetricLoad:
        b.LastVb1 = b.Vb1;
        b.LastFc = b.Fc;
        break;
    case PassiveRadiator:
        b.LastVb = b.Vb;
        b.LastFb = b.Fb;
        b.LastQb = b.Qb;
        b.LastRadiator = b.Radiator;
        break;
    default: break;
    }
}

}  // namespace tvx
