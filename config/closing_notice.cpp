#include "config/closing_notice.h"

#include "common/utilities.h"

namespace orb::config {
namespace {

std::string NoticeLine(int leading, const char* text) {
    // PadRight also cuts, so the indent and text together must fit in 69 characters or the end is
    // lost.
    return PadRight(std::string(static_cast<std::size_t>(leading), ' ') + text, kNoticeWidth);
}

}  // namespace

const std::array<std::string, 9>& ClosingNoticeLines() {
    static const std::array<std::string, 9> lines = {
        NoticeLine(0, ""),
        NoticeLine(4, "REMEMBER. . .  If you added new holidays, make sure you:"),
        NoticeLine(0, ""),
        NoticeLine(10, "- Put these new screens in the source path sub directory"),
        NoticeLine(12, "if your screens are stored in extracted format."),
        NoticeLine(6, "OR"),
        NoticeLine(10, "- Add your new screens to the ZIP file in your source path"),
        NoticeLine(12, "sub directory if you store your screens in the archived"),
        NoticeLine(12, "form.  SYNTAX:  zip HOLISCRN.ZIP YOURSCREEN.BBS"),
    };
    return lines;
}

void ShowClosingNotice(ProgramState& state) {
    ui::Console& console = state.console;
    console.Color(7, 0);
    console.Cls();
    // The attribute 60 splits into foreground 60 % 16 = 12 and background 60 / 16 = 3.
    console.Color(kNoticeAttr % 16, kNoticeAttr / 16);
    for (const std::string& line : ClosingNoticeLines()) console.PrintLine(line);
    console.Color(7, 0);
}

std::string NoticeForTerminal(std::span<const std::string> lines, bool colour) {
    std::string out;
    for (const std::string& line : lines) {
        // Light red (bright foreground 91) on cyan (background 46).
        if (colour) out += "\x1b[91;46m";
        out += line;
        if (colour) out += "\x1b[0m";
        // The newline follows the reset, so a terminal that scrolls here does not fill the new row
        // with cyan.
        out += '\n';
    }
    return out;
}

}  // namespace orb::config
