// A console for tests: keys and pointer events come from a script, each at a time on a virtual
// clock; the page, the cursors and the tones can be inspected afterwards.
//
// Events queued one after the other arrive together, as type-ahead does; Pause() puts the events
// queued after it later on the clock. A widget that discards type-ahead on opening (the OK box) thus
// needs a Pause before the keys meant for it. Wait() moves the clock on to the next timer tick or
// the next event, whichever comes first. When the script has run out and the program under test is
// still waiting two virtual minutes later, Wait() throws ScriptExhausted, so that a test fails
// instead of hanging; a loop that polls a million times without ever waiting throws BusyLoop.
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ui/console.h"

namespace orb::ui {

class ScriptExhausted : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BusyLoop : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ScriptedConsole : public Console {
public:
    struct Sound {
        int hz;        // 0 for the bell
        double ticks;  // 0 for the bell
        double at;     // virtual time
        bool operator==(const Sound&) const = default;
    };

    // A colour display with a two-button mouse unless told otherwise; the clock starts at noon
    // (time 0 would read as "never" in the widgets that remember when a button went down).
    explicit ScriptedConsole(bool colour = true, bool mouse = true, double start_time = 12 * 3600.0);

    // --- the script ---
    // One key as the keyboard read gives it: a character, or "\0" + scan code (see key::Extended).
    void Key(std::string_view key);
    void Extended(int scan) { Key(key::Extended(scan)); }
    // Every character of `text` as one key.
    void Type(std::string_view text);
    // Pointer events: moves to a cell (rows and columns from 1); presses and releases a button
    // (0 left, 1 right) where the pointer is.
    void MoveTo(int row, int col);
    void Press(int button = 0);
    void Release(int button = 0);
    // Move, press, hold for two timer ticks (so the program sees the button held), release.
    void Click(int row, int col, int button = 0);
    // Events queued from now on come `seconds` later.
    void Pause(double seconds);
    void PauseTicks(double ticks) { Pause(ticks / kTicksPerSecond); }
    // When the events queued from now on happen: the start time plus every pause so far.
    double script_time() const { return script_time_; }

    // --- what happened ---
    const std::vector<Sound>& sounds() const { return sounds_; }
    // Number of error chirps (700 Hz then 880 Hz) and of bells among the sounds.
    int chirps() const;
    int bells() const;
    void ClearSounds() { sounds_.clear(); }
    // Events not yet delivered.
    std::size_t pending() const { return events_.size(); }
    // Keys delivered but not read.
    std::size_t unread_keys() const { return keys_.size(); }
    int waits() const { return waits_; }
    int presents() const { return presents_; }
    using Console::cursor_col;
    using Console::cursor_row;

    // --- Console ---
    void Poll() override;
    std::string ReadKey() override;
    void Wait() override;
    void Present() override { ++presents_; }
    double Timer() override { return now_; }
    void Tone(int hz, double ticks) override { sounds_.push_back({hz, ticks, now_}); }
    void Bell() override { sounds_.push_back({0, 0, now_}); }
    bool ColourDisplay() const override { return colour_; }

private:
    enum class Kind { kKey, kMove, kPress, kRelease };
    struct Event {
        double at;
        Kind kind;
        std::string key;
        int a = 0, b = 0;
    };
    void Queue(Event event);
    void CountPoll();

    bool colour_;
    double now_;
    double script_time_;  // when the next queued event happens
    std::deque<Event> events_;
    std::deque<std::string> keys_;
    std::vector<Sound> sounds_;
    int waits_ = 0;
    int presents_ = 0;
    long polls_since_wait_ = 0;
};

}  // namespace orb::ui
