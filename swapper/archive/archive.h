// The screen archive in the Source directory (by convention HOLISCRN.ZIP), read in-process with
// libzip. It is opened once per run and its entries are indexed by file name, folders ignored, so
// every screen is found without scanning or extracting the archive again.
//
// A run needs a handful of entries from archives of up to tens of thousands, so the central
// directory is read here (zip_directory.h) and libzip is handed one entry at a time, as an
// archive of its own: it still unpacks, checks the CRC and judges encryption and methods. An
// archive the quick reader does not take, or an entry it does not, is left to libzip whole.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "swapper/archive/entry_index.h"
#include "swapper/archive/zip_directory.h"

struct zip;

namespace orb::swapper {

class ScreenArchive {
  public:
    // Entries larger than this, by their declared size or by what they really unpack to, are
    // refused: a screen is never that big, and a damaged or hostile archive must not fill the disk.
    static constexpr std::uint64_t kMaxEntrySize = 16u << 20;

    enum class Reading {
        kQuick,   // the central directory read here, libzip given one entry at a time
        kLibzip,  // libzip opens the whole archive
    };

    // Opens the archive and builds the index. A file that is not a readable ZIP archive is a
    // platform failure naming the file. `reading` kLibzip is for comparing the two ways.
    explicit ScreenArchive(const std::filesystem::path& file, Reading reading = Reading::kQuick);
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
    // libzip cannot unpack, damaged ones and oversized ones come back unusable.
    Entry Fetch(std::string_view name);

    // What the central directory says of the entry Fetch(name) takes, without unpacking it:
    // nothing when there is none. `plain` when it is stored or deflated, not encrypted, and of a
    // size Fetch takes: then it unpacks to `size` bytes unless it is damaged.
    struct Listing {
        std::string name;  // the entry's full name
        std::uint64_t size = 0;
        bool plain = false;
    };
    std::optional<Listing> Look(std::string_view name) const;

    // Fetch for each of `names`, in that order (for planning many days at once).
    std::vector<Entry> FetchAll(const std::vector<std::string>& names);

    // Archive entries unpacked ahead of need on threads of its own while the caller goes on; Take
    // gets each when it is needed. The entries that lie near each other in the file are read in
    // one go, and those the quick reader hands over go to libzip a few at a time as one archive.
    class ReadAhead {
      public:
        // Starts `threads` threads, which wait for Start: made before the archive is opened, their
        // start (slow on a virtual machine) is over by the time there is work for them.
        explicit ReadAhead(unsigned threads);
        ~ReadAhead();  // what the threads have not begun is left undone
        ReadAhead(const ReadAhead&) = delete;
        ReadAhead& operator=(const ReadAhead&) = delete;

        // Once: the threads unpack the entries of `names` of `archive` (which must outlive this),
        // in that order.
        void Start(ScreenArchive& archive, std::vector<std::string> names);

        // Fetch(names[i]), once for each i: unpacked here when no thread has begun it, else
        // waited for. What a thread met (out of memory) is thrown here.
        Entry Take(std::size_t i);

      private:
        struct Slot;
        void Work();
        // The entries of names_[i] for each of `which`, as far as they can be fetched on any thread.
        void Unpack(std::span<const std::size_t> which) const;

        ScreenArchive* archive_ = nullptr;
        std::vector<std::string> names_;
        std::unique_ptr<Slot[]> slots_;
        std::mutex lock_;  // for waiting: over started_, and the waits for slots
        std::condition_variable started_or_stopping_;
        std::condition_variable slot_done_;
        bool started_ = false;
        std::atomic<bool> stopping_ = false;
        std::atomic<std::size_t> next_ = 0;  // the first slot no thread has looked at
        std::atomic<int> waiting_ = 0;       // Takes waiting for a slot
        std::shared_ptr<void> utc_;  // the time zone pinned while the threads work
        std::thread first_;                 // which starts the others
        std::vector<std::thread> others_;
    };

    std::size_t entry_count() const { return index_.size(); }
    // Whether the quick reader took the archive (kLibzip asked for, or refused, it did not).
    bool read_quickly() const { return directory_.has_value(); }

  private:
    // Entry `index` read through a single-entry archive of its own; false (entry untouched) when
    // the quick reader cannot hand it over and it is left to the whole archive. Safe to call on
    // several threads at once.
    bool FetchAlone(std::size_t index, Entry& entry) const;

    // Opens the whole archive with libzip, on first need; failures as the constructor's.
    zip* Whole();

    std::filesystem::path file_;
    int fd_ = -1;
    std::optional<ZipDirectory> directory_;
    zip* archive_ = nullptr;
    EntryIndex index_;
};

}  // namespace orb::swapper
