// `orbent --init DIR --display DISPLAY-DIR [--board NAME]`: makes DIR a working directory from the
// starter kit in the board's form (its package, screen types and codes), with one target (LOGON)
// that stays switched off until the sysop has looked and switched it on.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/boards.h"

namespace orb::swapper {

inline constexpr const char* kInitTarget = "LOGON";

// The files --init writes, relative to DIR, in the order they are written.
std::vector<std::filesystem::path> InitFiles();

// Makes the working directory `dir` (created with its parents when missing) for `board`, its
// Target Path the existing directory `display` made absolute, from `kit` (the folder of the
// board's form of the kit). Writes nothing when any file it would write exists, when `display` is
// missing or too long for its field, or when there is no kit. Returns the exit status: 0 done
// (the next steps printed to `out`), 1 refused or failed (the reason on `err`).
int InitWorkingDir(const std::filesystem::path& dir, const std::filesystem::path& display,
                   const std::optional<std::filesystem::path>& kit, const Board& board, std::ostream& out,
                   std::ostream& err);

// The command line after "--init": DIR, "--display DISPLAY-DIR" and "--board NAME" (Wildcat! 3.x
// when not given) in any order. Returns the exit status; 2 for a wrong command line.
int RunInit(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace orb::swapper
