// Test archives built with libzip itself, and ways to spoil them; and archives built here byte by
// byte, for entries no archiver writes.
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

// An entry as it is to stand in an archive built here: its packed data, and what its headers say.
struct RawEntry {
    std::string name;
    std::uint16_t method = 8;
    std::string packed;
    std::uint32_t crc = 0;
    std::uint32_t size = 0;
    std::uint16_t flags = 0;
    // The CRC and sizes left out of the local header and given in a data descriptor after the data.
    bool descriptor = false;
};

// `data` deflated (method 8) or stored (0), its headers true.
RawEntry Packed(std::string name, const std::string& data, std::uint16_t method = 8);

// The raw deflate stream of `data`, as ZIP keeps it.
std::string Deflated(const std::string& data);

struct ZipLayout {
    bool zip64_end = false;  // a ZIP64 end record and locator before the end record, as ZIP64 archivers write
    std::string after_end = "";  // bytes after the end record (its comment, when `comment_size` says so)
    std::uint16_t comment_size = 0;
};

// An archive of `entries`, in that order, laid out as `layout` says.
std::vector<std::uint8_t> BuildZip(const std::vector<RawEntry>& entries, const ZipLayout& layout = {});

}  // namespace orb::swapper::testing
