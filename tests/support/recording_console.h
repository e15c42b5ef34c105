// A scripted console that keeps a film of what the user saw: the page and the text cursor at every
// wait, with the virtual time. A test marks points of its script with Settle() and looks afterwards
// at the screen as it stood there, follows a held button frame by frame, or searches the screens a
// whole program run went through for a text.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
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

    // Who the console is handed to: a widget gets it as the program hands it over (display start-up
    // run, mouse cursor shown); the program itself starts the display on its own.
    enum class HandedTo { kWidget, kProgram };

    explicit RecordingConsole(bool mouse = true, HandedTo handed_to = HandedTo::kWidget)
        : ui::ScriptedConsole(true, mouse) {
        if (handed_to == HandedTo::kProgram) return;
        const ui::DisplaySetup setup = ui::StartDisplay(*this);
        int m1 = 1, m2 = 0, m3 = 0, m4 = 0;
        ui::MouseCall(*this, m1, m2, m3, m4, setup.mouse_present);
    }

    // --- the script ---
    // Gives the widget time to handle what has been queued so far; returns the moment, for Seen().
    double Settle(double seconds = 0.5) {
        Pause(seconds);
        return script_time();
    }
    // Every key of `keys`, one after the other.
    void Keys(const std::vector<std::string>& keys) {
        for (const std::string& k : keys) Key(k);
    }
    void Enter() { Key("\r"); }
    void Esc() { Key("\x1b"); }
    void Down(int times = 1) {
        for (int i = 0; i < times; ++i) Extended(ui::key::kDown);
    }
    void Up(int times = 1) {
        for (int i = 0; i < times; ++i) Extended(ui::key::kUp);
    }
    // Acknowledges an OK box: it throws away keys typed before it opened.
    void AcknowledgeBox() {
        Pause(0.5);
        Enter();
    }
    // Replaces the text of an edit field (the cursor starts after the initial text) and ends it.
    // The short pause lets the field be seen waiting (a frame is kept) before the keys come.
    void Field(const std::string& text, int erase = 0) {
        Pause(0.1);
        for (int i = 0; i < erase; ++i) Key("\b");
        Type(text);
        Enter();
    }

    void Wait() override {
        frames_.push_back({Timer(), page(), cursor_visible(), cursor_row(), cursor_col(), cursor_start()});
        ui::ScriptedConsole::Wait();
    }

    // --- what was seen ---
    const std::vector<Frame>& frames() const { return frames_; }
    // The last frame shown before `time`.
    const Frame& Seen(double time) const {
        const Frame* seen = nullptr;
        for (const Frame& frame : frames_) {
            if (frame.at < time - 1e-9) seen = &frame;
        }
        if (seen == nullptr) throw std::logic_error("nothing was shown before that moment");
        return *seen;
    }
    // The page at the latest wait: what the user had in front of them while a modal widget waited
    // for input, to be compared after the widget returns.
    const ui::TextPage& seen() const {
        if (frames_.empty()) throw std::logic_error("nothing was shown");
        return frames_.back().page;
    }

    // The text of every screen shown, a line of 80 characters and a newline per row; a run of
    // waits on an unchanged page counts as one screen.
    std::vector<std::string> screens() const {
        std::vector<std::string> screens;
        std::uint64_t last_version = ~0ULL;
        for (const Frame& frame : frames_) {
            if (frame.page.version() == last_version) continue;
            last_version = frame.page.version();
            std::string screen;
            for (int row = 1; row <= ui::kRows; ++row) screen += frame.page.Text(row, 1, ui::kCols) + "\n";
            screens.push_back(std::move(screen));
        }
        return screens;
    }
    // Number of screens shown with `text` on them.
    int ScreensShowing(const std::string& text) const {
        int count = 0;
        for (const std::string& s : screens()) count += s.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    // The last screen showing `text`, empty when none did.
    std::string LastScreenShowing(const std::string& text) const {
        const std::vector<std::string> all = screens();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->find(text) != std::string::npos) return *it;
        return {};
    }

  private:
    std::vector<Frame> frames_;
};

}  // namespace orb::testing
