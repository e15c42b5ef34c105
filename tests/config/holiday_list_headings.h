// The headings of the 2026 holiday list as HOLIDAY.LST and the printer get them (code page 437:
// 0xFB is the check mark), shared by the list's format and print tests.
#pragma once

#include <string>

namespace orb::testing {

inline const std::string kHeader =
    " \xFB"
    "=On    #     Date  Holiday Name    2026 ";
inline const std::string kLaterHeader =
    " \xFB"
    "=On    #     Date          Holiday Name     2026 ";
inline const std::string kRule(68, '-');

}  // namespace orb::testing
