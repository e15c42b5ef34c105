#include "swapper/run/file_names.h"

#include "common/cp437.h"
#include "common/utilities.h"

namespace orb::swapper {

bool IsPlainFileName(std::string_view name) {
    // A name beginning with "." (".", ".." among them) would be hidden: no board shows such a
    // display file and no sysop sees it in a listing.
    if (name.empty() || name.front() == '.') return false;
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 32 || c == 127) return false;
    }
    return true;
}

std::string ScreenFileType(std::string_view title) {
    return ToUpper(title.size() <= 3 ? title : title.substr(title.size() - 3));
}

namespace {

// `utf8` with its control characters shown as "^X", and those of U+0080 to U+009F (which a
// terminal may take for the start of an escape sequence) as "M-^X", as cat -v shows them.
std::string ShowControlCodes(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const unsigned char next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
        if (c == 0xC2 && next >= 0x80 && next < 0xA0) {
            out += "M-^";
            out += static_cast<char>(next - 0x80 + 64);
            ++i;
        } else if (c < 32) {
            out += '^';
            out += static_cast<char>(c + 64);
        } else if (c == 127) {
            out += "^?";
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

std::string Printable(std::string_view cp437) {
    return ShowControlCodes(NameText(cp437, NameEncoding::kCp437));
}

std::string PrintableName(std::string_view name) {
    return ShowControlCodes(NameText(name, NameEncoding::kUtf8));
}

}  // namespace orb::swapper
