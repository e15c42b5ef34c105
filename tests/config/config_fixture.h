// A configuration program on the scripted console, in a scratch working directory.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/records.h"
#include "common/utilities.h"
#include "config/program_state.h"
#include "tests/support/temp_dir.h"
#include "ui/scripted_console.h"

namespace orb::config {

class ConfigTest : public ::testing::Test {
  protected:
    ConfigTest() { Restart(); }

    // A new run of the program on a fresh console, in the same working directory.
    void Restart() {
        state_.reset();
        console_ = std::make_unique<ui::ScriptedConsole>();
        state_ = std::make_unique<ProgramState>(*console_, dir_.path());
    }

    ui::ScriptedConsole& console() { return *console_; }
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

  private:
    testing::TempDir dir_;
    std::unique_ptr<ui::ScriptedConsole> console_;
    std::unique_ptr<ProgramState> state_;
};

}  // namespace orb::config
