// Any bytes as the screen archive. The quick central-directory reader must never read out of
// bounds, and whatever it takes must read exactly as libzip reads it whole: the same entries,
// names and sizes, and for every entry fetched the same bytes or the same complaint.
#include <sys/mman.h>
#include <unistd.h>
#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "common/failure.h"
#include "swapper/archive/archive.h"
#include "swapper/archive/entry_index.h"
#include "swapper/archive/zip_directory.h"

namespace {

using orb::swapper::ScreenArchive;
using orb::swapper::ZipDirectory;

// One in-memory file reused for every input, reachable by path like the real archive.
int MemoryFile() {
    static const int fd = memfd_create("orbent-fuzz-zip", 0);
    return fd;
}

// A difference is a finding: stop with the line that saw it.
#define CHECK(ok)                                                               \
    do {                                                                        \
        if (!(ok)) {                                                            \
            std::fprintf(stderr, "check failed, line %d: %s\n", __LINE__, #ok); \
            std::abort();                                                       \
        }                                                                       \
    } while (false)

struct ArchiveCloser {
    void operator()(zip_t* za) const { zip_discard(za); }
};

// libzip's view of the bytes, through a source of its own.
std::unique_ptr<zip_t, ArchiveCloser> OpenWhole(const std::uint8_t* data, std::size_t size) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    zip_t* za = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (source && !za) zip_source_free(source);
    zip_error_fini(&error);
    return std::unique_ptr<zip_t, ArchiveCloser>(za);
}

void CompareWithLibzip(const ZipDirectory& dir, const std::uint8_t* data, std::size_t size,
                       const std::string& path) {
    auto whole = OpenWhole(data, size);
    CHECK(whole != nullptr);
    CHECK(zip_get_num_entries(whole.get(), 0) == static_cast<zip_int64_t>(dir.size()));
    for (std::size_t i = 0; i < dir.size(); ++i) {
        const char* name = zip_get_name(whole.get(), i, ZIP_FL_ENC_RAW);
        CHECK(name != nullptr && dir.name(i) == name);
        zip_stat_t st;
        CHECK(zip_stat_index(whole.get(), i, 0, &st) == 0);
        orb::swapper::ZipDirectoryEntry e = dir.entry(i);
        CHECK(st.size == e.size && st.comp_size == e.compressed_size && st.crc == e.crc);
        CHECK((st.encryption_method != ZIP_EM_NONE) == e.encrypted);
    }

    ScreenArchive quick(path, ScreenArchive::Reading::kQuick);
    ScreenArchive libzip(path, ScreenArchive::Reading::kLibzip);
    CHECK(quick.read_quickly() && !libzip.read_quickly());
    for (std::size_t i = 0; i < dir.size() && i < 16; ++i) {
        std::string name(orb::swapper::EntryBaseName(dir.name(i)));
        if (name.empty()) continue;
        ScreenArchive::Entry a = quick.Fetch(name);
        ScreenArchive::Entry b = libzip.Fetch(name);
        CHECK(a.state == b.state && a.name == b.name && a.bytes == b.bytes && a.problem == b.problem);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = MemoryFile();
    if (ftruncate(fd, 0) != 0) return 0;
    if (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
    const std::string path = "/proc/self/fd/" + std::to_string(fd);

    std::optional<ZipDirectory> dir = ZipDirectory::Read(fd, size);
    if (dir) {
        CompareWithLibzip(*dir, data, size, path);
        return 0;
    }
    // Refused: the archive is libzip's alone, and reading it must fail or succeed cleanly.
    try {
        ScreenArchive archive(path);
        CHECK(!archive.read_quickly());
        if (archive.entry_count() > 0) (void)archive.Fetch("A");
    } catch (const orb::Failure&) {
    }
    return 0;
}
