// The configuration program on a scripted console, in a scratch working directory: the base of
// every configuration test fixture. `ConsoleType` is the scripted console or one derived from it
// (the recording console of the holiday tests).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/records.h"
#include "common/utilities.h"
#include "config/program_state.h"
#include "tests/support/temp_dir.h"
#include "ui/scripted_console.h"

namespace orb::config {

template <class ConsoleType>
class ProgramFixture : public ::testing::Test {
  protected:
    // `console_args` make the console of every run.
    template <class... ConsoleArgs>
    explicit ProgramFixture(ConsoleArgs... console_args)
        : make_console_([=](std::optional<ConsoleType>& console) { console.emplace(console_args...); }) {
        Restart();
    }

    // A new run of the program on a fresh console, in the same working directory. The console and
    // the state are made again in the same place, so references to them stay good.
    void Restart() {
        state_.reset();
        console_.reset();
        make_console_(console_);
        state_.emplace(*console_, dir_.path());
    }

    ConsoleType& console() { return *console_; }
    ProgramState& state() { return *state_; }

    // Runs `action` on the queued input. False when it was still waiting for input once the
    // script had run out: the page then shows what the user was looking at.
    bool Finishes(const std::function<void(ProgramState&)>& action) {
        try {
            action(*state_);
            return true;
        } catch (const ui::ScriptExhausted&) {
            return false;
        }
    }

    void Up(int times = 1) {
        for (int i = 0; i < times; ++i) console_->Extended(ui::key::kUp);
    }
    void Down(int times = 1) {
        for (int i = 0; i < times; ++i) console_->Extended(ui::key::kDown);
    }
    void Enter() { console_->Key("\r"); }
    void Escape() { console_->Key("\x1b"); }
    void Tab() { console_->Key("\t"); }
    void Backspace(int times) {
        for (int i = 0; i < times; ++i) console_->Key("\b");
    }
    // Replaces the text of the open edit field (the cursor starts behind the text).
    void Retype(const std::string& text) {
        Backspace(30);
        console_->Type(text);
        Enter();
    }

    std::string Text(int row, int col, int length) const { return console_->page().Text(row, col, length); }
    int Attr(int row, int col) const { return console_->page().Attr(row, col); }

    std::filesystem::path File(const char* name) const { return dir_.path() / name; }
    std::vector<std::uint8_t> Bytes(const char* name) const { return testing::ReadBytes(File(name)); }
    void Write(const char* name, const std::vector<std::uint8_t>& bytes) {
        testing::WriteBytes(File(name), bytes);
    }
    template <std::size_t N>
    static std::vector<std::uint8_t> Vec(const std::array<std::uint8_t, N>& bytes) {
        return {bytes.begin(), bytes.end()};
    }

    testing::TempDir dir_;

  private:
    std::function<void(std::optional<ConsoleType>&)> make_console_;
    std::optional<ConsoleType> console_;
    std::optional<ProgramState> state_;
};

using ConfigTest = ProgramFixture<ui::ScriptedConsole>;

}  // namespace orb::config
