#include "swapper/run/file_names.h"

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

std::string Printable(std::string_view name) {
    std::string out;
    for (unsigned char c : name) {
        if (c < 32) {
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

}  // namespace orb::swapper
