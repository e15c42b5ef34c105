// `orbent --init DIR --display DISPLAY-DIR`: makes DIR a working directory from the starter kit,
// with one target (LOGON) that stays switched off until the sysop has looked and switched it on.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace orb::swapper {

inline constexpr const char* kInitTarget = "LOGON";

// The files --init writes, relative to DIR, in the order they are written.
std::vector<std::filesystem::path> InitFiles();

// Makes the working directory `dir` (created with its parents when missing), its Target Path the
// existing directory `display` made absolute. Writes nothing when any file it would write exists,
// when `display` is missing or too long for its field, or when there is no kit. Returns the exit
// status: 0 done (the next steps printed to `out`), 1 refused or failed (the reason on `err`).
int InitWorkingDir(const std::filesystem::path& dir, const std::filesystem::path& display,
                   const std::optional<std::filesystem::path>& kit, std::ostream& out, std::ostream& err);

// The command line after "--init": DIR and "--display DISPLAY-DIR" in either order. Returns the
// exit status; 2 for a wrong command line.
int RunInit(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace orb::swapper
