#include "swapper/run/screen_source.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "common/cp437.h"
#include "common/failure.h"
#include "common/file_io.h"
#include "common/utilities.h"
#include "swapper/run/file_names.h"

namespace orb::swapper {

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
    return archive.empty() ? PrintableName(settings.source)
                           : Printable(archive) + " or " + PrintableName(settings.source);
}

std::string NotFoundText(const ScreenLookup& lookup, const SwapSettings& settings) {
    if (lookup.unusable_entry.empty()) return Printable(lookup.title) + " is not in " + WhereScreensAre(settings);
    // "it cannot be unpacked (CRC error)" says its reason in brackets already.
    const std::string_view prefix = "it cannot be unpacked (";
    std::string why = lookup.unusable_problem;
    if (why.starts_with(prefix) && why.ends_with(")")) why = why.substr(prefix.size(), why.size() - prefix.size() - 1);
    return PrintableName(lookup.unusable_entry) + " in " + Printable(Trim(settings.record.archive_file)) +
           " cannot be unpacked (" + why + "), nor is it in " + PrintableName(settings.source);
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
            throw Failure(
                failure::kArchiveMissing, archive_name_,
                " Looked for " + Printable(archive_name_) + " in " + PrintableName(settings_.source) + ".");
        if (!TestFile(source_dir_.dir() / *found).holds_bytes())
            throw Failure(
                failure::kArchiveMissing, archive_name_,
                " " + PrintableName(*found) + " in " + PrintableName(settings_.source) + " is empty.");
        archive_ = std::make_unique<ScreenArchive>(source_dir_.dir() / *found);
    }
    required_ = true;
}

ScreenLookup ScreenSource::Find(std::string_view title) {
    Require();
    auto kept = found_.find(title);
    if (kept == found_.end())
        kept = found_
                   .emplace(std::string(title),
                            Found(title, archive_ ? archive_->Fetch(title) : ScreenArchive::Entry{}))
                   .first;
    return kept->second;
}

ScreenLookup ScreenSource::Found(std::string_view title, ScreenArchive::Entry entry) {
    ScreenLookup lookup;
    lookup.title = std::string(title);
    if (entry.state == ScreenArchive::State::kUnusable) {
        lookup.notes.push_back(PrintableName(entry.text) + " in " + Printable(archive_name_) +
                               " is skipped: " + entry.problem + ".");
        lookup.unusable_entry = entry.text;
        lookup.unusable_problem = entry.problem;
    } else if (entry.state == ScreenArchive::State::kRead && !entry.bytes.empty()) {
        Screen screen;
        screen.from_archive = true;
        screen.name = entry.text;
        screen.size = entry.bytes.size();
        screen.origin = NameText(archive_name_, NameEncoding::kCp437);
        screen.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(entry.bytes));
        lookup.screen = std::move(screen);
        return lookup;
    }
    lookup.screen = LooseScreen(title);
    return lookup;
}

std::optional<Screen> ScreenSource::LooseScreen(std::string_view title) {
    std::optional<std::string> name = source_dir_.Find(title);
    if (!name) return std::nullopt;
    std::filesystem::path file = source_dir_.dir() / *name;
    const FileFound found = TestFile(file);
    if (!found.holds_bytes()) return std::nullopt;
    Screen screen;
    screen.name = *name;
    screen.size = found.size;
    screen.origin = NameText(settings_.source, NameEncoding::kUtf8) + NameText(*name, NameEncoding::kUtf8);
    screen.file = std::move(file);
    return screen;
}

std::vector<std::uint8_t> ScreenSource::Bytes(const Screen& screen) {
    if (!screen.from_archive) return ReadWhole(screen.file);
    return screen.bytes ? *screen.bytes : std::vector<std::uint8_t>{};
}

}  // namespace orb::swapper
