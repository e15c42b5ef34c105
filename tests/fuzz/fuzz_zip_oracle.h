// libzip as the judge of what the archive reader and unpacker here make of an entry.
#pragma once

#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "swapper/archive/archive.h"
#include "swapper/archive/entry_refusals.h"

namespace orb::fuzz {

// A difference is a finding: stop with the line that saw it.
#define ZIP_CHECK(ok)                                                           \
    do {                                                                        \
        if (!(ok)) {                                                            \
            std::fprintf(stderr, "check failed, line %d: %s\n", __LINE__, #ok); \
            std::abort();                                                       \
        }                                                                       \
    } while (false)

struct ArchiveCloser {
    void operator()(zip_t* za) const { zip_discard(za); }
};
using LibzipHandle = std::unique_ptr<zip_t, ArchiveCloser>;

// libzip's view of the bytes, through a source of its own.
inline LibzipHandle OpenWhole(const std::uint8_t* data, std::size_t size) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    zip_t* za = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (source && !za) zip_source_free(source);
    zip_error_fini(&error);
    return LibzipHandle(za);
}

// Entry `index` as libzip unpacks it, taken as a run takes an entry: its bytes, or nothing when
// libzip refuses it or it is larger than a run takes.
inline std::optional<std::vector<std::uint8_t>> LibzipBytes(zip_t* za, zip_uint64_t index) {
    zip_stat_t st;
    if (zip_stat_index(za, index, 0, &st) != 0) return std::nullopt;
    if ((st.valid & ZIP_STAT_SIZE) && st.size > swapper::ScreenArchive::kMaxEntrySize) return std::nullopt;
    zip_file_t* in = zip_fopen_index(za, index, 0);
    if (in == nullptr) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    zip_int64_t n;
    while ((n = zip_fread(in, buffer, sizeof buffer)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + n);
        if (bytes.size() > swapper::ScreenArchive::kMaxEntrySize) break;
    }
    zip_fclose(in);
    if (n < 0 || bytes.size() > swapper::ScreenArchive::kMaxEntrySize) return std::nullopt;
    return bytes;
}

// What the unpacker here refuses in a deflated entry and libzip lets through when the CRC
// matches: another size than declared, a stream that ends before or after the packed data (also
// when the packed data is said to run past the end of the file, and the stream ends before).
inline bool StricterThanLibzip(const std::string& problem) {
    using namespace swapper::refusal;
    return problem == kTooMany || problem == kTooFew || problem == kTrailing || problem == kCutShort ||
           problem == kPastEnd;
}

}  // namespace orb::fuzz
