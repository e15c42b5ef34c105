// The SAUCE record that drawing programs append to ANSI art: the last 128 bytes of the file,
// starting "SAUCE00". It says how wide the picture is and whether blinking means bright
// backgrounds (iCE colours).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace orb::swapper {

struct Sauce {
    std::uint8_t data_type = 0;  // 1 = character (ASCII, ANSI), 5 = binary text, ...
    std::uint8_t file_type = 0;
    std::uint16_t tinfo1 = 0;    // character: the width in columns
    std::uint16_t tinfo2 = 0;    // character: the number of lines
    std::uint8_t flags = 0;      // bit 0: iCE colours
    std::uint32_t file_size = 0; // the art's size before the record, as stored

    // The width in columns the record gives, or 0 when it gives none.
    int Columns() const;
    bool IceColours() const { return (flags & 1) != 0; }
};

inline constexpr std::size_t kSauceSize = 128;

// The record at the end of `file`, when there is one.
std::optional<Sauce> ParseSauce(std::span<const std::uint8_t> file);

}  // namespace orb::swapper
