/*
 * Runs the modal widgets for the editors, filling in the arguments that do not vary between calls.
 * Each wrapper of a widget puts the call in a lambda and gives it to WithPointer, which shows the
 * mouse pointer, runs the call and hides the pointer before handing back the result. Confirm goes
 * through Choose and EntryWindow through Field, so neither handles the pointer itself. The lambdas
 * capture by reference, which holds because WithPointer runs them before it returns.
 */
#include "config/widget_calls.h"

#include <type_traits>
#include <utility>

#include "config/mouse_cursor.h"
#include "ui/widgets.h"

namespace orb::config {
namespace {

constexpr int kShadow = 1;
constexpr int kSound = 1;
// The hot letter of a "< X >" button.
constexpr int kButtonHotLetter = 3;
constexpr int kFieldFill = 176;  // the light shade
constexpr int kOverwrite = 0;
constexpr int kCursorStart = 1;  // the text cursor from scan line 1 down, in either mode

// Runs `call` with the mouse pointer shown and hides it again when the widget returns. A widget
// left by an exception (a test's script running out) leaves the pointer as the user last saw it.
template <typename Call>
auto WithPointer(ProgramState& state, Call call) {
    ShowMouse(state);
    // Notice's call returns nothing, and a void result cannot be stored in a variable, so it takes
    // a branch of its own.
    if constexpr (std::is_void_v<decltype(call())>) {
        call();
        HideMouse(state);
    } else {
        // The result is held so that the pointer can be hidden before the caller gets it.
        auto result = call();
        HideMouse(state);
        return result;
    }
}

}  // namespace

int Menu(ProgramState& state, const MenuColours& c, std::string& title, int top, int left,
         std::span<const std::string> items, int start) {
    return WithPointer(state, [&] {
        return ui::PopUpMenu(state.console, title, top, left, items, c.text, c.box, c.bar_text, c.bar, c.title,
                             kShadow, state.mouse_present, kSound, start);
    });
}

int List(ProgramState& state, const ListColours& c, std::string& title, int top, int left, int visible,
         std::span<const std::string> items) {
    return WithPointer(state, [&] {
        return ui::ScrollMenu(state.console, title, top, left, visible, items, c.text, c.box, c.bar_text, c.bar,
                              c.track_text, c.track, c.title, kShadow, state.mouse_present, kSound);
    });
}

int TagList(ProgramState& state, const ListColours& c, const std::string& title, int top, int left,
            int visible, std::span<const std::string> items, std::span<int> tags) {
    // The marks come back through tags, one element for each item, as the returned number says
    // only how many there are.
    return WithPointer(state, [&] {
        return ui::ScrollTag(state.console, title, top, left, visible, items, c.text, c.box, c.bar_text, c.bar,
                             c.track_text, c.track, c.title, kShadow, state.mouse_present, kSound, tags);
    });
}

int Choose(ProgramState& state, const QuestionColours& c, int top, int left, const std::string& line1,
           const std::string& line2, const std::string& button1, const std::string& button2) {
    return WithPointer(state, [&] {
        // The hot letter is a position counted from 1: character 3 is the O of "< OK >" and the C
        // of "< CANCEL >", so captions must keep the leading "< ".
        return ui::ChooseBox(state.console, top, left, line1, line2, button1, button2, kButtonHotLetter,
                             kButtonHotLetter, c.text, c.box, c.message, c.hot, kShadow, state.mouse_present,
                             kSound);
    });
}

bool Confirm(ProgramState& state, const std::string& line1) {
    // Compared with 2 because ESC gives 0: a test for 1 would turn ESC into a refusal.
    return Choose(state, look::kRedQuestion, 5, 24, line1, " Are you sure? ", "< OK >", "< CANCEL >") != 2;
}

void Notice(ProgramState& state, const std::string& line1, const std::string& line2) {
    const NoticeColours& c = look::kNotice;
    int shadow = kShadow;
    WithPointer(state, [&] {
        ui::OkBox(state.console, 8, 20, c.text, c.box, c.message, line1, line2, shadow, state.mouse_present,
                  kSound);
    });
}

std::string Field(ProgramState& state, const FieldColours& c, int row, int col, int max_len,
                  std::string_view type, std::string text) {
    return WithPointer(state, [&] {
        return ui::GetField(state.console, row, col, max_len, type, kFieldFill, c.text, c.field, c.done_text,
                            c.done, kOverwrite, kCursorStart, kCursorStart, state.mouse_present, kSound, text)
            .result;
    });
}

std::string EntryWindow(ProgramState& state, const std::string& prompt, int right, int max_len,
                        std::string_view type, std::string text) {
    ui::Console& console = state.console;
    // The field starts at column 25, so `right` must be at least 25 + max_len to keep it off the
    // border: 30 characters end at column 54 and need 55 or more.
    ui::OpenWindow(console, 8, 22, 11, right, look::kEntryWindowAttr, 5, 1);
    ui::PrintAt(console.page(), prompt, 9, 24, look::kEntryWindowAttr);
    std::string entered = Field(state, look::kEntryField, 10, 25, max_len, type, std::move(text));
    ui::CloseWindow(console);
    return entered;
}

}  // namespace orb::config
