#include "swapper/run/display_owner.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "swapper/run/file_names.h"

namespace orb::swapper {
namespace {

// What open(2) gives a new file: 0666 less the umask.
mode_t UmaskMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

std::string UserName(uid_t uid) {
    std::vector<char> buffer(4096);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
        return found->pw_name;
    return std::to_string(uid);
}

std::string GroupName(gid_t gid) {
    std::vector<char> buffer(4096);
    group entry{};
    group* found = nullptr;
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
        return found->gr_name;
    return std::to_string(gid);
}

}  // namespace

FileOwnership OwnershipFor(const std::filesystem::path& target_dir, const std::string& model) {
    FileOwnership given;
    struct stat st {};
    if (!model.empty() && ::lstat((target_dir / model).c_str(), &st) == 0 &&
        (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) {
        given.owner = st.st_uid;
        given.group = st.st_gid;
        // A link's own bits mean nothing; set-user-ID and the like have no place on a display file.
        given.mode = S_ISREG(st.st_mode) ? (st.st_mode & 0777) : UmaskMode();
        return given;
    }
    if (::stat(target_dir.c_str(), &st) == 0) {
        given.owner = st.st_uid;
        given.group = st.st_gid;
    } else {
        given.owner = ::geteuid();
        given.group = ::getegid();
    }
    given.mode = UmaskMode();
    return given;
}

std::optional<std::string> OwnershipShortfall(const std::filesystem::path& target_dir,
                                              const std::string& name, const FileOwnership& wanted,
                                              const std::string& model, const std::string& shown_dir) {
    struct stat st {};
    if (::lstat((target_dir / name).c_str(), &st) != 0) return std::nullopt;
    if (st.st_uid == wanted.owner && st.st_gid == wanted.group) return std::nullopt;
    const std::string as = model.empty()   ? "as the Target directory"
                           : model == name ? "as before"
                                           : "as " + Printable(shown_dir + model);
    return Printable(shown_dir + name) + " belongs to " +
           Printable(UserName(st.st_uid) + ":" + GroupName(st.st_gid)) + ", not to " +
           Printable(UserName(wanted.owner) + ":" + GroupName(wanted.group)) + " " + as +
           ": only root may give a file another owner.";
}

}  // namespace orb::swapper
