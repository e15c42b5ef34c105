#include "swapper/reports/sauce.h"

#include <cstring>

namespace orb::swapper {
namespace {

// Field offsets inside the 128-byte record.
constexpr std::size_t kFileSize = 90;
constexpr std::size_t kDataType = 94;
constexpr std::size_t kFileType = 95;
constexpr std::size_t kTInfo1 = 96;
constexpr std::size_t kTInfo2 = 98;
constexpr std::size_t kFlags = 105;

constexpr std::uint8_t kCharacter = 1;
constexpr std::uint8_t kBinaryText = 5;

std::uint16_t Word(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

int Sauce::Columns() const {
    if (data_type == kCharacter) return tinfo1;
    // Binary text keeps half its width in the file type.
    if (data_type == kBinaryText) return file_type * 2;
    return 0;
}

std::optional<Sauce> ParseSauce(std::span<const std::uint8_t> file) {
    if (file.size() < kSauceSize) return std::nullopt;
    const std::uint8_t* r = file.data() + file.size() - kSauceSize;
    if (std::memcmp(r, "SAUCE", 5) != 0) return std::nullopt;
    Sauce s;
    s.file_size = static_cast<std::uint32_t>(r[kFileSize] | (r[kFileSize + 1] << 8) |
                                             (r[kFileSize + 2] << 16)) |
                  (static_cast<std::uint32_t>(r[kFileSize + 3]) << 24);
    s.data_type = r[kDataType];
    s.file_type = r[kFileType];
    s.tinfo1 = Word(r + kTInfo1);
    s.tinfo2 = Word(r + kTInfo2);
    s.flags = r[kFlags];
    return s;
}

}  // namespace orb::swapper
