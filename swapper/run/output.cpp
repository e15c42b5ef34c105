#include "swapper/run/output.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "swapper/run/banner.h"
#include "ui/ansi_text.h"

namespace orb::swapper {
namespace {

// The output kept since the last write to `sink`, written out in one piece: a run's few dozen
// lines cost a write or two per file it changes rather than one each.
void WriteOut(std::ostringstream& kept, std::ostream& sink) {
    const std::string text = kept.str();
    if (!text.empty()) sink.write(text.data(), static_cast<std::streamsize>(text.size()));
    sink.flush();
    kept.str("");
}

class TerminalOutput : public Output {
  public:
    explicit TerminalOutput(std::ostream& sink) : sink_(sink) {}
    ~TerminalOutput() override { Flush(); }

    // At once: the screen is blank while the run plans.
    void ClearScreen() override {
        out_ << Colour() << "\x1b[2J\x1b[H";
        Flush();
    }
    void Heading(std::string_view) override {}

    void ShowBanner() override {
        ui::TextPage page;
        DrawBanner(page);
        for (int row = 1; row <= 3; ++row) out_ << "\x1b[" << row << ";1H" << ui::AnsiRow(page, row);
        // The console is left in the banner's colours, bright white on cyan.
        attr_ = 15 + 3 * 16;
    }

    void Chirp() override { out_ << '\a'; }

    void SetColour(int fg, int bg) override { attr_ = (fg & 15) + (bg & 7) * 16; }

    void StartRunLines() override { out_ << "\x1b[6;2H"; }

    void Line(std::string_view text) override { out_ << Colour() << text << "\x1b[0m\n"; }

    void Flush() override { WriteOut(out_, sink_); }

    void Finish() override {
        out_ << "\x1b[0m";
        Flush();
    }
    void LastLine(std::string_view) override {}

  private:
    // Light grey on black is the console's own colour: the terminal's defaults.
    std::string Colour() const { return attr_ == 7 ? std::string("\x1b[0m") : ui::SgrForAttribute(attr_); }

    std::ostringstream out_;
    std::ostream& sink_;
    int attr_ = 7;
};

class PlainOutput : public Output {
  public:
    explicit PlainOutput(std::ostream& sink) : sink_(sink) {}
    ~PlainOutput() override { Flush(); }

    void ClearScreen() override {}
    void Heading(std::string_view text) override { Line(text); }
    void ShowBanner() override { Line(BannerPlainLine()); }
    void Chirp() override {}
    void SetColour(int, int) override {}
    void StartRunLines() override {}
    void Line(std::string_view text) override { out_ << text << '\n'; }
    void Flush() override { WriteOut(out_, sink_); }
    void Finish() override { Flush(); }
    void LastLine(std::string_view text) override {
        Line(text);
        Flush();
    }

  private:
    std::ostringstream out_;
    std::ostream& sink_;
};

}  // namespace

std::unique_ptr<Output> MakeTerminalOutput(std::ostream& out) {
    return std::make_unique<TerminalOutput>(out);
}
std::unique_ptr<Output> MakePlainOutput(std::ostream& out) {
    return std::make_unique<PlainOutput>(out);
}

bool IsColourTerminal(int fd) {
    if (::isatty(fd) != 1) return false;
    const char* term = std::getenv("TERM");
    return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

}  // namespace orb::swapper
