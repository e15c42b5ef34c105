#include "tests/swapper/zip_support.h"

#include <zip.h>
#include <zlib.h>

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

std::string Deflated(const std::string& data) {
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib");
    std::string out(deflateBound(&z, data.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

RawEntry Packed(std::string name, const std::string& data, std::uint16_t method) {
    RawEntry e;
    e.name = std::move(name);
    e.method = method;
    e.packed = method == 0 ? data : Deflated(data);
    e.crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    e.size = static_cast<std::uint32_t>(data.size());
    return e;
}

std::vector<std::uint8_t> BuildZip(const std::vector<RawEntry>& entries, const ZipLayout& layout) {
    std::vector<std::uint8_t> out, central;
    auto put16 = [](std::vector<std::uint8_t>& b, std::uint64_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto put32 = [&](std::vector<std::uint8_t>& b, std::uint64_t v) {
        put16(b, v & 0xFFFF);
        put16(b, (v >> 16) & 0xFFFF);
    };
    auto put64 = [&](std::vector<std::uint8_t>& b, std::uint64_t v) {
        put32(b, v & 0xFFFFFFFF);
        put32(b, v >> 32);
    };
    auto append = [](std::vector<std::uint8_t>& b, const std::string& s) {
        b.insert(b.end(), s.begin(), s.end());
    };
    for (const RawEntry& e : entries) {
        const std::uint16_t flags = static_cast<std::uint16_t>(e.flags | (e.descriptor ? 8 : 0));
        const std::size_t local = out.size();
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, flags);
        put16(out, e.method);
        put32(out, 0);  // time and date
        put32(out, e.descriptor ? 0 : e.crc);
        put32(out, e.descriptor ? 0 : e.packed.size());
        put32(out, e.descriptor ? 0 : e.size);
        put16(out, e.name.size());
        put16(out, 0);
        append(out, e.name);
        append(out, e.packed);
        if (e.descriptor) {
            put32(out, 0x08074b50);
            put32(out, e.crc);
            put32(out, e.packed.size());
            put32(out, e.size);
        }
        put32(central, 0x02014b50);
        put16(central, 20);
        put16(central, 20);
        put16(central, flags);
        put16(central, e.method);
        put32(central, 0);
        put32(central, e.crc);
        put32(central, e.packed.size());
        put32(central, e.size);
        put16(central, e.name.size());
        put16(central, 0);  // extra
        put16(central, 0);  // comment
        put16(central, 0);  // disk
        put16(central, 0);  // internal attributes
        put32(central, 0);  // external attributes
        put32(central, local);
        append(central, e.name);
    }
    const std::size_t directory = out.size();
    out.insert(out.end(), central.begin(), central.end());
    if (layout.zip64_end) {
        const std::size_t record = out.size();
        put32(out, 0x06064b50);
        put64(out, 44);  // the record's size after this field
        put16(out, 45);
        put16(out, 45);
        put32(out, 0);
        put32(out, 0);
        put64(out, entries.size());
        put64(out, entries.size());
        put64(out, central.size());
        put64(out, directory);
        put32(out, 0x07064b50);
        put32(out, 0);
        put64(out, record);
        put32(out, 1);
    }
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, layout.zip64_end ? 0xFFFF : entries.size());
    put16(out, layout.zip64_end ? 0xFFFF : entries.size());
    put32(out, layout.zip64_end ? 0xFFFFFFFF : central.size());
    put32(out, layout.zip64_end ? 0xFFFFFFFF : directory);
    put16(out, layout.comment_size);
    append(out, layout.after_end);
    return out;
}

}  // namespace orb::swapper::testing
