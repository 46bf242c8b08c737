// The page frame, the title page, the right-hand panel, the busy box and the small dialog
// conventions shared by every screen.
#include "core/frame.h"

#include <chrono>
#include <string>

#include "platform/screen/colours.h"
#include "platform/screen/text.h"
#include "platform/sound/cues.h"

namespace tvx {

namespace {

// The panel's own colour: its palette entry is redefined for the panel and used for nothing else.
constexpr int PanelColour = colour::Brown;
constexpr std::chrono::milliseconds LoadedBoxReadingTime{1500};

// Tile patterns of the logo, as byte strings (one byte per colour plane, four per row).
const std::string HatchPattern = "\xAA";
const std::string CrownPattern{"\x00\x00\x8A\x2A\xEA\x00\x00\x8A\x2A\xEA", 10};

}  // namespace

// ---- page frame and title page ----

void DrawPageFrame(Program& p) {
    Console& c = p.con;
    c.selectPage();  // also clears the page and resets the world window
    c.box(165, 4, 475, 37, colour::Red);  // title box
    c.box(94, 475, 545, 438, colour::Red);  // bottom box
    c.box(0, 0, 639, 479, colour::Red);
    c.box(4, 4, 635, 475, colour::Red);
    c.box(2, 2, 637, 477, colour::Red);
    c.setColour(colour::Cyan);
    c.printAt(2, 22, "TORVALEX  -  allineamento woofer e box");
    c.printAt(29, 13, "Progetto di box chiusi, reflex e a carico simmetrico");
    c.setColour(colour::White);
    c.speaker.tone(1000, 2);
}

void DrawTitlePage(Program& p) {
    Console& c = p.con;
    DrawPageFrame(p);
    // Base of the crown.
    c.box(105, 260, 195, 275);
    c.paintTiles(116, 265, HatchPattern);
    // Crown.
    c.moveTo(105, 260);
    c.lineTo(56, 130);
    c.lineTo(125, 195);
    c.lineTo(150, 110);
    c.lineTo(175, 195);
    c.lineTo(244, 130);
    c.lineTo(195, 260);
    c.paintTiles(150, 200, CrownPattern);
    // Balls on the points.
    c.circle(46, 108, 14);
    c.circle(259, 108, 14);
    c.circle(150, 85, 16);
    c.paintTiles(46, 108, HatchPattern);
    c.paintTiles(259, 108, HatchPattern);
    c.paintTiles(150, 85, HatchPattern);
    // Flag: each third bounded by its own colour.
    c.box(137, 306, 145, 316, colour::Green);
    c.box(146, 306, 154, 316, colour::White);
    c.box(155, 306, 163, 316, colour::Red);
    c.paint(141, 310, colour::Green, colour::Green);
    c.paint(150, 310, colour::White, colour::White);
    c.paint(160, 310, colour::Red, colour::Red);
    c.setColour(colour::Cyan);
    c.printAt(19, 17, "VinRox");
    c.setColour(colour::White);
}

// ---- right-hand panel and busy box ----

void DrawPanel(Program& p) {
    Console& c = p.con;
    const int col = p.state.panelColumn;
    c.setPalette(PanelColour, 63, 5, 42);
    c.setColour(PanelColour);
    const std::string edge = Repeat("░", PanelWidth);
    const std::string side = "░" + Spaces(PanelWidth - 2) + "░";
    c.printAt(6, col, edge);
    for (int row = 7; row <= 21; ++row) c.printAt(row, col, side);
    c.printAt(22, col, edge);
    c.setColour(colour::Cyan);
    c.printAt(22, col + 5, "Vinrox TORVALEX  vers. " + p.state.version);
    c.setColour(colour::White);
}

int PanelLastInnerColumn(const Program& p) {
    return p.state.panelColumn + PanelWidth - 2;
}

void ShowBusyBox(Program& p) {
    Console& c = p.con;
    const int col = p.state.panelColumn;
    DrawTitlePage(p);
    DrawPanel(p);
    c.printAt(8, col + 6, "************************");
    c.printAt(9, col + 6, "*  FUNZIONI RICHIESTE  *");
    c.printAt(10, col + 6, "*                      *");
    c.printAt(11, col + 6, "*  IN FASE DI CALCOLO  *");
    c.printAt(12, col + 6, "************************");
    const std::string& maker = p.woofer.Maker;
    c.printAt(15, CentredColumn(col, PanelWidth, static_cast<int>(TextLength(maker))), maker);
    const std::string design = p.woofer.Name + " in : " + p.state.boxTypeText;
    c.printAt(17, CentredColumn(col, PanelWidth, static_cast<int>(TextLength(design))), design);
    if (p.state.keepBox == KeepBox) c.printAt(19, col + 6, "Caricato da archivio BOX");
    // The box is computed without a key being awaited, so the page is shown now; a box loaded
    // from its file stays on view long enough to read that it was.
    c.show(p.state.keepBox == KeepBox ? LoadedBoxReadingTime : std::chrono::milliseconds{0});
}

int CentredColumn(int base, int width, int length) {
    return Console::ColumnOf(static_cast<float>(base) + static_cast<float>(width - length) / 2.0f);
}

// ---- dialog conventions ----

void WaitAnyKey(Program& p) {
    p.con.waitKey();
}

bool AskYesNo(Program& p) {
    for (;;) {
        const std::string key = UpperCase(p.con.waitKey());
        if (key == "S") return true;
        if (key == "N") return false;
        p.con.speaker.cue(cue::Refused);
    }
}

void PrintPanelLines(Program& p, std::initializer_list<PanelLine> lines) {
    for (const PanelLine& line : lines)
        p.con.printAt(line.row, p.state.panelColumn + line.columnOffset, line.text);
}

void RefusalBox(Program& p, std::initializer_list<PanelLine> lines) {
    Console& c = p.con;
    c.speaker.cue(cue::Refused);
    DrawPanel(p);
    c.setColour(colour::LightRed);
    PrintPanelLines(p, lines);
    c.setColour(colour::White);
    WaitAnyKey(p);
}

}  // namespace tvx
