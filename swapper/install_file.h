// Putting a display file in place so that the BBS never sees half of it: the new file is written
// beside its final place under a hidden temporary name and swapped in for it once complete.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace orb::swapper {

class PendingFile {
  public:
    // Creates the temporary file in the destination's directory. A directory that does not
    // exist is failure 76 (path not found) naming it; other errors are the system's.
    explicit PendingFile(const std::filesystem::path& destination);
    // Removes the temporary file unless Commit succeeded.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    void Write(std::span<const std::uint8_t> bytes);
    // Gives the file the usual mode and puts it in the destination's place, in one step: a file
    // already there goes with it. It is not flushed to disk
    // file by file: like a copy, a display file is only as durable as the file system makes it,
    // and the next run makes it again; what the swap guarantees is that no reader ever sees
    // half of it.
    void Commit();

  private:
    std::filesystem::path destination_;
    std::string temp_;
    int fd_ = -1;
    bool committed_ = false;
};

// The destination becomes a copy of `bytes`.
void InstallBytes(const std::filesystem::path& destination, std::span<const std::uint8_t> bytes);

// The destination becomes a copy of the file `source`.
void InstallCopy(const std::filesystem::path& source, const std::filesystem::path& destination);

}  // namespace orb::swapper
