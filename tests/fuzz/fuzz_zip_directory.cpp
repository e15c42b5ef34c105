// Any bytes as the screen archive. The central-directory reader must never read out of bounds,
// and whatever it takes must read as libzip reads it whole: the same entries, names and sizes,
// and for every entry fetched the same bytes, or a refusal from both (but for what libzip does not
// check in a deflated entry). What it calls no ZIP archive at all, libzip must not open either.
// ORBENT_FUZZ_EXPLAIN=1 says what each way made of each entry.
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
#include "tests/fuzz/fuzz_zip_oracle.h"

namespace {

using orb::swapper::ScreenArchive;
using orb::swapper::ZipDirectory;

// One in-memory file reused for every input, reachable by path like the real archive.
int MemoryFile() {
    static const int fd = memfd_create("orbent-fuzz-zip", 0);
    return fd;
}

void CompareWithLibzip(const ZipDirectory& dir, const std::uint8_t* data, std::size_t size,
                       const std::string& path) {
    auto whole = orb::fuzz::OpenWhole(data, size);
    ZIP_CHECK(whole != nullptr);
    ZIP_CHECK(zip_get_num_entries(whole.get(), 0) == static_cast<zip_int64_t>(dir.size()));
    for (std::size_t i = 0; i < dir.size(); ++i) {
        const char* name = zip_get_name(whole.get(), i, ZIP_FL_ENC_RAW);
        ZIP_CHECK(name != nullptr && dir.name(i) == name);
        zip_stat_t st;
        ZIP_CHECK(zip_stat_index(whole.get(), i, 0, &st) == 0);
        orb::swapper::ZipDirectoryEntry e = dir.entry(i);
        ZIP_CHECK(st.size == e.size && st.comp_size == e.compressed_size && st.crc == e.crc);
        ZIP_CHECK((st.encryption_method != ZIP_EM_NONE) == e.encrypted);
    }

    ScreenArchive quick(path, ScreenArchive::Reading::kQuick);
    ScreenArchive libzip(path, ScreenArchive::Reading::kLibzip);
    ZIP_CHECK(quick.read_quickly() && !libzip.read_quickly());
    for (std::size_t i = 0; i < dir.size() && i < 16; ++i) {
        std::string name(orb::swapper::EntryBaseName(dir.name(i)));
        if (name.empty()) continue;
        ScreenArchive::Entry a = quick.Fetch(name);
        ScreenArchive::Entry b = libzip.Fetch(name);
        ZIP_CHECK(a.name == b.name &&
                  (a.state == ScreenArchive::State::kAbsent) == (b.state == ScreenArchive::State::kAbsent));
        // A run takes an empty entry for a missing one, as it does one it refuses.
        const bool a_read = a.state == ScreenArchive::State::kRead && !a.bytes.empty();
        const bool b_read = b.state == ScreenArchive::State::kRead && !b.bytes.empty();
        if (std::getenv("ORBENT_FUZZ_EXPLAIN"))
            std::fprintf(stderr, "%s: %d %zu (%s); with libzip %d %zu (%s)\n", a.name.c_str(),
                         static_cast<int>(a.state), a.bytes.size(), a.problem.c_str(),
                         static_cast<int>(b.state), b.bytes.size(), b.problem.c_str());
        ZIP_CHECK(a_read ? b_read && a.bytes == b.bytes
                         : !b_read || orb::fuzz::StricterThanLibzip(a.problem));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = MemoryFile();
    if (ftruncate(fd, 0) != 0) return 0;
    if (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
    const std::string path = "/proc/self/fd/" + std::to_string(fd);

    orb::swapper::DirectoryRefusal refusal;
    std::optional<ZipDirectory> dir = ZipDirectory::Read(fd, size, &refusal);
    if (dir) {
        CompareWithLibzip(*dir, data, size, path);
        return 0;
    }
    // libzip takes an empty file for an empty archive; a run never opens one.
    if (refusal.not_zip && size > 0) ZIP_CHECK(orb::fuzz::OpenWhole(data, size) == nullptr);
    // Refused: the archive is libzip's alone, and reading it must fail or succeed cleanly.
    try {
        ScreenArchive archive(path);
        ZIP_CHECK(!archive.read_quickly());
        if (archive.entry_count() > 0) (void)archive.Fetch("A");
    } catch (const orb::Failure&) {
    }
    return 0;
}
