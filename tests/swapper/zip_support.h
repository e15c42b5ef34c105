// Test archives built with libzip itself, and ways to spoil them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orb::swapper::testing {

struct ZipEntry {
    std::string name;
    std::string data;
    enum Method { kDeflate, kStore, kBzip2 } method = kDeflate;
    bool encrypted = false;
};

void MakeZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries);

// Writes another compression method number into both headers of the entry `name`.
void PatchMethod(const std::filesystem::path& file, const std::string& name, std::uint16_t method);

// Writes another unpacked size into both headers of the entry `name` (a zip bomb declares little
// and unpacks to much, or declares more than any screen).
void PatchSize(const std::filesystem::path& file, const std::string& name, std::uint32_t size);

// Flips bytes in the middle of the entry's packed data.
void CorruptData(const std::filesystem::path& file, const std::string& name);

}  // namespace orb::swapper::testing
