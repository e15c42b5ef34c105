#include "swapper/install_screens.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "common/failure.h"
#include "common/utilities.h"
#include "swapper/clear_screen.h"
#include "swapper/directory_lookup.h"
#include "swapper/file_names.h"
#include "swapper/install_file.h"

namespace orb::swapper {
namespace {

bool IsFileOrLink(const std::filesystem::path& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode));
}

void Remove(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (ec) throw FailureFromErrno(ec.value(), file.string());
}

// Step one for a target: its display files of the three types, named name.type in any letter
// case, are to go (an empty one is removed by the existence test itself). Their names are kept, so
// that a new file keeps the exact name of the one it replaces ("logon.ans" stays "logon.ans").
// A file that a new one replaces goes in the same step, so the BBS never finds it missing; the
// others are removed once the target's screens are in place.
class OldDisplayFiles {
  public:
    OldDisplayFiles(const std::string& name, const SwapSettings& settings, Output& out)
        : name_(name), dir_(settings.target), listing_(ListDirectory(dir_)) {
        const Settings& s = settings.record;
        for (const std::string& stored : {s.ascii_screen, s.ansi_screen, s.graphic_screen}) {
            std::string file_name = name + "." + Trim(stored);
            if (!IsPlainFileName(file_name)) {
                out.Line("File type " + Printable(Trim(stored)) +
                         " does not make a plain file name; skipped.");
                continue;
            }
            for (const std::string& variant : CaseVariants(listing_, file_name)) {
                std::filesystem::path file = dir_ / variant;
                if (!IsFileOrLink(file)) continue;
                kept_.try_emplace(ToUpper(file_name), variant);
                if (FileExists(file)) doomed_.insert(variant);
            }
        }
    }

    // The name a new display file of `type` gets: that of the file it replaces when there was
    // one, else name + "." + the upper-cased type.
    std::string NameFor(const std::string& type) const {
        std::string file_name = name_ + "." + type;
        if (auto it = kept_.find(ToUpper(file_name)); it != kept_.end()) return it->second;
        for (const std::string& variant : CaseVariants(listing_, file_name))
            if (IsFileOrLink(dir_ / variant)) return variant;
        return name_ + "." + ToUpper(type);
    }

    // `file_name` has been replaced by a new display file.
    void Replaced(const std::string& file_name) { doomed_.erase(file_name); }

    // Removes the old display files that no new one replaced.
    void RemoveTheRest() {
        for (const std::string& variant : doomed_) Remove(dir_ / variant);
        doomed_.clear();
    }

  private:
    std::string name_;
    std::filesystem::path dir_;
    std::vector<std::string> listing_;         // the Target directory before the swap
    std::map<std::string, std::string> kept_;  // upper-cased name.type -> the name it had
    std::set<std::string> doomed_;             // old display files still to be removed
};

std::string Describe(const Screen& screen, std::string_view title) {
    return screen.from_archive ? Printable(title) + " from " + Printable(screen.origin)
                               : Printable(screen.origin);
}

// Installs `title` as the target's display file of `type`; returns whether such a screen was
// found. The chosen screen itself (`with_clear_screen`) gets the package's clear-screen line in the
// same write, so the file never stands in the display directory without it.
bool InstallScreen(std::string_view title, const std::string& type, bool with_clear_screen, OldDisplayFiles& old,
                   const SwapSettings& settings, ScreenSource& screens, Output& out) {
    if (screens.has_archive()) {
        screens.RequireArchive();
        out.Line(Printable(title));
    }
    std::optional<Screen> screen = screens.Find(title);
    if (!screen) return false;
    std::string display_name = old.NameFor(type);
    std::filesystem::path destination = std::filesystem::path(settings.target) / display_name;

    std::optional<Failure> too_long;
    std::optional<std::string> header = with_clear_screen ? ClearScreenHeader(title, settings) : std::nullopt;
    if (header) {
        std::vector<std::uint8_t> bytes = ScreenSource::Bytes(*screen);
        try {
            bytes = WithHeaderLine(bytes, *header);
        } catch (const Failure& failure) {
            too_long = failure;  // the screen goes in as it is, then the run stops
        }
        InstallBytes(destination, bytes);
    } else {
        ScreenSource::Install(*screen, destination);
    }
    old.Replaced(display_name);
    out.Line("Copied " + Describe(*screen, title) + " to " + Printable(settings.target + display_name));
    if (with_clear_screen) {
        PrintClearScreenLines(title, out);
        if (too_long) throw *too_long;
    }
    return true;
}

}  // namespace

void SwapTarget(const TargetRecord& target, std::string_view chosen, const SwapSettings& settings,
                ScreenSource& screens, Output& out) {
    const std::string name = Trim(target.target_name);
    if (name.empty() || target.on_off != 1) return;
    out.Line(std::string("!") + Printable(name) + "!");
    if (!IsPlainFileName(name)) {
        out.Line("Target name " + Printable(name) + " is not a plain file name; target skipped.");
        return;
    }
    const std::string title = Trim(chosen);
    if (!title.empty() && !IsPlainFileName(title)) {
        out.Line("Screen title " + Printable(title) + " is not a plain file name; " + name +
                 " left as it is.");
        return;
    }

    OldDisplayFiles old(name, settings, out);
    if (title.empty()) {
        old.RemoveTheRest();
        return;
    }

    const std::string type = ScreenFileType(title);
    const std::string& graphic = settings.record.graphic_screen;
    if (type != ToUpper(graphic) && settings.record.graphic_support == 1) {
        std::string companion =
            title.substr(0, title.size() - std::min<std::size_t>(3, title.size())) + Trim(graphic);
        if (IsPlainFileName(companion)) {
            InstallScreen(companion, Trim(graphic), false, old, settings, screens, out);
        } else {
            out.Line("Graphic companion " + Printable(companion) + " is not a plain file name; skipped.");
        }
    }

    const bool with_clear_screen = !Trim(settings.codes.cls).empty();
    if (!InstallScreen(title, type, with_clear_screen, old, settings, screens, out)) {
        std::string where = screens.has_archive()
                                ? Printable(screens.archive_name()) + " or " + settings.source
                                : settings.source;
        out.Line(Printable(title) + " is not in " + Printable(where) + "; " + name + " is left without it.");
    }
    old.RemoveTheRest();
}

void SwapScreens(const Targets& targets, const Chosen& chosen, const SwapSettings& settings,
                 ScreenSource& screens, Output& out) {
    for (std::size_t t = 0; t < targets.size(); ++t)
        SwapTarget(targets[t], chosen[t], settings, screens, out);
}

}  // namespace orb::swapper
