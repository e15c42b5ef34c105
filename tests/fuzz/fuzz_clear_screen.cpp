// Any bytes as a screen getting its clear-screen line, installed as a display file in a scratch
// folder the way a run installs it. The first input byte picks the header line. The result must be
// the header and the screen's lines from the second on (from the first when the text has no line
// end), each ending in CR LF, with everything from the first Ctrl-Z carried over unchanged; the
// file installed holds exactly that and nothing is left beside it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "swapper/run/clear_screen.h"
#include "swapper/run/install_file.h"
#include "swapper/run/load.h"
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
std::string Expected(const std::string& screen, const std::string& header) {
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
    const bool one_long_line = text.find_first_of("\r\n") == std::string::npos;
    std::string out = header + "\r\n";
    for (std::size_t i = one_long_line ? 0 : 1; i < lines.size(); ++i) out += lines[i] + "\r\n";
    return out + tail;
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

    const std::string expected = Expected(screen, header);
    const std::vector<std::uint8_t> rewritten =
        orb::swapper::WithHeaderLine(std::span<const std::uint8_t>(data + 1, size - 1), header);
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
