// The resets of the reinitialisation point and the intro screen.
#include <string>

#include "core/frame.h"
#include "platform/numbers/checked_math.h"
#include "platform/screen/colours.h"
#include "platform/screen/text.h"
#include "platform/sound/cues.h"
#include "shell/intro.h"

namespace tvx {

void Reinitialise(Program& p) {
    // Channels an abandoned procedure left open.
    p.con.printer.closeRaw();

    ProgramState& s = p.state;
    s.boxTypeText.clear();
    s.pushPullLabel.clear();
    s.boxFileName.clear();
    s.archiveAborted = 0;
    s.keepBox = DesignAnew;

    p.woofer.Maker.clear();
    p.woofer.Name.clear();
    p.woofer.Ragg = 0;

    BoxDesign& b = p.box;
    b.BoxKind = NoBox;
    b.Faux = 0;
    b.B6On = 0;
    b.VentArea = b.VentLength = 0;
    b.VentDucts = 1;
    b.Vb = b.Fb = b.Qtc = b.Vb1 = b.Vab2 = b.q = b.AlfaT = b.Fc = 0;
    b.Radiator = {};
    b.RadiatorAddedMass = b.RadiatorFn = 0;
    // The snapshot of the last evaluation, except its B6 flag and push-pull label.
    b.LastVb1 = b.LastVb = b.LastFc = b.LastFb = b.LastQt = b.LastQb = 0;
    b.LastName.clear();
    b.LastBoxTypeText.clear();
    // The chain and the room go with the box.
    b.Chain = {};
    b.LastChain = {};
    b.LastRadiator = {};
}

int ShowIntroMenu(Program& p) {
    Console& c = p.con;
    DrawTitlePage(p);
    c.setColour(colour::Cyan);
    c.printAt(8, 42, "T O R V A L E X   vers. " + p.state.version);
    c.box(320, 108, 550, 128);
    c.setColour(colour::White);
    c.printAt(11, 32, "Programma grafico per il  corretto allineamento");
    c.printAt(13, 32, "dei trasduttori acustici di bassa  frequenza,in");
    c.printAt(15, 32, "box  chiuso , reflex  o in  carico simmetrico .");
    c.printAt(17, 32, "Dotato di data base dedicato .                 ");
    c.setColour(colour::Cyan);
    c.box(28, 380, 202, 400);
    c.box(235, 380, 410, 400);
    c.box(436, 380, 611, 400);
    c.printAt(25, 5, "1)....DATA BASE INPUT");
    c.printAt(25, 31, "2)....MANUAL    INPUT");
    c.printAt(25, 56, "3)....AR. STORICO BOX");
    c.setColour(colour::White);

    const int choice = CInt(Val(c.waitKey()));
    if (choice < 1 || choice > 3) c.speaker.cue(cue::IntroKeyRefused);
    return choice;
}

}  // namespace tvx
