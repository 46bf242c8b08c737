// The program's control loop with its two resume points: the outer intro loop (the
// reinitialisation point) and the inner main-menu loop (the main-menu point). A numbered error
// abandons whatever was running; the handler says at which point the program goes on.
#include "shell/shell.h"

#include "archive/archive.h"
#include "platform/errors/numbered_error.h"
#include "shell/error_handler.h"
#include "shell/intro.h"
#include "shell/main_menu.h"

namespace tvx {

namespace {

// One pass of the intro loop: the resets, the intro screen and the chosen way in.
Resume IntroPass(Program& p) {
    Reinitialise(p);
    const Resume next = CarryOutIntroChoice(p, ShowIntroMenu(p));
    p.con.printer.endJob();  // the archive catalogue printed from the intro is one document
    return next;
}

}  // namespace

void StartProgram(Program& p) {
    Resume next = Resume::Reinitialisation;
    try {
        SeedExampleArchive(p);
    } catch (const NumberedError& e) {
        next = HandleError(p, e.number);
    }
    for (;;) {
        if (next == Resume::Reinitialisation) {
            try {
                next = IntroPass(p);
            } catch (const NumberedError& e) {
                next = HandleError(p, e.number);
            }
        }
        while (next == Resume::MainMenu) {
            try {
                next = MainMenu(p);
            } catch (const NumberedError& e) {
                next = HandleError(p, e.number);
            }
        }
        if (next == Resume::Quit) return;
    }
}

}  // namespace tvx
