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

// A directory's names read once per run and kept by their caseless key, every letter-case variant
// of a name under the same key, so that each lookup after the read is one probe whatever the size
// of the directory. Changes to the directory after the read are not seen: a run plans against the
// directory as it found it.
class DirectoryIndex {
  public:
    // What the directory listing says an entry is, without a further look at it.
    enum class Kind { kFileOrLink, kOther, kUnknown };

    explicit DirectoryIndex(std::filesystem::path dir) : dir_(std::move(dir)) {}

    const std::filesystem::path& dir() const { return dir_; }

    // Reads the directory now unless it has been read; every lookup below reads it first when
    // it needs to. A directory that cannot be read has no names, and Find then looks for the
    // exact spellings one by one.
    void Read() const;

    // The names that equal `name` without regard to case: the exact name first when present (its
    // bytes, then its UTF-8 spelling), then the others in name order.
    std::vector<std::string> Variants(std::string_view name) const;

    // The name of the entry as it stands in the directory, or nothing: the first of Variants.
    // Until the directory has been read, the exact spellings are looked for first, so that a
    // name found as it is costs no read of the whole directory.
    std::optional<std::string> Find(std::string_view name) const;

    // Whether an entry of exactly this name is there.
    bool Contains(std::string_view name) const { return Locate(name) != nullptr; }

    // What the listing said `name` (a name it holds) is; kUnknown when the file system did not
    // say, or for a name it does not hold.
    Kind KindOf(std::string_view name) const;

    // The names that start with `c` (a hidden name starts with "."), in no particular order.
    std::vector<std::string> NamesStartingWith(char c) const;

  private:
    // The names are kept in one buffer and found through an open-addressed table of entry
    // numbers by the hash of their caseless key: a few bytes per name and no allocation of its
    // own, since a big folder's every name passes through here once per run.
    struct Entry {
        std::uint32_t at;    // where the name starts in names_
        std::uint16_t size;  // its length
        Kind kind;
        std::uint32_t hash;
    };

    std::string_view NameOf(const Entry& e) const { return std::string_view(names_).substr(e.at, e.size); }
    void Insert(std::string_view name, Kind kind) const;
    // The entry named exactly `name`, or nullptr.
    const Entry* Locate(std::string_view name) const;
    // Calls `f` with every entry whose caseless key is `key`.
    template <typename F>
    void ForEachWithKey(const std::string& key, F f) const;

    std::filesystem::path dir_;
    // Filled by the first lookup that needs the listing.
    mutable bool read_ = false;
    mutable bool readable_ = false;
    mutable std::string names_;
    mutable std::vector<Entry> entries_;
    mutable std::vector<std::uint32_t> slots_;  // entry number + 1, 0 when free
};

}  // namespace orb::swapper
