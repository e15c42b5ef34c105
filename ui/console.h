// All that the widgets and editors see of the platform: the text page and its window pool, the
// keyboard read without waiting, the mouse driver, the text cursor, tones, the time of day, a
// wait that blocks until something may have changed, and ordinary console output at the cursor.
// Backends: the terminal (ncursesw) and a scripted one for tests.
#pragma once

#include <string>
#include <string_view>

#include "ui/mouse_driver.h"
#include "ui/text_page.h"
#include "ui/window_pool.h"

namespace orb::ui {

// Timer ticks per second: the time base of tones and the scroll-bar repeat.
inline constexpr double kTicksPerSecond = 18.2;

// Keys as the DOS keyboard read gives them: "" none, one character, or "\0" + scan code.
namespace key {
inline constexpr char kBackspace = 8;
inline constexpr char kTab = 9;
inline constexpr char kEnter = 13;
inline constexpr char kEscape = 27;
inline constexpr int kShiftTab = 15;
inline constexpr int kF1 = 59;  // F1-F10 are 59-68
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPgUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPgDn = 81;
inline constexpr int kIns = 82;
inline constexpr int kDel = 83;
// A typed character that code page 437 has no place for arrives as "\0" + 0, a key every widget refuses.
inline constexpr int kUnmapped = 0;
inline std::string Extended(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }
}  // namespace key

class Console {
public:
    virtual ~Console() = default;

    TextPage& page() { return page_; }
    const TextPage& page() const { return page_; }
    WindowPool& pool() { return pool_; }
    MouseDriver& mouse() { return mouse_; }

    // --- platform ---
    // Takes pending input (keys, pointer events) from the device without blocking.
    virtual void Poll() = 0;
    // One key without waiting: "" when none, one character, or "\0" + scan code.
    virtual std::string ReadKey() = 0;
    // Blocks until input arrives or the next timer tick passes; shows the page first.
    virtual void Wait() = 0;
    // Sends the page (and the cursors) to the device now.
    virtual void Present() = 0;
    // Seconds since midnight, with the timer's resolution or better.
    virtual double Timer() = 0;
    // A tone of `hz` for `ticks` timer ticks; the terminal can only ring its bell.
    virtual void Tone(int hz, double ticks) = 0;
    // The console bell (character 7 written to the console).
    virtual void Bell() = 0;
    // True on a colour display, false on a monochrome one.
    virtual bool ColourDisplay() const = 0;

    // The text cursor: shown or hidden, its cell, and its shape as scan lines start..7. As on the
    // PC there is one cursor: output at the cursor (below) goes where it is and moves it on.
    void SetCursorVisible(bool visible) { cursor_visible_ = visible; }
    void SetCursorPosition(int row, int col) { Locate(row, col); }
    void SetCursorShape(int start, int stop) {
        cursor_start_ = start;
        cursor_stop_ = stop;
    }
    bool cursor_visible() const { return cursor_visible_; }
    int cursor_start() const { return cursor_start_; }
    int cursor_stop() const { return cursor_stop_; }

    // --- ordinary console output, written into the page at the output cursor ---
    void Locate(int row, int col);
    void Color(int fg, int bg);
    int CurrentAttr() const { return attr_; }
    // Writes text at the output cursor in the current colours, moving the cursor on and
    // scrolling at row 25; "\r\n" or "\n" starts a new line; character 7 rings the bell.
    void Print(std::string_view text);
    void PrintLine(std::string_view text) {
        Print(text);
        Print("\r\n");
    }
    // Blanks the page in the current colours and puts the output cursor at row 1, column 1.
    void Cls();
    int output_row() const { return cursor_row_; }
    int output_col() const { return cursor_col_; }

protected:
    // Where the text cursor is drawn (1-based). After a character written in column 80 the column
    // is 81 until the next character wraps to the next row; the cursor is then drawn in column 80.
    int cursor_row() const { return cursor_row_; }
    int cursor_col() const { return cursor_col_; }

private:
    TextPage page_;
    WindowPool pool_;
    MouseDriver mouse_;
    bool cursor_visible_ = false;
    int cursor_row_ = 1, cursor_col_ = 1;
    int cursor_start_ = 6, cursor_stop_ = 7;
    int attr_ = 7;
};

// The mouse driver pass-through: with enabled == 1 the call goes to the driver and its registers
// come back in m1..m4; with any other value no call is made and all four become 0.
void MouseCall(Console& console, int& m1, int& m2, int& m3, int& m4, int enabled);

// 4 (VGA class) on a colour display, 0 (monochrome) otherwise.
int GetVideoType(const Console& console);

// Mouse and display start-up: reset, MousePresent, the video type and the diamond text cursor.
struct DisplaySetup {
    int mouse_present = 0;
    int video_type = 0;
};
DisplaySetup StartDisplay(Console& console);

// The error chirp for rejected input: 700 Hz for 0.2 ticks, then 880 Hz for 0.3, when sound != 0.
void Chirp(Console& console, int sound);

// OpenWindow and CloseWindow on the console's page and pool.
void OpenWindow(Console& console, int top, int left, int bottom, int right, int attr, int style, int shadow);
void CloseWindow(Console& console);

}  // namespace orb::ui
