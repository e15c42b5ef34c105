// Fixed records as a data file holds them: end to end, with nothing between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/records.h"

namespace orb::testing {

// The bytes of `records` (any sequence of one record type) one after the other.
template <class Records>
std::vector<std::uint8_t> Encode(const Records& records) {
    std::vector<std::uint8_t> bytes;
    for (const auto& record : records) {
        const auto encoded = record.Encode();
        bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
    return bytes;
}
// The common case, which also takes a braced list of holidays.
inline std::vector<std::uint8_t> Encode(const std::vector<HolidayRecord>& records) {
    return Encode<std::vector<HolidayRecord>>(records);
}

// Holiday record `number` (1 = the first) of the bytes of a holiday database.
inline HolidayRecord RecordAt(const std::vector<std::uint8_t>& file, int number) {
    const std::size_t start = static_cast<std::size_t>(number - 1) * HolidayRecord::kSize;
    return HolidayRecord::Decode(Bytes(file.data() + start, HolidayRecord::kSize));
}

}  // namespace orb::testing
