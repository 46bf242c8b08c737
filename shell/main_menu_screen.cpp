// The screens of the main menu: the menu itself, the refusals, the graphs and prints panels,
// the quit question and the quit path.
#include <string>

#include "core/frame.h"
#include "platform/numbers/checked_math.h"
#include "platform/screen/text.h"
#include "shell/main_menu.h"

namespace tvx {

namespace {

constexpr int Cyan = 3, Red = 4, White = 7, LightRed = 12;

struct MenuItem {
    int row, column;
    const char* text;
};

constexpr MenuItem MenuItems[] = {
    {10, 7, " 1) VARIAZIONE PARAMETRI BOX"},
    {12, 7, " 2) DEF.NE / VAR.NE TIPO BOX"},
    {14, 7, " 3) SOSTITUZIONE TRASDUTTORE"},
    {16, 7, " 4) MODIFICA RES. AGGIUNTIVA"},
    {18, 7, " 5) ARCHIVIAZ. BOX PROGETTATO"},
    {20, 7, " 6) REINIZIALIZZAZIONE"},
    {22, 7, " 7) GESTIONE GRAFICI"},
    {24, 7, " 8) RITORNO QUADRO DATI"},
    {10, 50, " 9) GESTIONE STAMPE"},
    {12, 50, " B) BLOCK NOTES"},
    {14, 50, " I) PROGRAM INFO"},
    {16, 50, " P) CONFIG. PUSH-PULL"},
    {18, 50, " S) DOS O.S. SHELL"},
    {20, 50, " T) CALCOLO TUBO (i)"},
    {22, 50, " F) FILTRI E AMBIENTE"},
};

int Length(const std::string& s) {
    return static_cast<int>(TextLength(s));
}

// "name in box type" centred over the panel, in cyan (title of the graphs and prints panels).
void PrintDesignTitle(Program& p, int row) {
    const std::string& name = p.woofer.Name;
    const std::string& type = p.state.boxTypeText;
    const int col = p.state.panelColumn;
    p.con.setColour(Cyan);
    if (type.empty()) {
        p.con.printAt(row, CentredColumn(col, PanelWidth, Length(name)), name);
    } else {
        p.con.printAt(row, CentredColumn(col, PanelWidth, Length(name) + Length(type) + 4),
                      name + " in " + type);
    }
    p.con.setColour(White);
}

}  // namespace

// ---- the menu ----

void DrawMemoryLine(Program& p) {
    Console& c = p.con;
    const TransducerParams& w = p.woofer;
    const ProgramState& s = p.state;
    if (w.Name.empty()) {
        c.setColour(LightRed);
        c.printAt(6, 6, "A T T E N Z I O N E : Nessun woofer e nessun box presenti in memoria !");
        c.setColour(White);
        return;
    }
    c.printAt(6, 2, Spaces(76));
    std::string line = "Woofer : " + w.Maker + " " + w.Name + s.pushPullLabel;
    int lengths = Length(w.Maker) + Length(w.Name) + Length(s.pushPullLabel);
    int framing = 8;
    if (!s.boxTypeText.empty()) {
        line += " in " + s.boxTypeText;
        lengths += Length(s.boxTypeText);
        framing = 12;
    }
    int start = static_cast<int>(RoundEven(static_cast<float>(80 - lengths - framing) / 2.0f));
    // A long maker, name, push-pull label and box type do not fit centred: the line then starts
    // at the frame's left edge and is cut at its right edge.
    if (start < FirstInnerColumn || start + Length(line) - 1 > LastInnerColumn) {
        start = FirstInnerColumn;
        line = Left(line, LastInnerColumn - FirstInnerColumn + 1);
    }
    c.printAt(6, start, line);
}

void DrawMainMenu(Program& p) {
    Console& c = p.con;
    DrawPageFrame(p);
    c.printAt(4, 26, "TORVALEX vers. " + p.state.version + "   MAIN MENU ");
    c.line(5, 72, 635, 72, Red);
    c.line(5, 103, 635, 103, Red);
    c.setColour(White);
    DrawMemoryLine(p);
    for (const MenuItem& item : MenuItems) c.printAt(item.row, item.column, item.text);
    c.setColour(LightRed);
    c.printAt(24, 50, " Q)");
    c.setColour(White);
    c.print(" ABBANDONO  TORVALEX");
}

// ---- refusals ----

void RefuseMissingBoxType(Program& p) {
    RefusalBox(p, {{4, 8, "OPERAZIONE  NON ESEGUIBILE :"},
                   {6, 10, "MANCANZA,INCOMPLETEZZA O"},
                   {3, 12, "INCOERENZA DEI DATI FORNITI !!"},
                   {5, 15, "(non definito tipo box  ?)"},
                   {5, 17, "(incompatibile ,,   ,,  ?)"},
                   {3, 19, "premi un tasto  per proseguire"}});
}

void RefuseMissingWoofer(Program& p) {
    RefusalBox(p, {{4, 8, "OPERAZIONE  NON ESEGUIBILE :"},
                   {6, 10, "MANCANZA O INCOMPLETEZZA"},
                   {9, 12, "DEI DATI FORNITI !"},
                   {5, 17, "( non scelto trasduttore )"},
                   {3, 19, "premi un tasto  per proseguire"}});
}

void RefuseReportWithoutBox(Program& p) {
    RefusalBox(p, {{4, 8, "OPERAZIONE  NON ESEGUIBILE :"},
                   {6, 10, "MANCANZA O INCOMPLETEZZA"},
                   {9, 12, "DEI DATI FORNITI !"},
                   {2, 15, "( non hai definito il tipo box )"},
                   {3, 17, "la sola scelta possibile è : 1"},
                   {3, 19, "premi un tasto  per proseguire"}});
}

// ---- sub-menus ----

void DrawGraphsMenu(Program& p) {
    DrawPanel(p);
    p.con.speaker.tone(800, 4);
    PrintDesignTitle(p, 8);
    PrintPanelLines(p, {{4, 10, " ** Gestione grafici (f) **"},
                        {3, 13, "1)....Funz. risposta  acustica"},
                        {3, 15, "2)....Funz. Imp. & Fase elett."},
                        {3, 17, "3)....Funz. Pot. & Press.  max"},
                        {3, 19, "4)....1 , 2 , 3 in successione"},
                        {3, 21, "5)....Escurs. cono & vel. aria"}});
}

void DrawPrintsMenu(Program& p) {
    DrawPanel(p);
    p.con.speaker.tone(800, 4);
    PrintDesignTitle(p, 7);
    PrintPanelLines(p, {{7, 9, "** Gestione  stampe **"},
                        {3, 12, "1)....Dati del trasd. corrente"},
                        {3, 14, "2)....Dati del box    corrente"},
                        {3, 16, "3)....Parametri di sistema (f)"},
                        {3, 18, "4)....1 , 2 , 3 in successione"},
                        {3, 20, "5)....Form Feed               "}});
}

// ---- leaving the program ----

bool ConfirmQuit(Program& p) {
    DrawTitlePage(p);
    DrawPanel(p);
    p.con.setColour(LightRed);
    PrintPanelLines(p, {{6, 9, "************************"},
                        {6, 10, "* ABBANDONI TORVALEX ? *"},
                        {6, 11, "*                      *"},
                        {6, 12, "*         (S/N)        *"},
                        {6, 13, "************************"}});
    p.con.setColour(White);
    return AskYesNo(p);
}

void QuitProgram(Program& p) {
    p.con.clearPage();
    // The archive procedures leave the current directory in their own folders.
    p.con.files.changeDir("\\");
}

}  // namespace tvx
