#include "swapper/archive/unpack_entry.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "swapper/archive/entry_refusals.h"

namespace orb::swapper {
namespace {

constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::uint16_t kStored = 0;
// A local header's name and extra fields are read with it when this is enough for them; its
// extra fields are often longer than the central record's.
constexpr std::size_t kLocalFieldsGuess = 64;
// Packed data larger than this is read and unpacked a piece at a time.
constexpr std::size_t kPiece = 256 * 1024;

UnpackedEntry Refused(std::string why) {
    UnpackedEntry refused;
    refused.problem = std::move(why);
    return refused;
}

UnpackedEntry ReadFailed() {
    return errno != 0 ? Refused(refusal::Unreadable(std::strerror(errno))) : Refused(refusal::kPastEnd);
}

struct InflateEnd {
    void operator()(z_stream* z) const { inflateEnd(z); }
};

// The deflate stream of `entry`, whose first `have` packed bytes are at `first` and the rest in the
// file from `offset`, unpacked into `bytes` (sized to the declared size). Empty, or why not.
std::string Inflate(int fd, std::uint64_t offset, const std::uint8_t* first, std::size_t have,
                    const ZipDirectoryEntry& entry, std::vector<std::uint8_t>& bytes) {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) throw std::bad_alloc();  // raw deflate, as ZIP keeps it
    std::unique_ptr<z_stream, InflateEnd> end(&z);
    std::vector<std::uint8_t> piece;
    std::uint64_t left = entry.compressed_size - have;  // still in the file
    z.next_in = const_cast<Bytef*>(first);
    z.avail_in = static_cast<uInt>(have);
    z.next_out = bytes.data();
    z.avail_out = static_cast<uInt>(bytes.size());
    std::uint8_t spare;  // where a stream that goes on past the declared size is caught
    for (;;) {
        if (z.avail_in == 0 && left > 0) {
            piece.resize(static_cast<std::size_t>(std::min<std::uint64_t>(left, kPiece)));
            if (!ReadArchiveBytes(fd, offset, piece.data(), piece.size())) return ReadFailed().problem;
            offset += piece.size();
            left -= piece.size();
            z.next_in = piece.data();
            z.avail_in = static_cast<uInt>(piece.size());
        }
        if (z.avail_out == 0 && z.total_out == bytes.size()) {
            z.next_out = &spare;
            z.avail_out = 1;
        }
        const int done = inflate(&z, Z_NO_FLUSH);
        if (z.total_out > bytes.size()) return refusal::kTooMany;
        if (done == Z_STREAM_END) break;
        if (done == Z_MEM_ERROR) throw std::bad_alloc();
        if (done == Z_BUF_ERROR && z.avail_in == 0 && left == 0) return refusal::kCutShort;
        if (done != Z_OK && done != Z_BUF_ERROR) return refusal::kDamaged;
    }
    if (z.total_out < bytes.size()) return refusal::kTooFew;
    if (z.avail_in > 0 || left > 0) return refusal::kTrailing;
    return {};
}

}  // namespace

UnpackedEntry UnpackEntry(int fd, std::uint64_t file_size, const ZipDirectoryEntry& entry) {
    // The local header, and with it as much of the data as is sure to follow it.
    const std::uint64_t local = entry.local_offset;
    if (local > file_size || file_size - local < kLocalHeaderSize) return Refused(refusal::kLocalHeader);
    const std::size_t packed = entry.compressed_size;
    std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uint64_t>(
        file_size - local,
        kLocalHeaderSize + entry.name.size() + kLocalFieldsGuess + std::min(packed, kPiece))));
    if (!ReadArchiveBytes(fd, local, head.data(), head.size())) return ReadFailed();
    // Its signature is not insisted on, as libzip does not: the CRC tells whether the data is sound.
    const std::size_t fields = kLocalHeaderSize + ZipGet16(head.data() + 26) + ZipGet16(head.data() + 28);
    const std::uint64_t data = local + fields;
    if (data > file_size || packed > file_size - data) return Refused(refusal::kPastEnd);
    // The packed bytes already read.
    const std::size_t have = head.size() > fields ? std::min(head.size() - fields, packed) : 0;
    const std::uint8_t* first = head.data() + std::min(fields, head.size());

    UnpackedEntry unpacked;
    std::vector<std::uint8_t>& bytes = unpacked.bytes;
    if (entry.method == kStored) {
        if (packed != entry.size) return Refused(packed > entry.size ? refusal::kTooMany : refusal::kTooFew);
        bytes.resize(packed);
        std::copy(first, first + have, bytes.begin());
        if (have < packed && !ReadArchiveBytes(fd, data + have, bytes.data() + have, packed - have))
            return ReadFailed();
    } else if (packed > 0 || entry.size > 0) {  // nothing packed is an empty entry
        bytes.resize(entry.size);
        if (std::string why = Inflate(fd, data + have, first, have, entry, bytes); !why.empty())
            return Refused(std::move(why));
    }
    if (crc32(0, bytes.data(), static_cast<uInt>(bytes.size())) != entry.crc) return Refused(refusal::kCrc);
    return unpacked;
}

}  // namespace orb::swapper
