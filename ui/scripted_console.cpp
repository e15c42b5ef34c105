/*
 * Plays a queued script against a virtual clock that, once set, moves only in Wait. Queuing stamps
 * each event with the script time, Poll hands over those now due, keys to a queue and pointer
 * events to the mouse, and ReadKey polls before it takes a key. The script time never goes back,
 * so the front event is the earliest, which both Poll and Wait rely on.
 */
#include "ui/scripted_console.h"

#include <cmath>

namespace orb::ui {
namespace {

constexpr double kGiveUpSeconds = 120.0;
constexpr long kBusyPolls = 1'000'000;

}  // namespace

ScriptedConsole::ScriptedConsole(bool colour, bool mouse, double start_time)
    : colour_(colour), now_(start_time), script_time_(start_time) {
    // The parameter hides the mouse() accessor, hence the explicit this.
    this->mouse().SetInstalled(mouse);
}

void ScriptedConsole::Queue(Event event) {
    event.at = script_time_;
    events_.push_back(std::move(event));
}

void ScriptedConsole::Key(std::string_view key) {
    Queue({0, Kind::kKey, std::string(key)});
}

void ScriptedConsole::Type(std::string_view text) {
    for (char c : text) Key(std::string_view(&c, 1));
}

void ScriptedConsole::MoveTo(int row, int col) {
    Queue({0, Kind::kMove, {}, row, col});
}
void ScriptedConsole::Press(int button) {
    Queue({0, Kind::kPress, {}, button});
}
void ScriptedConsole::Release(int button) {
    Queue({0, Kind::kRelease, {}, button});
}

void ScriptedConsole::Click(int row, int col, int button) {
    MoveTo(row, col);
    Press(button);
    PauseTicks(2);
    Release(button);
}

void ScriptedConsole::Pause(double seconds) {
    if (seconds > 0) script_time_ += seconds;
}

int ScriptedConsole::chirps() const {
    int count = 0;
    for (std::size_t i = 0; i + 1 < sounds_.size(); ++i) {
        if (sounds_[i].hz == 700 && sounds_[i + 1].hz == 880) ++count;
    }
    return count;
}

int ScriptedConsole::bells() const {
    int count = 0;
    for (const auto& s : sounds_) count += s.hz == 0 ? 1 : 0;
    return count;
}

// ReadKey counts too, through Poll, so a pass that calls both spends two polls of the allowance.
void ScriptedConsole::CountPoll() {
    if (++polls_since_wait_ > kBusyPolls) {
        throw BusyLoop("the program polled a million times without waiting");
    }
}

void ScriptedConsole::Poll() {
    CountPoll();
    while (!events_.empty() && events_.front().at <= now_) {
        Event event = std::move(events_.front());
        events_.pop_front();
        switch (event.kind) {
            case Kind::kKey:
                keys_.push_back(std::move(event.key));
                break;
            case Kind::kMove:
                mouse().MoveToCell(event.a, event.b);
                break;
            case Kind::kPress:
                mouse().Press(event.a);
                break;
            case Kind::kRelease:
                mouse().Release(event.a);
                break;
        }
    }
}

std::string ScriptedConsole::ReadKey() {
    Poll();
    if (keys_.empty()) return {};
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

void ScriptedConsole::Wait() {
    Present();
    ++waits_;
    polls_since_wait_ = 0;
    // The small addition keeps a clock that stands on tick 18 but is held as 17.9999999999 from
    // rounding down to 17 and being given tick 18 again; it goes on to 19.
    const double next_tick = (std::floor(now_ * kTicksPerSecond + 1e-9) + 1) / kTicksPerSecond;
    if (!events_.empty()) {
        // With an overdue event in front the clock stays where it is instead of turning back.
        now_ = std::max(now_, std::min(next_tick, events_.front().at));
        return;
    }
    // Counted from the script time, so a Pause at the end of the script puts the limit off as
    // well.
    if (now_ - script_time_ > kGiveUpSeconds) {
        throw ScriptExhausted("the script has run out and the program is still waiting");
    }
    now_ = next_tick;
}

}  // namespace orb::ui
