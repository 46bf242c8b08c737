// Main-menu key F: the chain before the woofer and the room, shown in the right-hand panel and
// changed a block at a time. Every change is evaluated at once (the box's snapshot holds the
// chain), and what it makes of the drive is said in the panel: a Linkwitz boost past the
// ceiling, an excursion past Xmax at the woofer's Pe.
#include <algorithm>
#include <optional>
#include <string>

#include "core/frame.h"
#include "enclosure/box_file_name.h"
#include "enclosure/enclosure.h"
#include "platform/errors/numbered_error.h"
#include "platform/files/files.h"
#include "platform/numbers/number_text.h"
#include "platform/screen/colours.h"
#include "platform/screen/text.h"
#include "platform/sound/cues.h"
#include "printing/signal_chain_text.h"
#include "simulation/response_graph.h"
#include "simulation/room_curve.h"
#include "simulation/signal_chain.h"

namespace tvx {

namespace {

constexpr int FirstBlockRow = 11, SpaceRow = 15, RoomRow = 16, WarningRow = 17, ChoiceRow = 19,
              AnswerRow = 21;

int Column(const Program& p, int offset) {
    return p.state.panelColumn + offset;
}

void BlankRow(Program& p, int row) {
    p.con.printAt(row, Column(p, 1), Spaces(PanelWidth - 2));
}

void ShowChoices(Program& p, const std::string& first, const std::string& second) {
    BlankRow(p, ChoiceRow);
    BlankRow(p, ChoiceRow + 1);
    BlankRow(p, AnswerRow);
    p.con.printAt(ChoiceRow, Column(p, 2), first);
    p.con.printAt(ChoiceRow + 1, Column(p, 2), second);
}

// The peak excursion over the grid at the woofer's Pe, in mm.
float PeakExcursionMm(const Program& p) {
    const LimitCurves c = LimitCurvesOf(p, p.woofer.Pe);
    float peak = 0;
    for (const PointLimits& row : c.rows) peak = std::max(peak, row.excursionMm);
    return peak;
}

void PrintWarnings(Program& p) {
    const SignalChain& c = p.box.Chain;
    int row = WarningRow;
    p.con.setColour(colour::LightRed);
    if (const float boost = BoostPastCeilingDb(c); boost > 0)
        p.con.printAt(row++, Column(p, 2), UsingMask("! Spinta LT ##.# dB > ## dB", {boost, LinkwitzBoostCeilingDb}));
    // A woofer without Pe or Xmax has no test power or no limit to pass.
    if (c.count > 0 && p.woofer.Pe > 0 && p.woofer.Xmax > 0) {
        const float peak = PeakExcursionMm(p);
        if (peak > p.woofer.Xmax * 1000.0f)
            p.con.printAt(row, Column(p, 2), UsingMask("! Xmax superato a Pe: ###.# mm", {peak}));
    }
    p.con.setColour(colour::White);
}

void DrawChainPanel(Program& p) {
    // Over the title page, as the box file's dialog: an evaluation leaves its busy box behind.
    DrawTitlePage(p);
    DrawPanel(p);
    const std::string title = p.woofer.Name + " in " + p.state.boxTypeText;
    p.con.setColour(colour::Cyan);
    p.con.printAt(7, CentredColumn(p.state.panelColumn, PanelWidth, static_cast<int>(TextLength(title))), title);
    p.con.setColour(colour::White);
    PrintPanelLines(p, {{5, 9, "** Filtri e ambiente (f) **"}});
    const SignalChain& c = p.box.Chain;
    for (int i = 0; i < MaxChainBlocks; ++i)
        p.con.printAt(FirstBlockRow + i, Column(p, 2),
                      std::to_string(i + 1) + ") " + (i < c.count ? BlockLine(c.blocks[i]) : "......"));
    p.con.printAt(SpaceRow, Column(p, 2), "Spazio : " + SpaceText(c.room.space));
    p.con.printAt(RoomRow, Column(p, 2), "Stanza : " + Left(RoomProfileText(c.room), PanelWidth - 13));
    PrintWarnings(p);
    ShowChoices(p, "A)ggiungi  M)odifica  R)imuovi", "S)pazio  T)stanza  INVIO = fine");
}

// A key among `keys` (upper-cased); ENTER gives "" (the question is left); any other key
// is refused and waited again.
std::string AskKey(Program& p, std::string_view keys) {
    for (;;) {
        const std::string key = UpperCase(p.con.waitKey());
        if (key == "\r") return "";
        if (key.size() == 1 && keys.find(key[0]) != std::string_view::npos) return key;
        p.con.speaker.cue(cue::Refused);
    }
}

// A value typed at the answer row within [low, high]; an empty answer leaves the question.
std::optional<float> AskValue(Program& p, const std::string& prompt, float low, float high) {
    for (;;) {
        BlankRow(p, AnswerRow);
        p.con.locate(AnswerRow, Column(p, 2));
        const std::string typed = Trim(p.con.lineInput(prompt, PanelLastInnerColumn(p)));
        if (typed.empty()) return std::nullopt;
        const std::optional<float> value = ReadNumber(typed);
        if (value && *value >= low && *value <= high) return value;
        p.con.speaker.cue(cue::Refused);
    }
}

std::optional<float> AskHz(Program& p, const std::string& name) {
    return AskValue(p, name + " (Hz) ? ", MinChainHz, MaxChainHz);
}

std::optional<float> AskQ(Program& p, const std::string& name) {
    return AskValue(p, name + " ? ", MinChainQ, MaxChainQ);
}

// F0, Q0, Fp and Qp of a Linkwitz pair (the transform, or the room's shelf).
std::optional<ChainBlock> AskLinkwitzPair(Program& p) {
    ChainBlock b;
    b.kind = ChainBlockKind::Linkwitz;
    const auto f0 = AskHz(p, "F0");
    if (!f0) return std::nullopt;
    const auto q0 = AskQ(p, "Q0");
    if (!q0) return std::nullopt;
    const auto fp = AskHz(p, "Fp");
    if (!fp) return std::nullopt;
    const auto qp = AskQ(p, "Qp");
    if (!qp) return std::nullopt;
    b.F0 = *f0, b.Q0 = *q0, b.Fp = *fp, b.Qp = *qp;
    return b;
}

std::optional<ChainBlock> AskHighPass(Program& p) {
    ShowChoices(p, "B)utterworth 1-4  L)inkwitz-Riley", "Q) 2 ordine con il suo Q");
    const std::string family = AskKey(p, "BLQ");
    if (family.empty()) return std::nullopt;
    ChainBlock b;
    b.kind = ChainBlockKind::HighPass;
    b.family = family == "B" ? HighPassFamily::Butterworth
                             : family == "L" ? HighPassFamily::LinkwitzRiley : HighPassFamily::OwnQ;
    b.order = 2;
    if (b.family == HighPassFamily::OwnQ) {
        const auto q = AskQ(p, "Q");
        if (!q) return std::nullopt;
        b.Q = *q;
    } else {
        for (;;) {
            const auto order = AskValue(p, b.family == HighPassFamily::Butterworth ? "Ordine (1-4) ? " : "Ordine (2/4) ? ",
                                        1, 4);
            if (!order) return std::nullopt;
            if (ValidHighPassOrder(b.family, static_cast<int>(*order)) && *order == static_cast<int>(*order)) {
                b.order = static_cast<int16_t>(*order);
                break;
            }
            p.con.speaker.cue(cue::Refused);
        }
    }
    const auto f = AskHz(p, "Frequenza");
    if (!f) return std::nullopt;
    b.f = *f;
    return b;
}

std::optional<ChainBlock> AskBlock(Program& p) {
    ShowChoices(p, "1)Passa alto  2)Linkwitz", "3)Equalizzatore  4)Guadagno");
    const std::string kind = AskKey(p, "1234");
    if (kind == "1") return AskHighPass(p);
    if (kind == "2") return AskLinkwitzPair(p);
    ChainBlock b;
    if (kind == "3") {
        b.kind = ChainBlockKind::Equaliser;
        const auto f = AskHz(p, "Frequenza");
        if (!f) return std::nullopt;
        const auto q = AskQ(p, "Q");
        if (!q) return std::nullopt;
        const auto dB = AskValue(p, "Guadagno (dB) ? ", -MaxEqDb, MaxEqDb);
        if (!dB) return std::nullopt;
        b.f = *f, b.Q = *q, b.dB = *dB;
        return b;
    }
    if (kind == "4") {
        b.kind = ChainBlockKind::Gain;
        const auto dB = AskValue(p, "Guadagno (dB) ? ", -MaxGainDb, MaxGainDb);
        if (!dB) return std::nullopt;
        b.dB = *dB;
        return b;
    }
    return std::nullopt;
}

// The number of a block in the chain, from 1; 0 when the question is left.
int AskBlockNumber(Program& p) {
    const int count = p.box.Chain.count;
    ShowChoices(p, "Blocco n. (1-" + std::to_string(count) + ") ?", "INVIO = annulla");
    const std::string key = AskKey(p, std::string("1234").substr(0, count));
    return key.empty() ? 0 : key[0] - '0';
}

std::optional<RadiationSpace> AskSpace(Program& p) {
    ShowChoices(p, "1)4 PI  2)2 PI  3)PI  4)PI/2", "INVIO = annulla");
    const std::string key = AskKey(p, "1234");
    if (key.empty()) return std::nullopt;
    return static_cast<RadiationSpace>(key[0] - '0');
}

void RefuseWithLine(Program& p, const std::string& why) {
    p.con.speaker.cue(cue::Refused);
    BlankRow(p, AnswerRow);
    p.con.setColour(colour::LightRed);
    p.con.printAt(AnswerRow, Column(p, 2), Left(why, PanelWidth - 4));
    p.con.setColour(colour::White);
    WaitAnyKey(p);
}

// A curve file of \HFX\SPEAKERS; a file that is none is refused with its line.
std::optional<RoomSetting> AskRoomCurve(Program& p, RoomSetting room) {
    BlankRow(p, AnswerRow);
    p.con.locate(AnswerRow, Column(p, 2));
    const std::string name = Trim(p.con.lineInput("File ? ", PanelLastInnerColumn(p)));
    if (name.empty()) return std::nullopt;
    std::string text;
    try {
        if (LeavesBoxDirectory(name)) RaiseError(err::BadFileName);
        p.con.files.changeDir(BoxFileDirectory);
        text = ReadTextFile(p.con.files, name);
    } catch (const NumberedError&) {
        RefuseWithLine(p, "File non leggibile");
        return std::nullopt;
    }
    const RoomCurveRead curve = ReadRoomCurve(text);
    if (curve.fault != RoomCurveFault::None) {
        RefuseWithLine(p, "Riga" + Str(curve.line) + " non valida");
        return std::nullopt;
    }
    room.profile = RoomProfileKind::Curve;
    room.curve = curve.points;
    room.curveName = UpperCase(name);
    return room;
}

std::optional<RoomSetting> AskRoom(Program& p) {
    RoomSetting room = p.box.Chain.room;
    ShowChoices(p, "0)nessun profilo  1)mensola", "2)curva da file  INVIO = annulla");
    const std::string key = AskKey(p, "012");
    if (key.empty()) return std::nullopt;
    room.curve.clear();
    room.curveName.clear();
    if (key == "0") {
        room.profile = RoomProfileKind::None;
        room.shelf = {};
        return room;
    }
    if (key == "2") return AskRoomCurve(p, room);
    const auto shelf = AskLinkwitzPair(p);
    if (!shelf) return std::nullopt;
    room.profile = RoomProfileKind::Shelf;
    room.shelf = *shelf;
    return room;
}

// The change asked for by `key` made on a copy of the chain (a block to add has a free place,
// one to change or remove is there); nothing when it was left.
std::optional<SignalChain> AskChange(Program& p, const std::string& key) {
    SignalChain c = p.box.Chain;
    if (key == "A") {
        const auto block = AskBlock(p);
        if (!block) return std::nullopt;
        c.blocks[c.count++] = *block;
    } else if (key == "M" || key == "R") {
        const int n = AskBlockNumber(p);
        if (n == 0) return std::nullopt;
        if (key == "R") {
            std::copy(c.blocks.begin() + n, c.blocks.begin() + c.count, c.blocks.begin() + n - 1);
            c.blocks[--c.count] = {};
        } else {
            const auto block = AskBlock(p);
            if (!block) return std::nullopt;
            c.blocks[n - 1] = *block;
        }
    } else if (key == "S") {
        const auto space = AskSpace(p);
        if (!space) return std::nullopt;
        c.room.space = *space;
    } else {
        const auto room = AskRoom(p);
        if (!room) return std::nullopt;
        c.room = *room;
    }
    return c;
}

}  // namespace

void SignalChainPanel(Program& p) {
    p.con.speaker.cue(cue::DialogOpens);
    for (;;) {
        DrawChainPanel(p);
        const std::string key = AskKey(p, "AMRST");
        if (key.empty()) return;
        // A fifth block, or a block to change or remove in an empty chain, is refused.
        const bool impossible = (key == "A" && p.box.Chain.count == MaxChainBlocks) ||
                                ((key == "M" || key == "R") && p.box.Chain.count == 0);
        if (impossible) {
            p.con.speaker.cue(cue::Refused);
            continue;
        }
        const std::optional<SignalChain> changed = AskChange(p, key);
        if (!changed || *changed == p.box.Chain) continue;
        p.box.Chain = *changed;
        p.state.boxFileName.clear();  // the design no longer matches a stored box
        EvaluateDesign(p);
    }
}

}  // namespace tvx
