// The board's own display files, kept before a run replaces or removes them. A display file that
// is not what orbent itself last wrote under its name is copied first into originals/ in the
// working directory, under its exact name, with its owner and mode; a later, different version
// goes beside it ("logon.asc.~2~", as cp --backup=numbered names them), never over it, and a
// version kept already is not kept again. A symbolic link is kept as a link to the same place.
// What orbent last wrote under each name is noted in WRITTEN.SUM beside the data files, as
// sha256sum prints it ("HASH  NAME"): `sha256sum -c` run in the Target directory tells which
// display files are still as orbent wrote them.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "swapper/run/plan.h"

namespace orb::swapper {

inline constexpr const char* kOriginalsFolder = "originals";
inline constexpr const char* kWrittenFile = "WRITTEN.SUM";

// One display file to keep, as read.
struct KeptCopy {
    std::string display_name;  // in the Target directory
    std::string kept_name;     // in originals/
    bool link = false;
    std::vector<std::uint8_t> bytes;  // the file's bytes, or where the link points
    FileOwnership ownership;
};

// Removes the temporary files that a killed run left in originals/ of working directory `dir`
// (every hidden ".NAME.XXXXXX" there is one), once stale as RemoveLeftoverTemporaries has it.
void RemoveLeftoverCopies(const std::filesystem::path& dir, std::time_t now);

// The display files a target's plan replaces or removes, in the order the run changes them.
std::vector<std::string> FilesItChanges(const TargetPlan& target);

class Originals {
  public:
    // The store of the working directory `dir` (the process's own when empty), with WRITTEN.SUM
    // read. A record that cannot be read counts as empty: more is kept, nothing is lost.
    explicit Originals(const std::filesystem::path& dir);

    // A kept copy as the run's lines name it: "originals/NAME".
    static std::string Shown(const std::string& kept_name);

    // The copies that keeping the display files `names` of `target_dir` takes: each that is a file
    // or a link and neither what the run last wrote under that name nor a version kept already,
    // with the name it gets. Changes nothing. A display file that cannot be read is a failure
    // naming it.
    std::vector<KeptCopy> CopiesFor(const std::filesystem::path& target_dir,
                                    const std::vector<std::string>& names) const;

    // Makes the copy, whole, under its kept name or, should that have been taken meanwhile, the
    // next free one (`copy.kept_name` then says which). Failures are thrown.
    void Keep(KeptCopy& copy) const;
    // The copies made so far on disk for good: a crash after this leaves them all.
    void Sync() const;

    // What the run wrote under display file `name`, or that it removed it.
    void Wrote(const std::string& name, std::span<const std::uint8_t> bytes);
    void Removed(const std::string& name);
    // Saves WRITTEN.SUM when it changed, atomically. Failures are thrown.
    void Save();

  private:
    std::filesystem::path folder_;
    std::filesystem::path record_;
    std::map<std::string, std::string> written_;  // display file name -> SHA-256 in hexadecimal
    bool changed_ = false;
};

}  // namespace orb::swapper
