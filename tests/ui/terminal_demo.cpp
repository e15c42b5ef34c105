// A pop-up menu and then an OK box on the real terminal, for the tmux test of the terminal
// console. Writes the chosen item (0 when cancelled) to the file named by its argument once the
// terminal has been given back.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ui/ok_box.h"
#include "ui/popup_menu.h"
#include "ui/terminal_console.h"

int main(int argc, char** argv) {
    using namespace orb::ui;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CHOICE-FILE\n", argv[0]);
        return 2;
    }
    int choice = 0;
    {
        TerminalConsole console;
        const DisplaySetup setup = StartDisplay(console);
        console.Color(7, 1);
        console.Cls();
        for (int row = 2; row <= 24; ++row) PrintAt(console.page(), std::string(80, '\xB0'), row, 1, 0x17);
        PrintAt(console.page(), " Terminal console test ", 1, 29, 0x1E);

        int m1 = 1, m2 = 0, m3 = 0, m4 = 0;  // show the pointer before handing over to the widget
        MouseCall(console, m1, m2, m3, m4, setup.mouse_present);

        std::string title = "Main Menu";
        const std::vector<std::string> items = {" Settings     ", " Target files ", " Holidays     ",
                                                " Holiday list ", " Exit         "};
        choice = PopUpMenu(console, title, 5, 20, items, 10, 1, 14, 5, 14, 1, setup.mouse_present, 1, 1);

        int shadow = 0;
        const std::string line = " You chose item " + std::to_string(choice) + ".";
        OkBox(console, 8, 20, 12, 1, 15, line, " Press Enter or click OK.", shadow, setup.mouse_present, 1);
    }
    std::ofstream out(argv[1]);
    out << choice << '\n';
    return out ? 0 : 1;
}
