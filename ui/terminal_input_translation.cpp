#include "ui/terminal_input_translation.h"

#include <curses.h>

#include <array>

#include "common/cp437.h"
#include "ui/console.h"

namespace orb::ui {
namespace {

using Read = TerminalRead::Kind;
using Event = TerminalEvent::Kind;

// An escape sequence is given up when this many characters were waited for and it is still open.
constexpr int kMostWaits = 8;

struct ExtendedKey {
    int code;
    int scan;
};
// Curses' codes of the keys that the keyboard read gives as "\0" + scan code; the keypad's
// corners and middle as the keys they stand for with Num Lock off.
constexpr ExtendedKey kExtendedKeys[] = {
    {KEY_UP, key::kUp},       {KEY_DOWN, key::kDown},   {KEY_LEFT, key::kLeft},  {KEY_RIGHT, key::kRight},
    {KEY_HOME, key::kHome},   {KEY_A1, key::kHome},     {KEY_END, key::kEnd},    {KEY_C1, key::kEnd},
    {KEY_PPAGE, key::kPgUp},  {KEY_A3, key::kPgUp},     {KEY_NPAGE, key::kPgDn}, {KEY_C3, key::kPgDn},
    {KEY_B2, 76},             {KEY_IC, key::kIns},      {KEY_DC, key::kDel},     {KEY_BTAB, key::kShiftTab},
    {KEY_F(11), 133},         {KEY_F(12), 134},
};

std::string KeyForCode(int code) {
    for (const ExtendedKey& k : kExtendedKeys) {
        if (k.code == code) return key::Extended(k.scan);
    }
    if (code == KEY_ENTER) return std::string(1, key::kEnter);
    if (code == KEY_BACKSPACE) return std::string(1, key::kBackspace);
    if (code >= KEY_F(1) && code <= KEY_F(10)) return key::Extended(key::kF1 + code - KEY_F(1));
    // Shifted F1-F10, as curses numbers them on xterm-like terminals.
    if (code >= KEY_F(13) && code <= KEY_F(22)) return key::Extended(84 + code - KEY_F(13));
    return {};
}

std::string KeyForCharacter(char32_t ch) {
    if (ch == '\n' || ch == '\r') return std::string(1, key::kEnter);
    if (ch == 127 || ch == 8) return std::string(1, key::kBackspace);
    if (ch < 128) return std::string(1, static_cast<char>(ch));
    if (auto code = UnicodeToCp437(ch)) return std::string(1, static_cast<char>(*code));
    // A character the code page cannot hold: the widget that reads it chirps.
    return key::Extended(key::kUnmapped);
}

class Translation {
public:
    Translation(std::deque<TerminalRead> pending, const ReadMore& more) : pending_(std::move(pending)), more_(more) {}

    std::vector<TerminalEvent> Run() {
        while (!pending_.empty()) {
            const TerminalRead in = pending_.front();
            pending_.pop_front();
            switch (in.kind) {
                case Read::kMouse:
                    Mouse(in);
                    break;
                case Read::kKeyCode:
                    if (in.value == KEY_RESIZE) {
                        events_.push_back({Event::kResize, {}, {}});
                    } else {
                        Key(KeyForCode(static_cast<int>(in.value)));
                    }
                    break;
                case Read::kCharacter:
                    if (in.value == 27) {
                        Escape();
                    } else {
                        Key(KeyForCharacter(in.value));
                    }
                    break;
            }
        }
        return std::move(events_);
    }

private:
    void Key(std::string key) {
        if (!key.empty()) events_.push_back({Event::kKey, std::move(key), {}});
    }

    void Pointer(const MouseReport& report) { events_.push_back({Event::kPointer, {}, report}); }

    // A mouse event curses decoded: the move, then each button's press and release in it (a
    // click has both).
    void Mouse(const TerminalRead& in) {
        using Action = MouseReport::Action;
        Pointer({Action::kMove, -1, in.row, in.col});
        const auto b = static_cast<mmask_t>(in.buttons);
        const std::array<std::array<mmask_t, 3>, 2> masks = {{
            {BUTTON1_PRESSED, BUTTON1_RELEASED, BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED},
            {BUTTON3_PRESSED, BUTTON3_RELEASED, BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED | BUTTON3_TRIPLE_CLICKED},
        }};
        for (int button = 0; button < 2; ++button) {
            const auto& m = masks[static_cast<std::size_t>(button)];
            if (b & (m[0] | m[2])) Pointer({Action::kPress, button, in.row, in.col});
            if (b & (m[1] | m[2])) Pointer({Action::kRelease, button, in.row, in.col});
        }
    }

    // What follows an ESC that curses did not turn into a key: a mouse report in a form curses
    // was not told about, Alt with a letter, an unknown key, or nothing (Escape). A sequence that
    // stops short is waited for a little; one that a key code cuts off is dropped.
    void Escape() {
        std::u32string after;
        bool cut = false;
        for (const TerminalRead& next : pending_) {
            if (next.kind != Read::kCharacter) {
                cut = true;
                break;
            }
            after.push_back(static_cast<char32_t>(next.value));
        }
        EscapeDecoding decoded = DecodeEscape(after);
        for (int waits = 0; decoded.kind == EscapeDecoding::Kind::kIncomplete && !cut && waits < kMostWaits; ++waits) {
            const std::optional<TerminalRead> next = more_();
            if (!next) break;
            pending_.push_back(*next);
            if (next->kind != Read::kCharacter) break;
            after.push_back(static_cast<char32_t>(next->value));
            decoded = DecodeEscape(after);
        }
        if (decoded.kind == EscapeDecoding::Kind::kIncomplete) {
            decoded.kind = EscapeDecoding::Kind::kIgnored;
            decoded.consumed = after.size();
        }
        for (std::size_t i = 0; i < decoded.consumed && !pending_.empty(); ++i) pending_.pop_front();
        switch (decoded.kind) {
            case EscapeDecoding::Kind::kEscape:
                Key(std::string(1, key::kEscape));
                break;
            case EscapeDecoding::Kind::kKey:
                Key(decoded.key);
                break;
            case EscapeDecoding::Kind::kMouse:
                Pointer(decoded.mouse);
                break;
            default:
                break;
        }
    }

    std::deque<TerminalRead> pending_;
    const ReadMore& more_;
    std::vector<TerminalEvent> events_;
};

}  // namespace

std::vector<TerminalEvent> TranslateInput(std::deque<TerminalRead> pending, const ReadMore& more) {
    return Translation(std::move(pending), more).Run();
}

}  // namespace orb::ui
