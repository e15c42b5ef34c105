// Where a run finds its screens: in the archive when one is set and holds the screen, otherwise
// loose in the Source directory. Names are found without regard to case. Nothing in the Source
// directory is ever written or deleted: archive screens go straight to the target.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "swapper/archive.h"
#include "swapper/directory_lookup.h"
#include "swapper/load.h"
#include "swapper/output.h"

namespace orb::swapper {

struct Screen {
    std::string origin;               // for the progress line: the archive's name or the loose file
    std::vector<std::uint8_t> bytes;  // an archive screen
    std::filesystem::path file;       // a loose screen
    bool from_archive = false;
};

class ScreenSource {
  public:
    ScreenSource(const SwapSettings& settings, Output& out);
    ~ScreenSource();

    bool has_archive() const { return !archive_name_.empty(); }
    const std::string& archive_name() const { return archive_name_; }

    // With an archive set: failure 251 when it is missing or empty in the Source directory, and
    // the archive opened and indexed on the first call. Nothing without an archive.
    void RequireArchive();

    // The screen named `title`, or nothing when it is neither in the archive nor loose (an empty
    // loose file counts as missing and stays). An archive entry that cannot be used is reported
    // with a line and counts as missing from the archive.
    std::optional<Screen> Find(std::string_view title);

    // The screen's bytes: the archive entry's, or the loose file's as read now.
    static std::vector<std::uint8_t> Bytes(const Screen& screen);

    // Puts `screen` in place as `destination`, never half written.
    static void Install(const Screen& screen, const std::filesystem::path& destination);

  private:
    std::optional<Screen> FindLoose(std::string_view title);

    const SwapSettings& settings_;
    Output& out_;
    std::string archive_name_;
    DirectoryIndex source_dir_;
    std::unique_ptr<ScreenArchive> archive_;
};

}  // namespace orb::swapper
