// The fixed-length records of ORBENT.INI, BBSTYPE.DAT, ORBENT.DAT and SWAP.DAT.
// Text fields hold the field's bytes as stored (code page 437, exactly the field's width after
// decode); encode cuts a longer value and fills a shorter one with blanks. Integers are 16-bit
// signed little-endian.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace orb {

using Bytes = std::span<const std::uint8_t>;

// ORBENT.INI, record 1.
struct Settings {
    static constexpr std::size_t kSize = 150;

    std::string sysop_name;      // 30
    std::string bbs_name;        // 30
    std::string reserved;        // 7, carried unchanged
    std::string source_path;     // 30
    std::string target_path;     // 30
    std::string archive_file;    // 12, blank = loose screens
    std::string ansi_screen;     // 3 (the ANSI type lies before the ASCII type in the record)
    std::string ascii_screen;    // 3
    std::string graphic_screen;  // 3
    std::int16_t graphic_support = 0;

    std::array<std::uint8_t, kSize> Encode() const;
    static Settings Decode(Bytes bytes);  // missing bytes read as zero
    static Settings Blank();
    bool operator==(const Settings&) const = default;
};

// BBSTYPE.DAT, record 1: the BBS package number.
struct BbsType {
    static constexpr std::size_t kSize = 2;
    std::int16_t value = 2;

    std::array<std::uint8_t, kSize> Encode() const;
    static BbsType Decode(Bytes bytes);
    bool operator==(const BbsType&) const = default;
};

// Screen types of a holiday record.
enum ScreenType : std::int16_t { kDefault = 0, kConstant = 1, kVariable = 2, kInternal = 3 };

// ORBENT.DAT: one holiday. Record 1's Month word holds the number of records in use.
struct HolidayRecord {
    static constexpr std::size_t kSize = 56;

    std::string holiday_name;  // 30
    std::string screen_title;  // 12
    std::int16_t author_lock = 0;  // 1 = locked
    std::int16_t on_off = 0;       // 0 = on
    std::int16_t screen_type = 0;
    std::int16_t month = 0;
    std::int16_t day = 0;
    std::int16_t week = 0;
    std::int16_t shift = 0;

    std::array<std::uint8_t, kSize> Encode() const;
    static HolidayRecord Decode(Bytes bytes);
    static HolidayRecord Blank();
    bool operator==(const HolidayRecord&) const = default;
};

// SWAP.DAT: one of the ten target display files.
struct TargetRecord {
    static constexpr std::size_t kSize = 268;
    static constexpr int kScreens = 20;

    std::string target_name;  // 8, without extension
    std::int16_t flagged = 0;        // 1 = shows today's holidays
    std::int16_t on_off = 0;         // 1 = processed
    std::int16_t sequence_type = 0;  // 0 = random
    std::int16_t last_copied = 0;    // 1-20, 0 before the first run
    std::array<std::uint8_t, 12> unused{};  // never touched by the logic
    std::array<std::string, kScreens> swap_screens;  // 12 each, packed from slot 1

    std::array<std::uint8_t, kSize> Encode() const;
    static TargetRecord Decode(Bytes bytes);
    static TargetRecord Blank();
    bool operator==(const TargetRecord&) const = default;
};

// Field widths, for editors that cut what the user typed.
namespace width {
inline constexpr std::size_t kName = 30;
inline constexpr std::size_t kReserved = 7;
inline constexpr std::size_t kPath = 30;
inline constexpr std::size_t kArchive = 12;
inline constexpr std::size_t kFileType = 3;
inline constexpr std::size_t kHolidayName = 30;
inline constexpr std::size_t kScreenTitle = 12;
inline constexpr std::size_t kTargetName = 8;
}  // namespace width

}  // namespace orb
