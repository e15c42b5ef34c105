// The editors' calls of the modal widgets. Each shows the mouse pointer while its widget runs and
// hides it after, hands the widget the program's mouse setting with sound on, and takes its
// colours from colour_sets.h.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "config/colour_sets.h"
#include "config/program_state.h"

namespace orb::config {

// A pop-up menu at (top, left) with item `start` highlighted first; returns the item chosen or 0
// for ESC. `title` receives its centred, padded form when it is shorter than the box.
int Menu(ProgramState& state, const MenuColours& colours, std::string& title, int top, int left,
         std::span<const std::string> items, int start);

// A scrolling pick list of `visible` rows; returns the entry chosen or 0. `title` as for Menu.
int List(ProgramState& state, const ListColours& colours, std::string& title, int top, int left, int visible,
         std::span<const std::string> items);

// A scrolling list with tags (tags[k] == 1: entry k + 1 tagged); returns the number tagged, 0 after
// ESC.
int TagList(ProgramState& state, const ListColours& colours, const std::string& title, int top, int left,
            int visible, std::span<const std::string> items, std::span<int> tags);

// A two-button question whose buttons read "< X >" with X the hot letter; returns 1 or 2 for the
// button chosen, 0 for ESC.
int Choose(ProgramState& state, const QuestionColours& colours, int top, int left, const std::string& line1,
           const std::string& line2, const std::string& button1, const std::string& button2);

// `line1` over " Are you sure? " with < OK > and < CANCEL >: true to go ahead (ESC counts as OK).
bool Confirm(ProgramState& state, const std::string& line1);

// The two lines in the OK box every editor uses for what it cannot do.
void Notice(ProgramState& state, const std::string& line1, const std::string& line2);

// An edit field of up to `max_len` characters of `type` (as ui::GetField), filled with shaded
// blanks and started in overwrite mode; returns what was entered, leading blanks removed (ESC keeps
// the edit).
std::string Field(ProgramState& state, const FieldColours& colours, int row, int col, int max_len,
                  std::string_view type, std::string text);

// The entry window at row 8, column 22 to `right`: `prompt` over a field as Field, starting from
// `text`. The window is closed again before it returns.
std::string EntryWindow(ProgramState& state, const std::string& prompt, int right, int max_len,
                        std::string_view type, std::string text);

}  // namespace orb::config
