// The screen archive in the Source directory (by convention HOLISCRN.ZIP), read in-process. It is
// opened once per run and its entries are indexed by file name, folders ignored, so every screen
// is found without scanning or extracting the archive again.
//
// A run needs a handful of entries from archives of up to tens of thousands: the central
// directory is read here (zip_directory.h) and stored and deflated entries are unpacked with zlib
// straight from the file (unpack_entry.h). libzip is loaded only for what is left to it: an
// archive the reader here does not take, read whole, or an entry of another method (bzip2).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "swapper/archive/entry_index.h"
#include "swapper/archive/unpack_entry.h"
#include "swapper/archive/zip_directory.h"

namespace orb::swapper {

// libzip's soname, and the Debian package that holds it, for messages.
inline constexpr const char* kLibzipLibrary = "libzip.so.4";
inline constexpr const char* kLibzipPackage = "libzip4";

class LibzipArchive;
struct Libzip;

class ScreenArchive {
  public:
    // Entries larger than this, by their declared size or by what they really unpack to, are
    // refused: a screen is never that big, and a damaged or hostile archive must not fill the disk.
    static constexpr std::uint64_t kMaxEntrySize = 16u << 20;

    enum class Reading {
        kQuick,   // the central directory read here, what it leaves to libzip loaded when needed
        kLibzip,  // libzip reads the whole archive
    };

    // Opens the archive and builds the index. A file that is not a readable ZIP archive, or one
    // that needs libzip when it cannot be loaded, is a platform failure naming the file.
    // `reading` kLibzip is for comparing the two ways; `libzip` is the library loaded when needed.
    explicit ScreenArchive(const std::filesystem::path& file, Reading reading = Reading::kQuick,
                           std::string libzip = kLibzipLibrary);
    ~ScreenArchive();
    ScreenArchive(const ScreenArchive&) = delete;
    ScreenArchive& operator=(const ScreenArchive&) = delete;

    enum class State { kAbsent, kUnusable, kRead };
    struct Entry {
        State state = State::kAbsent;
        std::string name;                 // the entry's full name in the archive
        std::string text;                 // that name's text, in UTF-8
        std::vector<std::uint8_t> bytes;  // when read
        std::string problem;              // when unusable: why, for a message
    };

    // The entry whose file name is `name`: the exact name first, then one that differs only in
    // case; the first such entry in archive order. Encrypted entries, entries packed with a method
    // that cannot be unpacked here, damaged ones and oversized ones come back unusable.
    Entry Fetch(std::string_view name);

    std::size_t entry_count() const { return index_.size(); }
    // Whether the reader here took the archive (kLibzip asked for, or refused, it did not).
    bool read_quickly() const { return directory_.has_value(); }
    // Whether libzip has been loaded for this archive.
    bool loaded_libzip() const { return libzip_ != nullptr; }

  private:
    // Entry `index` of the directory read here.
    UnpackedEntry Unpack(std::size_t index);
    // The archive read whole by libzip, opened on first need; nothing when libzip cannot be
    // loaded, with `why` saying so. Failures as the constructor's.
    LibzipArchive* Whole(std::string& why);

    std::filesystem::path file_;
    std::string libzip_library_;
    int fd_ = -1;
    std::optional<ZipDirectory> directory_;
    std::unique_ptr<Libzip> libzip_;
    std::unique_ptr<LibzipArchive> whole_;
    EntryIndex index_;
};

}  // namespace orb::swapper
