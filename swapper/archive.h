// The screen archive in the Source directory (by convention HOLISCRN.ZIP), read in-process with
// libzip. It is opened once per run and its entries are indexed by file name, folders ignored, so
// every screen is found without scanning or extracting the archive again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace orb::swapper {

class ScreenArchive {
  public:
    // Entries larger than this, by their declared size or by what they really unpack to, are
    // refused: a screen is never that big, and a damaged or hostile archive must not fill the disk.
    static constexpr std::uint64_t kMaxEntrySize = 16u << 20;

    // Opens the archive and builds the index. A file that is not a readable ZIP archive is a
    // platform failure naming the file.
    explicit ScreenArchive(const std::filesystem::path& file);
    ~ScreenArchive();
    ScreenArchive(const ScreenArchive&) = delete;
    ScreenArchive& operator=(const ScreenArchive&) = delete;

    enum class State { kAbsent, kUnusable, kRead };
    struct Entry {
        State state = State::kAbsent;
        std::string name;                 // the entry's full name in the archive
        std::vector<std::uint8_t> bytes;  // when read
        std::string problem;              // when unusable: why, for a message
    };

    // The entry whose file name is `name`: the exact name first, then one that differs only in
    // case; the first such entry in archive order. Encrypted entries, entries packed with a method
    // libzip cannot unpack, damaged ones and oversized ones come back unusable.
    Entry Fetch(std::string_view name) const;

    std::size_t entry_count() const { return entry_count_; }

  private:
    struct IndexEntry {
        std::string upper_name;  // the file name without folders, upper-cased
        std::uint64_t index;     // the entry's number in the archive
        bool operator<(const IndexEntry& other) const {
            return upper_name != other.upper_name ? upper_name < other.upper_name : index < other.index;
        }
    };

    std::optional<std::uint64_t> Find(std::string_view name) const;

    zip* archive_ = nullptr;
    std::filesystem::path file_;
    std::size_t entry_count_ = 0;
    std::vector<IndexEntry> index_;  // sorted: one allocation, searched by halves
};

}  // namespace orb::swapper
