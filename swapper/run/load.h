// Loading what one run works with: the settings with the BBS package's codes, and the ten targets.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/data_files.h"
#include "common/records.h"

namespace orb::swapper {

// The clear-screen and colour codes that a BBS package understands.
struct ScreenCodes {
    std::string cls;     // at most 5 characters
    std::string colour;  // at most 6 characters
    bool operator==(const ScreenCodes&) const = default;
};
ScreenCodes CodesForPackage(int bbs_type);

// A Source or Target Path as the run uses it: trimmed, "\" read as "/", ending in "/". A blank
// path is the working directory ("./"). Held at full length: the field's 30 characters do not cut
// the separator off.
std::string NormalisePath(std::string_view stored);

// `path` as seen from the working directory `dir` (the process's own when empty).
std::filesystem::path InDirectory(const std::filesystem::path& dir, const std::filesystem::path& path);

// The existence test of the data files without its side effect: a file of no bytes counts as
// missing, and is noted for the run to delete when it acts (a report only says it would).
class ExistenceTest {
  public:
    bool operator()(const std::filesystem::path& file);
    const std::vector<std::filesystem::path>& empty_files() const { return empty_; }

  private:
    std::vector<std::filesystem::path> empty_;
};

struct SwapSettings {
    Settings record;
    std::string source;  // normalised Source Path, as shown in messages
    std::string target;  // normalised Target Path, as shown in messages
    std::filesystem::path source_dir;  // the Source directory, from the working directory
    std::filesystem::path target_dir;  // the Target directory, from the working directory
    int bbs_type = 2;
    ScreenCodes codes;
};

// ORBENT.INI (failure 252 when missing) and BBSTYPE.DAT (package 2 when missing), from the
// working directory `dir`.
SwapSettings LoadSwapSettings(const std::filesystem::path& dir, ExistenceTest& exists);

struct TargetFile {
    Targets targets;
    int active_count = 0;   // On/Off Switch exactly 1
    int flagged_count = 0;  // Flagged for Holiday exactly 1, on or off
};

// SWAP.DAT from the working directory `dir`; failure 253 when missing.
TargetFile LoadTargetFile(const std::filesystem::path& dir, ExistenceTest& exists);

// The counts of `targets` as LoadTargetFile makes them.
void CountTargets(TargetFile& file);

}  // namespace orb::swapper
