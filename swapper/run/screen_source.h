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
    std::string name;                 // the archive entry's full name, or the loose file's name
    std::uint64_t size = 0;           // its bytes as found
    std::string origin;               // for the progress line: the archive's name or the loose file
    // An archive screen's, shared by the copies of a plan made for many nights.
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
    // entry that cannot be used counts as missing from the archive, with a note saying why.
    ScreenLookup Find(std::string_view title);

    // From now on every lookup is kept and a title asked for again gets the same answer without
    // looking again (for planning many days from the same files).
    void RememberLookups() { remember_ = true; }

    // With lookups remembered: the archive entries of `titles`, in the order they will be looked
    // up, are unpacked ahead by `readers` (ScreenArchive::ReadAhead, started beforehand) while the
    // caller goes on. Once.
    void FindAhead(const std::vector<std::string>& titles, std::unique_ptr<ScreenArchive::ReadAhead> readers);

    // With entries read ahead: until ConfirmListing, a lookup of one still being unpacked is
    // answered with what the archive's directory lists, when that is a plain entry, so that the
    // caller need not wait for it (its bytes are not there yet).
    void AnswerFromListing() { from_listing_ = true; }
    // Waits for the entries answered so, puts what was found in their place, and says whether
    // each unpacked as listed (else what was planned from the listing is not to be trusted).
    bool ConfirmListing();

    // The screen's bytes: the archive entry's, or the loose file's as read now.
    static std::vector<std::uint8_t> Bytes(const Screen& screen);

  private:
    std::optional<Screen> FindLoose(std::string_view title);
    // The lookup of `title` from what the archive holds under that name, else loose.
    ScreenLookup FromArchive(std::string_view title, ScreenArchive::Entry entry);

    const SwapSettings& settings_;
    std::string archive_name_;
    DirectoryIndex source_dir_;
    bool required_ = false;
    std::unique_ptr<ScreenArchive> archive_;
    bool remember_ = false;
    struct Remembered {
        std::optional<ScreenLookup> lookup;  // once looked up
        std::size_t ahead = kNotAhead;       // its place in ahead_, while it is to be taken from there
        bool listed = false;                 // the lookup is what the directory lists, until confirmed
    };
    static constexpr std::size_t kNotAhead = SIZE_MAX;
    struct TitleHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view title) const noexcept { return std::hash<std::string_view>()(title); }
    };
    std::unordered_map<std::string, Remembered, TitleHash, std::equal_to<>> remembered_;
    std::unique_ptr<ScreenArchive::ReadAhead> ahead_;  // stopped before the archive closes
    bool from_listing_ = false;
};

// Where screens are looked for, for messages: "NAME.ZIP or SRC/", or "SRC/" without an archive.
std::string WhereScreensAre(const SwapSettings& settings);

// Failure 76 unless `dir` is an existing directory; `shown` names it in the message.
void RequireDirectory(const std::filesystem::path& dir, const std::string& shown);

}  // namespace orb::swapper
