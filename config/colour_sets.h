// The looks of the editors' boxes: which colour each part of a menu, list, question, notice or
// edit field takes. Colours are the text palette's numbers; a background takes the dark eight.
#pragma once

namespace orb::config {

namespace colour {
inline constexpr int kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kLightGrey = 7;
inline constexpr int kLightBlue = 9, kLightGreen = 10, kLightCyan = 11, kLightRed = 12, kLightMagenta = 13;
inline constexpr int kYellow = 14, kWhite = 15;
}  // namespace colour

// A pop-up menu: the frame and items in `text` on `box`, the highlighted item in `bar_text` on
// `bar`, the title in `title` on the box.
struct MenuColours {
    int text, box, bar_text, bar, title;
};

// A scrolling list: as a menu, with the scroll bar's arrows in `track_text` on `track` (its thumb
// the other way round).
struct ListColours {
    int text, box, bar_text, bar, track_text, track, title;
};

// A two-button question: the frame and the buttons in `text` on `box` (the chosen button white),
// its two lines in `message`, each button's hot letter in `hot`.
struct QuestionColours {
    int text, box, message, hot;
};

// The OK box: the frame in `text` on `box`, its two lines in `message`.
struct NoticeColours {
    int text, box, message;
};

// An edit field: the text being edited in `text` on `field`, what was entered in `done_text` on
// `done` once the field is left.
struct FieldColours {
    int text, field, done_text, done;
};

namespace look {
using namespace colour;

// Menus on blue, told apart by their highlight bar.
// The small choosers, the sort menu and a target's form.
inline constexpr MenuColours kCyanBarMenu{kLightGreen, kBlue, kBlue, kCyan, kYellow};
// The main menu and a holiday's form.
inline constexpr MenuColours kMagentaBarMenu{kLightGreen, kBlue, kYellow, kMagenta, kYellow};
// The settings form.
inline constexpr MenuColours kRedBarMenu{kLightGreen, kBlue, kYellow, kRed, kYellow};
// The holiday database menu: the red bar under a white title.
inline constexpr MenuColours kRedBarWhiteTitleMenu{kLightGreen, kBlue, kYellow, kRed, kWhite};
// The BBS package chooser.
inline constexpr MenuColours kGreenBarMenu{kWhite, kBlue, kLightBlue, kGreen, kYellow};
// The list of target files.
inline constexpr MenuColours kGreyBarMenu{kLightGreen, kBlue, kLightRed, kLightGrey, kYellow};

// The holiday list.
inline constexpr ListColours kHolidayList{kLightCyan, kBlue, kYellow, kRed, kLightMagenta, kMagenta, kLightRed};
// A target's swap screens, with their tags.
inline constexpr ListColours kSwapScreenList{kLightGreen, kBlue, kBlue, kCyan, kYellow, kMagenta, kYellow};

// Questions on blue (printer or disk, a printer fault) and the red "Are you sure?".
inline constexpr QuestionColours kBlueQuestion{kWhite, kBlue, kLightRed, kLightMagenta};
inline constexpr QuestionColours kRedQuestion{kLightMagenta, kRed, kYellow, kLightBlue};

// Every notice.
inline constexpr NoticeColours kNotice{kLightRed, kBlue, kWhite};

// The field of an entry window (white on cyan) and the swap-screen field (in a grey window).
inline constexpr FieldColours kEntryField{kLightCyan, kBlue, kYellow, kBlue};
inline constexpr FieldColours kSwapScreenField{kLightRed, kMagenta, kLightGreen, kGreen};

// The entry window itself, and its prompt.
inline constexpr int kEntryWindowAttr = kWhite + kCyan * 16;

}  // namespace look

}  // namespace orb::config
