#include "swapper/run/install_file.h"

#include "common/file_io.h"

namespace orb::swapper {
namespace {

constexpr ReplaceOptions kDisplayFile{
    .exchange = true, .new_mode = ReplaceOptions::NewMode::kUmask, .keep_group = true, .name_directory = true};

}  // namespace

void InstallBytes(const std::filesystem::path& destination, std::span<const std::uint8_t> bytes) {
    ReplaceFile(destination, bytes, kDisplayFile);
}

void InstallBytes(const std::filesystem::path& destination, std::span<const std::uint8_t> bytes,
                  const FileOwnership& ownership) {
    ReplaceOptions options = kDisplayFile;
    options.ownership = &ownership;
    ReplaceFile(destination, bytes, options);
}

}  // namespace orb::swapper
