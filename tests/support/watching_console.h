// A scripted console set up as the program hands it to a widget (display start-up run, mouse cursor
// shown) that remembers the page as it stood at the latest wait: what the user had in front of them
// while a modal widget waited for input, to be compared after the widget returns.
#pragma once

#include "ui/scripted_console.h"

namespace orb::testing {

class WatchingConsole : public ui::ScriptedConsole {
public:
    explicit WatchingConsole(bool colour = true, bool mouse = true) : ui::ScriptedConsole(colour, mouse) {
        const ui::DisplaySetup setup = ui::StartDisplay(*this);
        int m1 = 1, m2 = 0, m3 = 0, m4 = 0;
        ui::MouseCall(*this, m1, m2, m3, m4, setup.mouse_present);
    }

    void Wait() override {
        seen_ = page();
        ui::ScriptedConsole::Wait();
    }
    const ui::TextPage& seen() const { return seen_; }

private:
    ui::TextPage seen_;
};

}  // namespace orb::testing
