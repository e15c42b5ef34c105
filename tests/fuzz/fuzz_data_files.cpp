// Any bytes as each of the four data files: the readers must never crash or read out of bounds.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "common/data_files.h"
#include "common/failure.h"

namespace {

// One in-memory file reused for every input, reachable by path like a real data file.
const std::string& MemoryFile() {
    static const std::string path = [] {
        int fd = memfd_create("orbent-fuzz", 0);
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = MemoryFile();
    int fd = std::stoi(path.substr(path.rfind('/') + 1));
    if (ftruncate(fd, 0) != 0) return 0;
    if (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
    try {
        (void)orb::ReadSettings(path);
        (void)orb::ReadBbsType(path);
        (void)orb::LoadTargets(path);
        (void)orb::LoadHolidays(path);
    } catch (const orb::Failure&) {
    }
    return 0;
}
