#include "common/path_spelling.h"

#include <sys/stat.h>

#include "common/cp437.h"

namespace orb {
namespace {

bool IsDirectory(std::string_view path, const std::filesystem::path& working_dir) {
    const std::filesystem::path p{std::string(path)};
    const std::filesystem::path seen = working_dir.empty() || p.is_absolute() ? p : working_dir / p;
    struct stat st {};
    return ::stat(seen.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool IsUtf8DirectoryAsStored(std::string_view stored, const std::filesystem::path& working_dir) {
    return !IsAscii(stored) && DecodeUtf8(stored) && IsDirectory(stored, working_dir);
}

std::string DirectoryOnDisk(std::string_view stored, const std::filesystem::path& working_dir) {
    if (IsAscii(stored) || IsUtf8DirectoryAsStored(stored, working_dir)) return std::string(stored);
    std::string utf8 = NameText(stored, NameEncoding::kCp437);
    if (!IsDirectory(utf8, working_dir) && IsDirectory(stored, working_dir)) return std::string(stored);
    return utf8;
}

}  // namespace orb
