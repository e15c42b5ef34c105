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
#include <unordered_map>
#include <vector>

#include "swapper/archive/archive.h"
#include "swapper/archive/directory_lookup.h"
#include "swapper/run/load.h"

namespace orb::swapper {

struct Screen {
    bool from_archive = false;
    // The archive entry's full name (its text in UTF-8), or the loose file's name as the Source
    // directory spells it.
    std::string name;
    std::uint64_t size = 0;           // its bytes as found
    std::string origin;               // for the progress line: the archive's name or the loose file, in UTF-8
    // An archive screen's, shared with the lookup kept for the next time it is asked for.
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::filesystem::path file;       // a loose screen
};

struct ScreenLookup {
    std::string title;             // the name looked for
    std::optional<Screen> screen;  // nothing when it is neither in the archive nor loose
    // Lines about archive entries of that name that could not be used (and so count as missing).
    std::vector<std::string> notes;
    // The entry of that name that could not be used, and why ("it is encrypted").
    std::string unusable_entry;
    std::string unusable_problem;
};

// For a screen found nowhere: "NAME is not in WHERE", or, when the archive holds an entry of that
// name that could not be used, "ENTRY in ARCHIVE cannot be unpacked (WHY), nor is it in SRC/" (the
// archive's note is then said in this line).
std::string NotFoundText(const ScreenLookup& lookup, const SwapSettings& settings);

class ScreenSource {
  public:
    explicit ScreenSource(const SwapSettings& settings);
    ~ScreenSource();

    bool has_archive() const { return !archive_name_.empty(); }
    const std::string& archive_name() const { return archive_name_; }

    // Before the first lookup: failure 76 when the Source Path is not an existing directory; with
    // an archive set, failure 251 when it is missing or empty there, and the archive opened and
    // indexed.
    void Require();

    // The screen named `title`. An empty loose file counts as missing and stays; an archive
    // entry that cannot be used counts as missing from the archive, with a note saying why. Each
    // title is looked up once: asked again (a check plans a year of nights), it gets the same
    // answer.
    ScreenLookup Find(std::string_view title);

    // The screen's bytes: the archive entry's, or the loose file's as read now.
    static std::vector<std::uint8_t> Bytes(const Screen& screen);

  private:
    std::optional<Screen> LooseScreen(std::string_view title);
    // What was found of `title`: the archive's entry when it can be used, else the loose file.
    ScreenLookup Found(std::string_view title, ScreenArchive::Entry entry);

    const SwapSettings& settings_;
    std::string archive_name_;
    DirectoryIndex source_dir_;
    bool required_ = false;
    std::unique_ptr<ScreenArchive> archive_;
    struct TitleHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view title) const noexcept { return std::hash<std::string_view>()(title); }
    };
    std::unordered_map<std::string, ScreenLookup, TitleHash, std::equal_to<>> found_;
};

// Where screens are looked for, for messages: "NAME.ZIP or SRC/", or "SRC/" without an archive.
std::string WhereScreensAre(const SwapSettings& settings);

// Failure 76 unless `dir` is an existing directory; `shown` names it in the message.
void RequireDirectory(const std::filesystem::path& dir, const std::string& shown);

}  // namespace orb::swapper
