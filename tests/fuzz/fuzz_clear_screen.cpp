// Any bytes as a screen getting its clear-screen line, installed as a display file in a scratch
// folder the way a run installs it. The first input byte picks the header line. The result must be
// the header and the screen's lines from the second on, each ending in CR LF, with everything from
// the first Ctrl-Z carried over unchanged; more than 50 lines is failure 9 and nothing else; the
// file installed holds exactly that and nothing is left beside it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/failure.h"
#include "swapper/clear_screen.h"
#include "swapper/install_file.h"
#include "swapper/load.h"
#include "tests/fuzz/fuzz_scratch.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const char* why) {
    std::fprintf(stderr, "fuzz_clear_screen: %s\n", why);
    std::abort();
}

const fs::path& ScratchDir() {
    static const fs::path dir = [] {
        fs::path made = orb::fuzz::NewScratchFolder();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(ScratchDir(), ec);
        });
        return made;
    }();
    return dir;
}

// The rewrite as a sysop would describe it: line ends made uniform first, then the text split.
// Returns false when the screen has more than 50 lines.
bool Expected(const std::string& screen, const std::string& header, std::string& out) {
    std::size_t mark = screen.find('\x1a');
    std::string text = screen.substr(0, mark);
    std::string tail = mark == std::string::npos ? "" : screen.substr(mark);
    std::string uniform;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // CR LF: one end
        uniform += text[i] == '\r' ? '\n' : text[i];
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < uniform.size()) {
        std::size_t end = uniform.find('\n', start);
        if (end == std::string::npos) end = uniform.size();
        lines.push_back(uniform.substr(start, end - start));
        start = end + 1;
    }
    if (lines.size() > orb::swapper::kMaxScreenLines) return false;
    out = header + "\r\n";
    for (std::size_t i = 1; i < lines.size(); ++i) out += lines[i] + "\r\n";
    out += tail;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const std::string kHeaders[] = {
        orb::swapper::AsciiHeader(orb::swapper::CodesForPackage(2)),
        orb::swapper::AsciiHeader(orb::swapper::CodesForPackage(3)),
        orb::swapper::AnsiHeader(orb::swapper::CodesForPackage(5)),
        orb::swapper::AsciiHeader(orb::swapper::CodesForPackage(4)),
    };
    const std::string& header = kHeaders[data[0] % 4];
    const std::string screen(reinterpret_cast<const char*>(data + 1), size - 1);

    std::string expected;
    const bool fits = Expected(screen, header, expected);
    std::vector<std::uint8_t> rewritten;
    try {
        rewritten = orb::swapper::WithHeaderLine(std::span<const std::uint8_t>(data + 1, size - 1), header);
    } catch (const orb::Failure& f) {
        if (f.number() != orb::failure::kSubscriptOutOfRange) Fail("a failure other than 9");
        if (fits) Fail("failure 9 for a screen of 50 lines or fewer");
        return 0;
    }
    if (!fits) Fail("a screen of more than 50 lines was rewritten");
    if (std::string(rewritten.begin(), rewritten.end()) != expected) Fail("the rewrite differs");

    const fs::path file = ScratchDir() / "LOGON.BBS";
    orb::swapper::InstallBytes(file, rewritten);
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (f == nullptr) Fail("the display file is missing");
    std::string installed;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) installed.append(buffer, n);
    std::fclose(f);
    if (installed != expected) Fail("the display file differs from the rewrite");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(ScratchDir())) ++entries;
    if (entries != 1) Fail("something was left beside the display file");
    return 0;
}
