// Finding files the way DOS did, without regard to letter case: the exact name first, then a name
// that differs only in case (the first of them in name order, so the choice is the same every run).
// The names asked for come from the data files, in code page 437; they find a file whose name
// spells the same text in UTF-8 or in code page 437 ("f\x88te.bbs" finds "FÊTE.BBS"), letter case
// ignored for the code page's letters as for ASCII.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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

// Lookups in a directory that does not change during the run (the Source directory): it is
// listed once, on the first lookup that needs more than the exact name.
class DirectoryIndex {
  public:
    explicit DirectoryIndex(std::filesystem::path dir) : dir_(std::move(dir)) {}

    // The name of the entry as it stands in the directory, or nothing.
    std::optional<std::string> Find(std::string_view name);
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
    bool listed_ = false;
    std::unordered_map<std::string, std::string> by_key_;  // caseless key -> first in name order
};

}  // namespace orb::swapper
