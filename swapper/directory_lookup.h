// Finding files the way DOS did, without regard to letter case: the exact name first, then a name
// that differs only in case (the first of them in name order, so the choice is the same every run).
// The names asked for come from the data files, in code page 437; they find a file whose name
// spells the same text in UTF-8 or in code page 437 ("f\x88te.bbs" finds "FÊTE.BBS"), letter case
// ignored for the code page's letters as for ASCII.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orb::swapper {

// The names in `dir`, sorted; none when it cannot be read.
std::vector<std::string> ListDirectory(const std::filesystem::path& dir);

// The names of `listing` (sorted) that equal `name` without regard to case: the exact name first
// when present (its bytes, then its UTF-8 spelling), then the others in name order.
std::vector<std::string> CaseVariants(const std::vector<std::string>& listing, std::string_view name);

// Every entry of `dir` whose name equals `name` without regard to case: the exact name first when
// present, then the others in name order. A directory that cannot be read has none.
std::vector<std::string> CaseVariants(const std::filesystem::path& dir, std::string_view name);

// A directory's names read once per run and kept by their caseless key, every letter-case variant
// of a name under the same key, so that each lookup after the read is one probe whatever the size
// of the directory. The run's own changes to the directory are told to it (Added, Removed); other
// changes during the run are not seen.
class DirectoryIndex {
  public:
    // What the directory listing says an entry is, without a further look at it.
    enum class Kind { kFileOrLink, kOther, kUnknown };

    explicit DirectoryIndex(std::filesystem::path dir) : dir_(std::move(dir)) {}

    const std::filesystem::path& dir() const { return dir_; }

    // Reads the directory now unless it has been read. A directory that cannot be read has no
    // names, and Find then looks for the exact spellings one by one.
    void Read();

    // The names that equal `name` without regard to case, as CaseVariants gives them. Reads the
    // directory first when it has not been read.
    std::vector<std::string> Variants(std::string_view name);

    // The name of the entry as it stands in the directory, or nothing: the first of Variants.
    // Until the directory has been read, the exact spellings are looked for first, so that a
    // name found as it is costs no read of the whole directory.
    std::optional<std::string> Find(std::string_view name);

    // What the listing said `name` (a name it holds) is; kUnknown for a name added since, or
    // when the file system did not say.
    Kind KindOf(const std::string& name);

    // The names that start with `c` (a hidden name starts with "."), in no particular order.
    std::vector<std::string> NamesStartingWith(char c);

    // The run has created `name` in the directory, or removed it.
    void Added(const std::string& name, Kind kind = Kind::kUnknown);
    void Removed(const std::string& name);

  private:
    // The names are kept in one buffer and found through an open-addressed table of entry
    // numbers by the hash of their caseless key: a few bytes per name and no allocation of its
    // own, since a big folder's every name passes through here once per run.
    struct Entry {
        std::uint32_t at;    // where the name starts in names_
        std::uint16_t size;  // its length
        Kind kind;
        bool gone;  // removed by the run
        std::uint32_t hash;
    };

    std::string_view NameOf(const Entry& e) const { return std::string_view(names_).substr(e.at, e.size); }
    void Insert(std::string_view name, Kind kind);
    // The entry named exactly `name`, or nullptr.
    Entry* Locate(std::string_view name);
    // Calls `f` with every entry whose caseless key is `key`.
    template <typename F>
    void ForEachWithKey(const std::string& key, F f) const;

    std::filesystem::path dir_;
    bool read_ = false;
    bool readable_ = false;
    std::string names_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> slots_;  // entry number + 1, 0 when free
};

}  // namespace orb::swapper
