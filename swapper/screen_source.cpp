#include "swapper/screen_source.h"

#include <sys/stat.h>

#include "common/failure.h"
#include "common/file_io.h"
#include "common/utilities.h"
#include "swapper/file_names.h"
#include "swapper/install_file.h"

namespace orb::swapper {
namespace {

// A regular file of at least one byte; unlike FileExists, an empty file is left where it is.
bool HoldsBytes(const std::filesystem::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 1;
}

}  // namespace

ScreenSource::ScreenSource(const SwapSettings& settings, Output& out)
    : settings_(settings),
      out_(out),
      archive_name_(Trim(settings.record.archive_file)),
      source_dir_(settings.source) {}

ScreenSource::~ScreenSource() = default;

void ScreenSource::RequireArchive() {
    if (!has_archive() || archive_) return;
    if (!IsPlainFileName(archive_name_))
        throw Failure(failure::kBadFileName, Printable(archive_name_),
                      "the archive must be a plain file name in the Source directory");
    std::optional<std::string> found = source_dir_.Find(archive_name_);
    if (!found || !HoldsBytes(source_dir_.dir() / *found)) throw Failure(failure::kArchiveMissing);
    archive_ = std::make_unique<ScreenArchive>(source_dir_.dir() / *found);
}

std::optional<Screen> ScreenSource::Find(std::string_view title) {
    if (archive_) {
        ScreenArchive::Entry entry = archive_->Fetch(title);
        if (entry.state == ScreenArchive::State::kUnusable) {
            out_.Line(Printable(entry.name) + " in " + Printable(archive_name_) +
                      " is skipped: " + entry.problem + ".");
        } else if (entry.state == ScreenArchive::State::kRead && !entry.bytes.empty()) {
            Screen screen;
            screen.origin = archive_name_;
            screen.bytes = std::move(entry.bytes);
            screen.from_archive = true;
            return screen;
        }
    }
    return FindLoose(title);
}

std::optional<Screen> ScreenSource::FindLoose(std::string_view title) {
    std::optional<std::string> name = source_dir_.Find(title);
    if (!name) return std::nullopt;
    std::filesystem::path file = source_dir_.dir() / *name;
    if (!HoldsBytes(file)) return std::nullopt;
    Screen screen;
    screen.origin = settings_.source + *name;
    screen.file = std::move(file);
    return screen;
}

std::vector<std::uint8_t> ScreenSource::Bytes(const Screen& screen) {
    return screen.from_archive ? screen.bytes : ReadWhole(screen.file);
}

void ScreenSource::Install(const Screen& screen, const std::filesystem::path& destination) {
    if (screen.from_archive) {
        InstallBytes(destination, screen.bytes);
    } else {
        InstallCopy(screen.file, destination);
    }
}

}  // namespace orb::swapper
