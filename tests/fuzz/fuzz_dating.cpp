// A holiday database of any content, dated for any year: never a crash, only dates or failure 5/9.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/calendar.h"
#include "common/failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // Low byte first and signed: FE FF gives -2, so years before zero are tried too.
    int year = static_cast<std::int16_t>(data[0] | (data[1] << 8));
    std::vector<orb::HolidayRecord> holidays;
    // Stops at 400 records and ignores later bytes; a last record cut short is decoded from just
    // the bytes left.
    for (std::size_t at = 2; at < size && holidays.size() < 400; at += orb::HolidayRecord::kSize)
        holidays.push_back(orb::HolidayRecord::Decode(orb::Bytes(data + at, std::min(orb::HolidayRecord::kSize, size - at))));
    try {
        orb::DatedLists lists = orb::DateHolidays(year, holidays);
        if (lists.queue.size() > orb::kMaxQueued) std::abort();
        // Record numbers count from 1, so with three holidays 3 is valid and 0 is not.
        for (const auto& d : lists.dated)
            if (d.record_number < 1 || d.record_number > static_cast<int>(holidays.size())) std::abort();
    } catch (const orb::Failure& f) {
        if (f.number() != 5 && f.number() != 9) std::abort();
    }
    return 0;
}
