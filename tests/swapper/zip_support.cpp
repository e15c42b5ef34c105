/*
 * Writes test archives through libzip and then damages them by editing their bytes. MakeZip
 * creates a file from a list of entries, and the three other functions each load a finished file
 * whole, find the headers of one named entry by their signatures, change bytes in place and write
 * the file back. No edit changes the length, so the offsets stored in the archive stay valid. The
 * archive therefore has to be closed before it can be patched, and a name that is not found throws
 * before anything is written.
 */
#include "tests/swapper/zip_support.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "tests/support/temp_dir.h"

namespace orb::swapper::testing {
namespace {

std::uint16_t Le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(Le16(b, at) | (static_cast<std::uint32_t>(Le16(b, at + 2)) << 16));
}
void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// The length is compared first, and the range is checked against the buffer before memcmp reads
// it.
bool NameAt(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t length, const std::string& name) {
    return length == name.size() && at + length <= b.size() && std::memcmp(&b[at], name.data(), length) == 0;
}

// Calls `local(offset)` for the entry's local header and `central(offset)` for its central one.
template <typename Local, typename Central>
void ForHeaders(std::vector<std::uint8_t>& b, const std::string& name, Local local, Central central) {
    bool found = false;
    // Tries every byte offset instead of following the directory. Stopping 46 bytes before the end
    // keeps the fixed part of either header readable, a local one being only 30 bytes.
    for (std::size_t i = 0; i + 46 <= b.size(); ++i) {
        std::uint32_t sig = Le32(b, i);
        if (sig == 0x04034b50 && NameAt(b, i + 30, Le16(b, i + 26), name)) {
            local(i);
            found = true;
        } else if (sig == 0x02014b50 && NameAt(b, i + 46, Le16(b, i + 28), name)) {
            central(i);
        }
    }
    // Only a local header counts as found, so a central record alone still throws.
    if (!found) throw std::runtime_error("no entry " + name);
}

}  // namespace

void MakeZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries) {
    int error = 0;
    zip_t* za = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (za == nullptr) throw std::runtime_error("zip_open failed");
    for (const ZipEntry& e : entries) {
        // zip_source_buffer keeps the pointer until zip_close, so hand it a copy that lives on.
        // (libzip ignores an empty buffer, so an empty entry gets none.)
        void* copy = nullptr;
        if (!e.data.empty()) {
            // The last argument of zip_source_buffer below, 1, makes libzip release the buffer
            // with free, so it has to come from malloc.
            copy = std::malloc(e.data.size());
            std::memcpy(copy, e.data.data(), e.data.size());
        }
        zip_source_t* source = zip_source_buffer(za, copy, e.data.size(), 1);
        zip_int64_t index = zip_file_add(za, e.name.c_str(), source, ZIP_FL_ENC_RAW);
        if (index < 0) throw std::runtime_error(zip_strerror(za));
        zip_int32_t method = e.method == ZipEntry::kStore   ? ZIP_CM_STORE
                             : e.method == ZipEntry::kBzip2 ? ZIP_CM_BZIP2
                                                            : ZIP_CM_DEFLATE;
        // Method and encryption are set by index, so the entry must have been added first.
        zip_set_file_compression(za, static_cast<zip_uint64_t>(index), method, 0);
        if (e.encrypted)
            zip_file_set_encryption(za, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256, "secret");
    }
    // libzip reads the sources and packs the data only here, so errors in doing so surface at this
    // point.
    if (zip_close(za) != 0) throw std::runtime_error(zip_strerror(za));
}

void PatchMethod(const std::filesystem::path& file, const std::string& name, std::uint16_t method) {
    std::vector<std::uint8_t> b = orb::testing::ReadBytes(file);
    // The method stands at byte 8 of a local header but at 10 of a central record, which has an
    // extra version field in front.
    ForHeaders(
        b, name, [&](std::size_t at) { Put16(b, at + 8, method); },
        [&](std::size_t at) { Put16(b, at + 10, method); });
    orb::testing::WriteBytes(file, b);
}

void PatchSize(const std::filesystem::path& file, const std::string& name, std::uint32_t size) {
    std::vector<std::uint8_t> b = orb::testing::ReadBytes(file);
    auto put32 = [&](std::size_t at) {
        Put16(b, at, static_cast<std::uint16_t>(size & 0xFFFF));
        Put16(b, at + 2, static_cast<std::uint16_t>(size >> 16));
    };
    // The unpacked size is at 22 in the local header and 24 in the central one. The packed size
    // and the data stay as they were.
    ForHeaders(
        b, name, [&](std::size_t at) { put32(at + 22); }, [&](std::size_t at) { put32(at + 24); });
    orb::testing::WriteBytes(file, b);
}

void CorruptData(const std::filesystem::path& file, const std::string& name) {
    std::vector<std::uint8_t> b = orb::testing::ReadBytes(file);
    ForHeaders(
        b, name,
        [&](std::size_t at) {
            // Data starts after the 30 fixed bytes, the name and the local extra field.
            std::size_t data = at + 30 + Le16(b, at + 26) + Le16(b, at + 28);
            std::uint32_t packed = Le32(b, at + 18);
            // Changes four bytes starting a third of the way in: with 30 packed bytes, those at 10
            // to 13. XOR with a nonzero value alters each of them for certain.
            for (std::size_t i = data + packed / 3; i < data + packed / 3 + 4 && i < b.size(); ++i)
                b[i] ^= 0x5A;
        },
        [](std::size_t) {});
    orb::testing::WriteBytes(file, b);
}

}  // namespace orb::swapper::testing
