#include "common/directory_access.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace orb {

std::string ShownDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(dir.empty() ? "." : dir, ec);
    if (ec) return dir.string();
    absolute = absolute.lexically_normal();
    // "/srv/bbs/." normalises to "/srv/bbs/": named without the separator.
    if (!absolute.has_filename() && absolute != absolute.root_path()) absolute = absolute.parent_path();
    return absolute.string();
}

std::string UserName(unsigned uid) {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(static_cast<uid_t>(uid), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr)
        return found->pw_name;
    return "uid " + std::to_string(uid);
}

std::optional<Failure> CannotMakeFilesIn(const std::filesystem::path& dir, const std::string& shown) {
    const char* path = dir.empty() ? "." : dir.c_str();
    struct stat st {};
    if (::stat(path, &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    struct statvfs fs {};
    const bool have_fs = ::statvfs(path, &fs) == 0;

    // Write to make and remove names, search to reach them.
    const int access = ::faccessat(AT_FDCWD, path, W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
    if ((have_fs && (fs.f_flag & ST_RDONLY) != 0) || access == EROFS)
        return Failure(failure::kPermissionDenied, shown,
                       "on a read-only mount. Mount it read-write, or choose a directory that is.");
    if (access == EACCES || access == EPERM) {
        const std::string user = UserName(::geteuid());
        const std::string owner = UserName(st.st_uid);
        if (st.st_uid == ::geteuid())
            return Failure(failure::kPermissionDenied, shown,
                           "not writable by user " + user +
                               ". It is the user's own: give it the right to write "
                               "(chmod u+wx).");
        return Failure(failure::kPermissionDenied, shown,
                       "not writable by user " + user + ". It belongs to " + owner + ": make " + user +
                           " its owner (chown), or run as " + owner + " (User= in the systemd unit).");
    }
    if (access != 0) return FailureFromErrno(access, shown);

    // A file system some tools report no sizes for (f_blocks 0) is not taken for a full one.
    if (have_fs) {
        const bool root = ::geteuid() == 0;
        const bool no_blocks = fs.f_blocks > 0 && (root ? fs.f_bfree : fs.f_bavail) == 0;
        const bool no_inodes = fs.f_files > 0 && (root ? fs.f_ffree : fs.f_favail) == 0;
        if (no_blocks || no_inodes)
            return Failure(failure::kDiskFull, shown, "on a full file system. Make room on it.");
    }
    return std::nullopt;
}

}  // namespace orb
