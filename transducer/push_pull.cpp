// Two identical woofers used as one: the four push-pull configurations scale the current
// woofer's parameters, option 5 puts the single woofer's values back.
#include <string_view>

#include "core/frame.h"
#include "platform/sound/cues.h"
#include "transducer/transducer.h"

namespace tvx {

namespace {
struct Configuration {
    char key;
    const char* dialogText;
    const char* label;
    float Mms, Vas, Zmax, Znom, Re, Pe, Sd;  // scale factors
};

constexpr Configuration Configurations[] = {
    {'1', "1) Woofers affrontati c. serie", " (PUSH P. AFFR. SERIE)", 2, 0.5f, 2, 2, 2, 2, 1},
    {'2', "2) Woofers affrontati c. parall.", " (PUSH P. AFFR. PARALL.)", 2, 0.5f, 0.5f, 0.5f, 0.5f, 2, 1},
    {'3', "3) Woofers separati   c. serie", " (PUSH P. SEPAR. SERIE)", 2, 2, 2, 2, 2, 2, 2},
    {'4', "4) Woofers separati   c. parall.", " (PUSH P. SEPAR. PARALL.)", 2, 2, 0.5f, 0.5f, 0.5f, 2, 2},
};

// Storing a box with the B6 filter appends "B6" markers to the label; they do not make a
// configuration.
bool ConfigurationInForce(std::string_view label) {
    while (label.ends_with("B6")) label.remove_suffix(2);
    return !label.empty();
}

void SaveOriginals(Program& p) {
    const TransducerParams& w = p.woofer;
    p.state.pushPullOriginals = {w.Mms, w.Vas, w.Zmax, w.Znom, w.Re, w.Pe, w.Sd, w.Ragg};
}

void RestoreOriginals(Program& p) {
    TransducerParams& w = p.woofer;
    const PushPullOriginals& o = p.state.pushPullOriginals;
    w.Mms = o.Mms, w.Vas = o.Vas, w.Zmax = o.Zmax, w.Znom = o.Znom, w.Re = o.Re, w.Pe = o.Pe, w.Sd = o.Sd,
    w.Ragg = o.Ragg;
}

void Scale(TransducerParams& w, const Configuration& c) {
    w.Mms *= c.Mms, w.Vas *= c.Vas, w.Zmax *= c.Zmax, w.Znom *= c.Znom, w.Re *= c.Re, w.Pe *= c.Pe,
        w.Sd *= c.Sd;
}

void DrawDialog(Program& p) {
    Console& con = p.con;
    const int pc = p.state.panelColumn;
    DrawPanel(p);
    con.speaker.cue(cue::DialogOpens);
    con.printAt(7, pc + 3, "****  OPZIONE  PUSH-PULL  ****");
    int row = 9;
    for (const Configuration& c : Configurations) {
        con.printAt(row, pc + 2, c.dialogText);
        row += 2;
    }
    con.printAt(row, pc + 2, "5) Ripristino dati originari   ");
    con.printAt(20, pc + 6, "...INVIO per annullare");
}

const Configuration* ConfigurationOfKey(const std::string& key) {
    for (const Configuration& c : Configurations)
        if (key.size() == 1 && key[0] == c.key) return &c;
    return nullptr;
}
}  // namespace

bool PushPullDialog(Program& p) {
    Console& con = p.con;
    std::string& label = p.state.pushPullLabel;
    DrawDialog(p);

    const std::string key = con.waitKey();
    if (key == "\r") return false;
    const Configuration* chosen = ConfigurationOfKey(key);
    if (chosen) {
        if (ConfigurationInForce(label)) {  // configurations do not combine
            con.speaker.cue(cue::Refused);
            return false;
        }
        // A pair is always computed bare; a resistance can be added afterwards.
        SaveOriginals(p);
        p.woofer.Ragg = 0;
        p.woofer.Qe = p.derived.Qe0;
        label = chosen->label;
        Scale(p.woofer, *chosen);
    } else if (key == "5") {
        if (!ConfigurationInForce(label)) {
            con.speaker.cue(cue::Refused);
            return false;
        }
        RestoreOriginals(p);
        p.woofer.Qe = p.derived.Qe0;
        label.clear();
    } else {
        con.speaker.cue(cue::Refused);
        return false;
    }

    TransducerSummary(p, SummaryMode::ComputeOnly, label);
    return true;
}

float PushPullImpedanceFactor(std::string_view label) {
    for (const Configuration& c : Configurations)
        if (label == c.label) return c.Re;
    return 1;
}

// The woofer was just read from the archive for a loaded box: it holds the single woofer's
// values with the bare Qe, and Ragg as read from the box file (kept, not zeroed).
void ApplyLoadedPushPull(Program& p) {
    const std::string& label = p.state.pushPullLabel;
    if (label.empty() || label == "B6") return;
    SaveOriginals(p);
    for (const Configuration& c : Configurations)
        if (label == c.label) Scale(p.woofer, c);
}

}  // namespace tvx
