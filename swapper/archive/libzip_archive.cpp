#include "swapper/archive/libzip_archive.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "common/failure.h"
#include "swapper/archive/entry_refusals.h"

namespace orb::swapper {
namespace {

UnpackedEntry Refused(std::string why) {
    UnpackedEntry refused;
    refused.problem = std::move(why);
    return refused;
}

// What libzip's error `error` means for an entry it was looking at or, with `unpacked` (the bytes
// it gave before) and `declared` (the size the entry declares), unpacking.
std::string Problem(const Libzip& zip, zip_error_t* error, std::optional<std::uint64_t> unpacked = {},
                    std::uint64_t declared = 0) {
    const int code = zip.error_code_zip(error);
    if (code == ZIP_ER_INCONS && unpacked) return *unpacked > declared ? refusal::kTooMany : refusal::kTooFew;
    switch (code) {
        case ZIP_ER_CRC:
            return refusal::kCrc;
        case ZIP_ER_EOF:
            return refusal::kPastEnd;
        case ZIP_ER_NOZIP:
            return refusal::kLocalHeader;  // the local header's signature
        case ZIP_ER_ZLIB:
        case ZIP_ER_COMPRESSED_DATA:
            return refusal::kDamaged;
        case ZIP_ER_ENCRNOTSUPP:
        case ZIP_ER_NOPASSWD:
            return refusal::kEncrypted;
        case ZIP_ER_READ:
        case ZIP_ER_SEEK:
            return refusal::Unreadable(zip.error_strerror(error));
        default:
            return "it cannot be unpacked (libzip: " + std::string(zip.error_strerror(error)) + ")";
    }
}

}  // namespace

LibzipArchive::LibzipArchive(const Libzip& libzip, int fd, const std::string& file) : zip_(libzip) {
    zip_error_t error;
    zip_.error_init(&error);
    int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) throw FailureFromErrno(errno, file);
    std::FILE* in = ::fdopen(copy, "rb");
    if (in == nullptr) {
        int err = errno;
        ::close(copy);
        throw FailureFromErrno(err, file);
    }
    zip_source_t* source = zip_.source_filep_create(in, 0, -1, &error);
    if (source == nullptr) {
        std::fclose(in);
    } else {
        archive_ = zip_.open_from_source(source, ZIP_RDONLY, &error);
        if (archive_ == nullptr) zip_.source_free(source);
    }
    if (archive_ == nullptr) {
        const int code = zip_.error_code_zip(&error);
        const int err = zip_.error_system_type(&error) == ZIP_ET_SYS ? zip_.error_code_system(&error) : 0;
        const std::string text = zip_.error_strerror(&error);
        zip_.error_fini(&error);
        if ((code == ZIP_ER_OPEN || code == ZIP_ER_READ) && err != 0) throw FailureFromErrno(err, file);
        throw Failure(failure::kDeviceIoError, file, "not a readable ZIP archive (" + text + ")");
    }
    zip_.error_fini(&error);
    const zip_int64_t count = zip_.get_num_entries(archive_, 0);
    count_ = count > 0 ? static_cast<std::size_t>(count) : 0;
}

LibzipArchive::~LibzipArchive() {
    zip_.discard(archive_);
}

std::string_view LibzipArchive::name(std::size_t entry) const {
    const char* full = zip_.get_name(archive_, entry, ZIP_FL_ENC_RAW);
    return full != nullptr ? std::string_view(full) : std::string_view();
}

bool LibzipArchive::name_is_utf8(std::size_t entry) const {
    // libzip keeps the flag to itself; read strictly, a name comes back as stored only when it is
    // flagged UTF-8 (or ASCII), and converted from code page 437 otherwise.
    const char* raw = zip_.get_name(archive_, entry, ZIP_FL_ENC_RAW);
    const char* strict = zip_.get_name(archive_, entry, ZIP_FL_ENC_STRICT);
    return raw != nullptr && strict != nullptr && std::strcmp(raw, strict) == 0;
}

UnpackedEntry LibzipArchive::Unpack(std::size_t entry, std::uint64_t max_size) const {
    zip_stat_t st;
    zip_.stat_init(&st);
    if (zip_.stat_index(archive_, entry, 0, &st) != 0)
        return Refused(Problem(zip_, zip_.get_error(archive_)));
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        return Refused(refusal::kEncrypted);
    if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_.compression_method_supported(st.comp_method, 0))
        return Refused(refusal::UnknownMethod(st.comp_method));
    if ((st.valid & ZIP_STAT_SIZE) && st.size > max_size) return Refused(refusal::kTooLarge);

    struct Closer {
        const Libzip& zip;
        void operator()(zip_file_t* file) const { zip.fclose(file); }
    };
    std::unique_ptr<zip_file_t, Closer> in(zip_.fopen_index(archive_, entry, 0), Closer{zip_});
    if (!in) return Refused(Problem(zip_, zip_.get_error(archive_)));
    UnpackedEntry unpacked;
    std::vector<std::uint8_t>& bytes = unpacked.bytes;
    // libzip does not hold an entry to the size it declares; here it is, as with zlib, and no more
    // than one byte past it is read.
    const bool declared = (st.valid & ZIP_STAT_SIZE) != 0;
    const std::uint64_t most = declared ? st.size : max_size;
    bytes.reserve(static_cast<std::size_t>(most));
    std::uint8_t buffer[65536];
    for (;;) {
        const std::uint64_t room = most + 1 - bytes.size();
        const zip_int64_t n = zip_.fread(in.get(), buffer, std::min<std::uint64_t>(sizeof buffer, room));
        if (n < 0) return Refused(Problem(zip_, zip_.file_get_error(in.get()), bytes.size(), st.size));
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
        if (bytes.size() > most) return Refused(declared ? refusal::kTooMany : refusal::kTooLarge);
    }
    if (declared && bytes.size() < st.size) return Refused(refusal::kTooFew);
    return unpacked;
}

}  // namespace orb::swapper
