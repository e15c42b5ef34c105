// The fourteen movable feasts as a database holds them: in the order of the dated columns, so that
// each dates as its name says, with the dates of 2026.
#pragma once

#include <array>

namespace orb::testing {

struct MovableFeast {
    const char* name;
    const char* title;
    const char* date_2026;  // MM/DD
};

inline constexpr std::array<MovableFeast, 14> kMovableFeasts = {{
    {"Mardi Gras", "MARDIGRA.BBS", "02/17"},   {"Ash Wednesday", "ASHWED.BBS", "02/18"},
    {"Palm Sunday", "PALMSUN.BBS", "03/29"},   {"Passover", "PASSOVER.BBS", "04/02"},
    {"Maundy Thursday", "MAUNDY.BBS", "04/02"}, {"Good Friday", "GOODFRI.BBS", "04/03"},
    {"Easter", "EASTER.BBS", "04/05"},         {"Rogation Sunday", "ROGATION.BBS", "05/10"},
    {"Ascension Day", "ASCENSN.BBS", "05/14"}, {"Pentecost", "PENTECST.BBS", "05/24"},
    {"Trinity Sunday", "TRINITY.BBS", "05/31"}, {"Rosh Hashanah", "ROSHHASH.BBS", "09/12"},
    {"Yom Kippur", "YOMKIPUR.BBS", "09/21"},   {"Hanukkah", "HANUKKAH.BBS", "12/05"},
}};

}  // namespace orb::testing
