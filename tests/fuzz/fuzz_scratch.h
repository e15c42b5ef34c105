// Scratch folders of the fuzz targets that touch files.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace orb::fuzz {

// libFuzzer ends with _Exit, so nothing removes a scratch folder at the end of a run: scripts/fuzz
// gives each target a parent folder of its own (ORBENT_FUZZ_SCRATCH) and removes it afterwards.
inline std::filesystem::path ScratchParent() {
    const char* given = std::getenv("ORBENT_FUZZ_SCRATCH");
    if (given == nullptr || *given == '\0') return std::filesystem::temp_directory_path();
    std::filesystem::create_directories(given);
    return given;
}

// A new empty folder in the scratch parent; the target ends if none can be made.
inline std::filesystem::path NewScratchFolder() {
    std::string pattern = (ScratchParent() / "orbfuzz.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    return pattern;
}

}  // namespace orb::fuzz
