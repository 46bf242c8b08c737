// The main-menu loop: one table of commands, each with the data it needs and its routine.
#include <string>

#include "archive/archive.h"
#include "core/frame.h"
#include "enclosure/enclosure.h"
#include "platform/screen/text.h"
#include "platform/sound/cues.h"
#include "printing/printing.h"
#include "shell/main_menu.h"
#include "simulation/simulation.h"
#include "transducer/transducer.h"
#include "utilities/utilities.h"

namespace tvx {

namespace {

enum class Needs { Nothing, Woofer, BoxType, VentedBox, WooferAndBoxType };

struct Command {
    char key;
    Needs needs;
    bool forgetsBoxFile;  // the design or the woofer is about to change: no stored box matches
    Resume (*routine)(Program& p);  // MainMenu: the menu is drawn again
};

Resume RedesignBox(Program& p) {
    p.state.keepBox = DesignAnew;
    ChooseBoxType(p, DesignAnew, TypeDialog::Skip);
    return Resume::MainMenu;
}

Resume DefineBoxType(Program& p) {
    p.state.keepBox = DesignAnew;
    ChooseBoxType(p, DesignAnew, TypeDialog::Ask);
    return Resume::MainMenu;
}

Resume ReplaceWoofer(Program& p) {
    p.state.keepBox = KeepBox;
    ArchiveProcedure(p, "");
    if (p.state.archiveAborted == 1) return Resume::MainMenu;
    p.state.pushPullLabel.clear();
    TransducerSummary(p, SummaryMode::ComputeOnly, p.state.pushPullLabel);
    ChooseBoxType(p, KeepBox, TypeDialog::Skip);
    SizeMissingVents(p);
    return Resume::MainMenu;
}

Resume ChangeAddedResistance(Program& p) {
    p.state.keepBox = KeepBox;
    const float ragg = AskAddedResistance(p);
    if (ragg != p.woofer.Ragg) {
        p.woofer.Ragg = ragg;
        TransducerSummary(p, SummaryMode::ComputeOnly, p.state.pushPullLabel);
        if (p.box.BoxKind > 0) {
            ChooseBoxType(p, KeepBox, TypeDialog::Skip);
            SizeMissingVents(p);
        }
    }
    return Resume::MainMenu;
}

Resume StoreDesignedBox(Program& p) {
    StoreBox(p);
    return Resume::MainMenu;
}

Resume BackToIntro(Program&) {
    return Resume::Reinitialisation;
}

Resume GraphsMenu(Program& p) {
    DrawGraphsMenu(p);
    const std::string key = UpperCase(p.con.waitKey());
    if (key == "4") {
        for (const char* graph : {"1", "2", "3"}) ShowResponseGraph(p, graph);
    } else {
        ShowResponseGraph(p, key);
    }
    return Resume::MainMenu;
}

void FormFeed(Program& p) {
    p.con.printer.println("\f");
}

Resume PrintsMenu(Program& p) {
    DrawPrintsMenu(p);
    const std::string key = UpperCase(p.con.waitKey());
    const bool needsBox = key == "2" || key == "3" || key == "4";
    if (needsBox && p.state.boxTypeText.empty()) {
        RefuseReportWithoutBox(p);
    } else if (key == "1" || key == "2" || key == "3") {
        PrintReport(p, key);
    } else if (key == "4") {
        // Reports 1 and 2 share the first sheet.
        PrintReport(p, "1");
        PrintReport(p, "2");
        FormFeed(p);
        PrintReport(p, "3");
        FormFeed(p);
    } else if (key == "5") {
        FormFeed(p);
    }
    return Resume::MainMenu;
}

Resume ShowSummaryAgain(Program& p) {
    p.woofer.Qe = p.derived.Qe0;
    TransducerSummary(p, SummaryMode::Show, p.state.pushPullLabel);
    return Resume::MainMenu;
}

Resume OpenNotepad(Program& p) {
    DrawPanel(p);
    Notepad(p);
    return Resume::MainMenu;
}

Resume OpenProgramInfo(Program& p) {
    ShowProgramInfo(p);
    return Resume::MainMenu;
}

Resume ConfigurePushPull(Program& p) {
    if (PushPullDialog(p) && (p.box.BoxKind > 0 || !p.state.boxTypeText.empty())) {
        p.state.keepBox = KeepBox;  // a silent recomputation of the box in memory
        ChooseBoxType(p, KeepBox, TypeDialog::Skip);
        SizeMissingVents(p);
    }
    return Resume::MainMenu;
}

Resume CommandShell(Program& p) {
    p.con.speaker.cue(cue::ShellStarts);
    p.con.clearPage();
    p.con.runShell();
    return Resume::MainMenu;
}

Resume CalculateVent(Program& p) {
    VentCalc(p, p.box.Vb, p.box.Fb);
    return Resume::MainMenu;
}

Resume SetSignalChain(Program& p) {
    SignalChainPanel(p);
    return Resume::MainMenu;
}

Resume LeaveProgram(Program& p) {
    if (!ConfirmQuit(p)) return Resume::MainMenu;
    QuitProgram(p);
    return Resume::Quit;
}

constexpr Command Commands[] = {
    {'1', Needs::BoxType, true, RedesignBox},       {'2', Needs::Woofer, true, DefineBoxType},
    {'3', Needs::BoxType, true, ReplaceWoofer},     {'4', Needs::Woofer, true, ChangeAddedResistance},
    {'5', Needs::BoxType, false, StoreDesignedBox}, {'6', Needs::Nothing, false, BackToIntro},
    {'7', Needs::BoxType, false, GraphsMenu},       {'8', Needs::Woofer, false, ShowSummaryAgain},
    {'9', Needs::Woofer, false, PrintsMenu},        {'B', Needs::Nothing, false, OpenNotepad},
    {'I', Needs::Nothing, false, OpenProgramInfo},  {'P', Needs::Woofer, true, ConfigurePushPull},
    {'S', Needs::Nothing, false, CommandShell},     {'T', Needs::VentedBox, false, CalculateVent},
    {'F', Needs::WooferAndBoxType, false, SetSignalChain}, {'Q', Needs::Nothing, false, LeaveProgram},
};

const Command* FindCommand(const std::string& key) {
    if (key.size() != 1) return nullptr;
    for (const Command& command : Commands)
        if (command.key == key[0]) return &command;
    return nullptr;
}

// Refuses the command when its data are missing; true when it may run.
bool Permitted(Program& p, Needs needs) {
    const std::string& type = p.state.boxTypeText;
    switch (needs) {
    case Needs::Nothing: return true;
    case Needs::Woofer:
        if (!p.woofer.Name.empty()) return true;
        RefuseMissingWoofer(p);
        return false;
    case Needs::BoxType:
        if (!type.empty()) return true;
        RefuseMissingBoxType(p);
        return false;
    case Needs::WooferAndBoxType: return Permitted(p, Needs::Woofer) && Permitted(p, Needs::BoxType);
    case Needs::VentedBox:
        if (!type.empty() && type != box_type_text::Closed && type != box_type_text::Radiator) return true;
        RefuseMissingBoxType(p);
        return false;
    }
    return false;
}

// Reads keys until one is a command; keys that are not commands give a cue and keep the menu.
const Command& ReadCommand(Program& p) {
    for (;;) {
        const Command* command = FindCommand(UpperCase(p.con.waitKey()));
        if (command) return *command;
        p.con.speaker.cue(cue::NotACommand);
    }
}

}  // namespace

Resume MainMenu(Program& p) {
    for (;;) {
        DrawMainMenu(p);
        const Command& command = ReadCommand(p);
        if (command.forgetsBoxFile) p.state.boxFileName.clear();
        if (!Permitted(p, command.needs)) continue;
        const Resume next = command.routine(p);
        p.con.printer.endJob();  // each printing command gives one document
        if (next != Resume::MainMenu) return next;
    }
}

}  // namespace tvx
