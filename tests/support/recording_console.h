// A scripted console set up as the program hands it to a widget (display start-up run, mouse cursor
// shown) that keeps a film of what the user saw: the page and the text cursor at every wait, with
// the virtual time. A test marks points of its script with Settle() and looks afterwards at the
// screen as it stood there, or follows a held button frame by frame.
#pragma once

#include <stdexcept>
#include <vector>

#include "ui/scripted_console.h"

namespace orb::testing {

class RecordingConsole : public ui::ScriptedConsole {
  public:
    struct Frame {
        double at;
        ui::TextPage page;
        bool cursor_visible;
        int cursor_row, cursor_col, cursor_start;
    };

    explicit RecordingConsole(bool mouse = true) : ui::ScriptedConsole(true, mouse) {
        const ui::DisplaySetup setup = ui::StartDisplay(*this);
        int m1 = 1, m2 = 0, m3 = 0, m4 = 0;
        ui::MouseCall(*this, m1, m2, m3, m4, setup.mouse_present);
    }

    // Gives the widget time to handle what has been queued so far; returns the moment, for Seen().
    double Settle(double seconds = 0.5) {
        Pause(seconds);
        return script_time();
    }

    void Wait() override {
        frames_.push_back({Timer(), page(), cursor_visible(), cursor_row(), cursor_col(), cursor_start()});
        ui::ScriptedConsole::Wait();
    }

    const std::vector<Frame>& frames() const { return frames_; }
    // The page at the latest wait: what the user had in front of them while a modal widget waited
    // for input, to be compared after the widget returns.
    const ui::TextPage& seen() const {
        if (frames_.empty()) throw std::logic_error("nothing was shown");
        return frames_.back().page;
    }
    // The last frame shown before `time`.
    const Frame& Seen(double time) const {
        const Frame* seen = nullptr;
        for (const Frame& frame : frames_) {
            if (frame.at < time - 1e-9) seen = &frame;
        }
        if (seen == nullptr) throw std::logic_error("nothing was shown before that moment");
        return *seen;
    }

  private:
    std::vector<Frame> frames_;
};

}  // namespace orb::testing
