// Where the starter kit lies: the holiday database ORBENT.DAT and the screen pack HOLISCRN.ZIP
// that a new board begins from (`orbent --init`).
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace orb {

inline constexpr const char* kStarterArchive = "HOLISCRN.ZIP";

// The folders looked in, in order: ../share/orbent beside the running program (an unpacked
// package or a build tree, wherever it lies), then the data folder of the configured install
// prefix.
std::vector<std::filesystem::path> StarterKitCandidates();

// The first candidate that holds the starter ORBENT.DAT, or nothing.
std::optional<std::filesystem::path> FindStarterKit();

}  // namespace orb
