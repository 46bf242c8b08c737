// Main-menu key 5 stores the designed box in a file of its own; intro way 3 reads one back.
// The file text itself is made and read by box_file_format.cpp.
#include <string>

#include "core/frame.h"
#include "enclosure/box_file_format.h"
#include "enclosure/box_file_list.h"
#include "enclosure/box_file_name.h"
#include "enclosure/enclosure.h"
#include "platform/errors/numbered_error.h"
#include "platform/screen/colours.h"
#include "platform/screen/text.h"
#include "platform/sound/cues.h"

namespace tvx {

namespace {

BoxFileContents ContentsOfCurrentBox(const Program& p) {
    // The B6 marker goes into the file only: the push-pull label in memory stays what the
    // push-pull dialog made it.
    std::string tag = p.state.pushPullLabel;
    if (p.box.B6On == 1) tag += B6Tag;
    BoxFileContents c;
    c.boxKind = p.box.BoxKind;
    c.header = BoxFileHeader(p.woofer.Name, tag);
    c.Fb = p.box.Fb;
    c.Qb = p.box.Qb;
    c.Vb = p.box.Vb;
    c.Vab2 = p.box.Vab2;
    c.Vb1 = p.box.Vb1;
    c.VentLength = p.box.VentLength;
    c.VentArea = p.box.VentArea;
    c.Ragg = p.woofer.Ragg;
    c.date = p.con.date();
    c.ducts = p.box.VentDucts;
    c.maker = p.woofer.Maker;
    c.radiator = p.box.Radiator;
    c.chain = p.box.Chain;
    return c;
}

void TakeLoadedBox(Program& p, const BoxFileContents& c, const std::string& fileName) {
    const BoxFileHeaderParts header = SplitBoxFileHeader(c.header);
    p.woofer.Name = header.name;
    p.woofer.Maker = c.maker;  // empty: any maker's woofer of that name
    if (header.hasLabel) {
        p.state.pushPullLabel = header.label;
        if (header.b6) p.box.B6On = 1;
    }
    p.box.BoxKind = static_cast<BoxKindCode>(c.boxKind);  // the reader takes kinds 1 to 4 only
    switch (c.boxKind) {
    case BassReflex:
        p.box.Fb = c.Fb;
        p.box.Qb = c.Qb;
        p.box.Vb = c.Vb;
        p.box.VentLength = c.VentLength;
        p.box.VentArea = c.VentArea;
        p.box.VentDucts = c.ducts;
        break;
    case ClosedBox: p.box.Vb = c.Vb; break;
    case SymmetricLoad:
        p.box.Vab2 = c.Vab2;
        p.box.Vb1 = c.Vb1;
        p.box.VentLength = c.VentLength;
        p.box.VentArea = c.VentArea;
        p.box.VentDucts = c.ducts;
        break;
    case PassiveRadiator:
        p.box.Fb = c.Fb;
        p.box.Qb = c.Qb;
        p.box.Vb = c.Vb;
        p.box.VentLength = p.box.VentArea = 0;
        p.box.VentDucts = 1;
        p.box.Radiator = c.radiator;
        break;
    }
    p.woofer.Ragg = c.Ragg;
    p.box.Chain = c.chain;
    p.state.boxFileName = fileName;
    p.state.boxFileDate = c.date;
}

}  // namespace

void StoreBox(Program& p) {
    Console& con = p.con;
    const int c = p.state.panelColumn;
    DrawTitlePage(p);
    DrawPanel(p);
    auto drawPrompt = [&] {
        PrintPanelLines(p, {
                               {4, 8, "INSERISCI NOME  ED ESTENSIONE"},
                               {6, 10, "DEL BOX DA  MEMORIZZARE :"},
                               {6, 19, ".... INVIO per annullare"},
                           });
    };
    for (;;) {
        drawPrompt();
        con.locate(15, c + 12);
        std::string name = con.lineInput("", PanelLastInnerColumn(p), BoxListKey);
        if (name == BoxListKey) {  // the stored boxes, to store over one of them
            name = ChooseStoredBox(p);
            DrawTitlePage(p);
            DrawPanel(p);
            if (name.empty()) continue;
            drawPrompt();
            con.printAt(15, c + 12, name);
        }
        if (name.empty()) {
            con.speaker.cue(cue::Refused);
            return;
        }
        con.speaker.cue(cue::DialogOpens);
        con.printAt(19, c + 1, Spaces(34));
        PrintPanelLines(p, {{9, 19, "SEI SICURO ? (S/N)"}});
        const std::string key = UpperCase(con.waitKey());
        if (key != "S" && key != "N") return;
        const std::string refusal = StoreNameRefusal(name);
        if (key == "S" && refusal.empty()) {
            con.files.changeDir(BoxFileDirectory);
            WriteTextFile(con.files, name, ComposeBoxFile(ContentsOfCurrentBox(p)));
            return;
        }
        con.speaker.cue(cue::Refused);
        con.printAt(15, c + 1, Spaces(34));
        // The name comes back with the reason it was refused, until the next one is confirmed.
        con.printAt(17, c + 1, Spaces(34));
        if (key == "S") {
            const int colour = con.colour();
            con.setColour(colour::LightRed);
            PrintPanelLines(p, {{(PanelWidth - static_cast<int>(TextLength(refusal))) / 2, 17, refusal}});
            con.setColour(colour);
        }
    }
}

void LoadBox(Program& p) {
    Console& con = p.con;
    const int c = p.state.panelColumn;
    std::string typed, name;  // name: upper case, as the graph header shows it
    auto drawPrompt = [&] {
        DrawPanel(p);
        PrintPanelLines(p, {
                               {4, 8, "INSERISCI NOME ED ESTENSIONE"},
                               {7, 10, "DEL BOX DA ANALIZZARE :"},
                               {6, 19, "..... INVIO per annullare"},
                           });
    };
    for (;;) {
        drawPrompt();
        con.speaker.cue(cue::ChoiceDialogOpens);
        con.locate(14, c + 12);
        typed = con.lineInput("", PanelLastInnerColumn(p), BoxListKey);
        if (typed == BoxListKey) {  // the stored boxes, to pick the one to load
            typed = ChooseStoredBox(p);
            DrawTitlePage(p);
            if (typed.empty()) continue;
            drawPrompt();
            con.printAt(14, c + 12, typed);
        }
        name = UpperCase(typed);
        if (name.empty()) {
            p.state.keepBox = DesignAnew;
            return;
        }
        con.printAt(19, c + 2, Spaces(32));
        con.speaker.cue(cue::BoxDialogOpens);
        PrintPanelLines(p, {{8, 19, "SEI SICURO ?   (s/n)"}});
        con.zone();
        const std::string key = UpperCase(con.waitKey());
        if (key == "S") break;
        if (key != "N") con.speaker.cue(cue::Refused);
    }
    ReadBoxFile(p, typed);
}

void ReadBoxFile(Program& p, const std::string& typed) {
    p.state.loadSought = {UpperCase(typed), "", ""};
    if (LeavesBoxDirectory(typed)) RaiseError(err::BadFileName);
    p.con.files.changeDir(BoxFileDirectory);
    // The file is found from the name as typed, by the same rule the store uses (the exact
    // name first, then a case variant): the box stored as "mybox.bx" is the one loaded as
    // "mybox.bx", even beside a "MYBOX.BX". The graph header shows the name in upper case.
    // Nothing is taken into memory unless the whole file reads as a box.
    TakeLoadedBox(p, ParseBoxFile(ReadTextFile(p.con.files, typed)), UpperCase(typed));
    p.state.keepBox = KeepBox;
    p.state.loadSought = {"", p.woofer.Name, p.woofer.Maker};
}

}  // namespace tvx
