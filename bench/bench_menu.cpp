// A five-item pop-up menu over a filled background on the terminal console, waiting for a choice;
// the program that terminal_bench watches.
#include <string>
#include <vector>

#include "ui/popup_menu.h"
#include "ui/terminal_console.h"

int main() {
    using namespace orb::ui;
    TerminalConsole console;
    const DisplaySetup setup = StartDisplay(console);
    console.Color(7, 1);
    console.Cls();
    for (int row = 1; row <= kRows; ++row) PrintAt(console.page(), std::string(kCols, '\xB0'), row, 1, 0x17);
    int m1 = 1, m2 = 0, m3 = 0, m4 = 0;
    MouseCall(console, m1, m2, m3, m4, setup.mouse_present);
    std::string title = "Main Menu";
    const std::vector<std::string> items = {" Settings     ", " Target files ", " Holidays     ",
                                            " Holiday list ", " Exit         "};
    PopUpMenu(console, title, 5, 20, items, 10, 1, 14, 5, 14, 1, setup.mouse_present, 1, 1);
    return 0;
}
