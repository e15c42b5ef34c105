// Where the starter kit lies: the holiday database ORBENT.DAT and the screen pack HOLISCRN.ZIP
// that a new board begins from (`orbent --init`). The Wildcat kit lies in the kit's folder itself;
// each other board's form of it (its screen types, codes and titles) in a folder of its own there.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "common/boards.h"

namespace orb {

inline constexpr const char* kStarterArchive = "HOLISCRN.ZIP";

// The folders looked in, in order: ../share/orbent beside the running program (an unpacked
// package or a build tree, wherever it lies), then the data folder of the configured install
// prefix.
std::vector<std::filesystem::path> StarterKitCandidates();

// The first candidate that holds the starter ORBENT.DAT (of `board`'s form), or nothing.
std::optional<std::filesystem::path> FindStarterKit();
std::optional<std::filesystem::path> FindStarterKit(const Board& board);

// Where `board`'s form of the kit lies in a kit folder.
std::filesystem::path KitFolder(const std::filesystem::path& kit, const Board& board);

}  // namespace orb
