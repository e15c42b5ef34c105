#include "swapper/run/screen_source.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "common/failure.h"
#include "common/file_io.h"
#include "common/utilities.h"
#include "swapper/run/file_names.h"

namespace orb::swapper {
namespace {

// A regular file of at least one byte; unlike FileExists, an empty file is left where it is.
std::optional<std::uint64_t> SizeIfHoldsBytes(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 1) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace

void RequireDirectory(const std::filesystem::path& dir, const std::string& shown) {
    std::string name = shown;
    if (name.size() > 1 && name.back() == '/') name.pop_back();
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) {
        const int err = errno;
        throw Failure(failure::kPathNotFound, name,
                      err == ENOENT ? "the directory does not exist"
                      : err == ENOTDIR ? "is not a directory"
                                       : std::strerror(err));
    }
    if (!S_ISDIR(st.st_mode)) throw Failure(failure::kPathNotFound, name, "is not a directory");
}

ScreenSource::ScreenSource(const SwapSettings& settings)
    : settings_(settings), archive_name_(Trim(settings.record.archive_file)), source_dir_(settings.source_dir) {}

ScreenSource::~ScreenSource() = default;

std::string WhereScreensAre(const SwapSettings& settings) {
    const std::string archive = Trim(settings.record.archive_file);
    return archive.empty() ? Printable(settings.source) : Printable(archive) + " or " + Printable(settings.source);
}

std::string NotFoundText(const ScreenLookup& lookup, const SwapSettings& settings) {
    if (lookup.unusable_entry.empty()) return Printable(lookup.title) + " is not in " + WhereScreensAre(settings);
    // "it cannot be unpacked (CRC error)" says its reason in brackets already.
    const std::string_view prefix = "it cannot be unpacked (";
    std::string why = lookup.unusable_problem;
    if (why.starts_with(prefix) && why.ends_with(")")) why = why.substr(prefix.size(), why.size() - prefix.size() - 1);
    return Printable(lookup.unusable_entry) + " in " + Printable(Trim(settings.record.archive_file)) +
           " cannot be unpacked (" + Printable(why) + "), nor is it in " + Printable(settings.source);
}

void ScreenSource::Require() {
    if (required_) return;
    RequireDirectory(source_dir_.dir(), settings_.source);
    if (has_archive()) {
        if (!IsPlainFileName(archive_name_))
            throw Failure(failure::kBadFileName, Printable(archive_name_),
                          "the archive must be a plain file name in the Source directory");
        std::optional<std::string> found = source_dir_.Find(archive_name_);
        // The fixed lines name HOLISCRN.ZIP whatever the archive is called; a third says which.
        if (!found)
            throw Failure(failure::kArchiveMissing, archive_name_,
                          " Looked for " + archive_name_ + " in " + settings_.source + ".");
        if (!SizeIfHoldsBytes(source_dir_.dir() / *found))
            throw Failure(failure::kArchiveMissing, archive_name_,
                          " " + *found + " in " + settings_.source + " is empty.");
        archive_ = std::make_unique<ScreenArchive>(source_dir_.dir() / *found);
    }
    required_ = true;
}

ScreenLookup ScreenSource::Find(std::string_view title) {
    Require();
    if (!remember_) return FromArchive(title, archive_ ? archive_->Fetch(title) : ScreenArchive::Entry{});
    auto it = remembered_.find(title);
    if (it == remembered_.end()) it = remembered_.emplace(std::string(title), Remembered{}).first;
    Remembered& kept = it->second;
    if (!kept.lookup && from_listing_ && kept.ahead != kNotAhead) {
        if (std::optional<ScreenArchive::Listing> listing = archive_->Look(title); listing && listing->plain) {
            ScreenLookup& lookup = kept.lookup.emplace();
            lookup.title = std::string(title);
            Screen& screen = lookup.screen.emplace();
            screen.from_archive = true;
            screen.name = std::move(listing->name);
            screen.size = listing->size;
            screen.origin = archive_name_;
            kept.listed = true;
        }
    }
    if (!kept.lookup) {
        ScreenArchive::Entry entry;
        if (kept.ahead != kNotAhead) {
            entry = ahead_->Take(std::exchange(kept.ahead, kNotAhead));
        } else if (archive_) {
            entry = archive_->Fetch(title);
        }
        kept.lookup = FromArchive(title, std::move(entry));
    }
    return *kept.lookup;
}

bool ScreenSource::ConfirmListing() {
    from_listing_ = false;
    bool as_listed = true;
    for (auto& [title, kept] : remembered_) {
        if (!kept.listed) continue;
        ScreenLookup found = FromArchive(title, ahead_->Take(std::exchange(kept.ahead, kNotAhead)));
        const Screen& listed = *kept.lookup->screen;
        as_listed = as_listed && found.screen && found.notes.empty() && found.screen->from_archive &&
                    found.screen->name == listed.name && found.screen->size == listed.size;
        kept.lookup = std::move(found);
        kept.listed = false;
    }
    return as_listed;
}

void ScreenSource::FindAhead(const std::vector<std::string>& titles, std::unique_ptr<ScreenArchive::ReadAhead> readers) {
    Require();
    if (!remember_ || !archive_ || !readers) return;
    std::vector<std::string> wanted;
    for (const std::string& title : titles) {
        Remembered& kept = remembered_.try_emplace(title).first->second;
        if (kept.lookup || kept.ahead != kNotAhead) continue;
        kept.ahead = wanted.size();
        wanted.push_back(title);
    }
    readers->Start(*archive_, std::move(wanted));
    ahead_ = std::move(readers);
}

ScreenLookup ScreenSource::FromArchive(std::string_view title, ScreenArchive::Entry entry) {
    ScreenLookup lookup;
    lookup.title = std::string(title);
    if (entry.state == ScreenArchive::State::kUnusable) {
        lookup.notes.push_back(Printable(entry.name) + " in " + Printable(archive_name_) + " is skipped: " +
                               entry.problem + ".");
        lookup.unusable_entry = entry.name;
        lookup.unusable_problem = entry.problem;
    } else if (entry.state == ScreenArchive::State::kRead && !entry.bytes.empty()) {
        Screen screen;
        screen.from_archive = true;
        screen.name = entry.name;
        screen.size = entry.bytes.size();
        screen.origin = archive_name_;
        screen.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(entry.bytes));
        lookup.screen = std::move(screen);
        return lookup;
    }
    lookup.screen = FindLoose(title);
    return lookup;
}

std::optional<Screen> ScreenSource::FindLoose(std::string_view title) {
    std::optional<std::string> name = source_dir_.Find(title);
    if (!name) return std::nullopt;
    std::filesystem::path file = source_dir_.dir() / *name;
    std::optional<std::uint64_t> size = SizeIfHoldsBytes(file);
    if (!size) return std::nullopt;
    Screen screen;
    screen.name = *name;
    screen.size = *size;
    screen.origin = settings_.source + *name;
    screen.file = std::move(file);
    return screen;
}

std::vector<std::uint8_t> ScreenSource::Bytes(const Screen& screen) {
    if (!screen.from_archive) return ReadWhole(screen.file);
    return screen.bytes ? *screen.bytes : std::vector<std::uint8_t>{};
}

}  // namespace orb::swapper
