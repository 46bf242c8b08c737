#pragma once
// Where the control loop of StartProgram goes on after a screen, a command or an error.
namespace tvx {

enum class Resume {
    MainMenu,  // the main-menu point: redraw the main menu
    Reinitialisation,  // the reinitialisation point: reset and show the intro menu
    Quit,  // the quit path has run: the program ends
};

}  // namespace tvx
