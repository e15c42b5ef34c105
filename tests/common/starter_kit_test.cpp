// The starter database that the build generates, as the programs read it: every holiday dates as
// its name says, in years of the built-in table and in a computed one.
#include "common/starter_kit.h"

#include <gtest/gtest.h>

#include <map>

#include "common/calendar.h"
#include "common/data_files.h"
#include "common/utilities.h"

namespace orb {
namespace {

std::vector<HolidayRecord> StarterDatabase() {
    std::optional<std::filesystem::path> kit = FindStarterKit();  // build/share/orbent, beside build/bin
    if (!kit) ADD_FAILURE() << "no starter kit beside the test program";
    return kit ? LoadHolidays(*kit / kHolidaysFile) : std::vector<HolidayRecord>{};
}

std::map<std::string, std::vector<MonthDay>> DatesIn(int year, const std::vector<HolidayRecord>& holidays) {
    std::map<std::string, std::vector<MonthDay>> dates;
    for (const DatedHoliday& d : DateHolidays(year, holidays).dated)
        dates[Trim(d.holiday_name)].push_back({d.month, d.day});
    return dates;
}

TEST(StarterKit, TheFourteenMovableFeastsComeFirstInTheTablesColumnOrder) {
    std::vector<HolidayRecord> holidays = StarterDatabase();
    ASSERT_EQ(holidays.size(), 30u);
    EXPECT_EQ(holidays[0].screen_type, kInternal);  // its Month word is the count
    std::vector<std::string> queued;
    for (const DatedHoliday& d : DateHolidays(1996, holidays).queue) queued.push_back(Trim(d.holiday_name));
    EXPECT_EQ(queued, (std::vector<std::string>{"Mardi Gras", "Ash Wednesday", "Palm Sunday", "Passover",
                                                "Maundy Thursday", "Good Friday", "Easter Sunday", "Rogation Sunday",
                                                "Ascension Day", "Pentecost", "Trinity Sunday", "Rosh Hashanah",
                                                "Yom Kippur", "Hanukkah"}));
    EXPECT_NE(holidays.back().screen_type, kInternal);  // a deletion moves the last record
    for (const HolidayRecord& h : holidays) {
        // Rogation Sunday keeps its column switched off: some years it falls on Mother's Day, and
        // on a board with one target the table-dated holiday would take the screen.
        EXPECT_EQ(h.on_off, Trim(h.holiday_name) == "Rogation Sunday" ? 1 : 0) << h.holiday_name;
        EXPECT_EQ(Trim(h.screen_title).substr(Trim(h.screen_title).size() - 4), ".BBS") << h.holiday_name;
    }
}

TEST(StarterKit, EveryHolidayDatesAsItsNameSays) {
    std::vector<HolidayRecord> holidays = StarterDatabase();
    using Dates = std::vector<MonthDay>;
    // Real dates of 1996 and 1999 (the Jewish feasts' table cells are blank in 1997-2000).
    const std::map<std::string, Dates> y1996 = {
        {"Passover", {{4, 4}}}, {"Rosh Hashanah", {{9, 14}}}, {"Yom Kippur", {{9, 23}}}, {"Hanukkah", {{12, 6}}},
        {"Friday the 13th", {{9, 13}, {12, 13}}}};
    const std::map<std::string, Dates> y1999 = {
        {"Mardi Gras", {{2, 16}}},      {"Ash Wednesday", {{2, 17}}},   {"Palm Sunday", {{3, 28}}},
        {"Maundy Thursday", {{4, 1}}},  {"Good Friday", {{4, 2}}},      {"Easter Sunday", {{4, 4}}},
        {"Rogation Sunday", {{5, 9}}},  {"Ascension Day", {{5, 13}}},   {"Pentecost", {{5, 23}}},
        {"Trinity Sunday", {{5, 30}}},  {"Friday the 13th", {{8, 13}}}, {"Admin Professionals' Day", {{4, 21}}},
        {"New Year's Day", {{1, 1}}},   {"Valentine's Day", {{2, 14}}}, {"Mother's Day", {{5, 9}}},
        {"Memorial Day", {{5, 31}}},    {"Independence Day", {{7, 4}}}, {"Labor Day", {{9, 6}}},
        {"Halloween", {{10, 31}}},      {"Thanksgiving", {{11, 25}}},   {"Christmas Eve", {{12, 24}}},
        {"Christmas Day", {{12, 25}}},  {"New Year's Eve", {{12, 31}}}};
    // A computed year: Passover and Maundy Thursday fall together.
    const std::map<std::string, Dates> y2026 = {
        {"Easter Sunday", {{4, 5}}}, {"Passover", {{4, 2}}},      {"Maundy Thursday", {{4, 2}}},
        {"Pentecost", {{5, 24}}},    {"Rosh Hashanah", {{9, 12}}}, {"Yom Kippur", {{9, 21}}},
        {"Hanukkah", {{12, 5}}},     {"Mother's Day", {{5, 10}}},  {"Thanksgiving", {{11, 26}}}};
    for (const auto& [year, expected] :
         {std::pair{1996, y1996}, std::pair{1999, y1999}, std::pair{2026, y2026}}) {
        std::map<std::string, Dates> dates = DatesIn(year, holidays);
        for (const auto& [name, want] : expected) EXPECT_EQ(dates[name], want) << name << " " << year;
    }
}

// The seasons come last, switched on, their lengths read from the table into the Week word; the
// Holiday season lasts into the next year.
TEST(StarterKit, SeasonsAndTheirLengths) {
    const std::vector<HolidayRecord> holidays = StarterDatabase();
    struct Season {
        std::string name;
        MonthDay first;
        int days;
        Date last;
    };
    std::vector<Season> seasons;
    for (const DatedHoliday& d : DateHolidays(2026, holidays).dated)
        if (d.days > 1 && !d.carried_over)
            seasons.push_back({Trim(d.holiday_name), {d.month, d.day}, d.days, LastDay(d)});
    ASSERT_EQ(seasons.size(), 3u);
    EXPECT_EQ(seasons[0].name, "Valentine's week");
    EXPECT_EQ(seasons[0].first, (MonthDay{2, 8}));
    EXPECT_EQ(seasons[0].last, (Date{2026, 2, 13}));
    EXPECT_EQ(seasons[1].name, "Halloween week");
    EXPECT_EQ(seasons[1].last, (Date{2026, 10, 30}));
    EXPECT_EQ(seasons[2].name, "Holiday season");
    EXPECT_EQ(seasons[2].first, (MonthDay{12, 1}));
    EXPECT_EQ(seasons[2].last, (Date{2027, 1, 6}));
    for (std::size_t i = holidays.size() - 3; i < holidays.size(); ++i) {
        EXPECT_EQ(holidays[i].on_off, 0) << holidays[i].holiday_name;
        EXPECT_EQ(holidays[i].screen_type, kConstant) << holidays[i].holiday_name;
    }
}

// Each board's form of the kit holds the same holidays, their screens in the board's ASCII type.
TEST(StarterKit, EveryBoardsFormHoldsTheSameHolidaysInItsType) {
    const std::vector<HolidayRecord> wildcat = StarterDatabase();
    for (const Board& board : Boards()) {
        std::optional<std::filesystem::path> kit = FindStarterKit(board);
        ASSERT_TRUE(kit) << board.name;
        EXPECT_TRUE(std::filesystem::is_regular_file(*kit / kStarterArchive)) << board.name;
        std::vector<HolidayRecord> holidays = LoadHolidays(*kit / kHolidaysFile);
        ASSERT_EQ(holidays.size(), wildcat.size()) << board.name;
        for (std::size_t i = 0; i < holidays.size(); ++i) {
            HolidayRecord h = holidays[i];
            const std::string title = Trim(h.screen_title);
            ASSERT_TRUE(title.ends_with(std::string(".") + board.ascii)) << board.name << " " << title;
            h.screen_title = title.substr(0, title.size() - 3) + "BBS";
            EXPECT_EQ(Trim(h.screen_title), Trim(wildcat[i].screen_title)) << board.name;
            h.screen_title = wildcat[i].screen_title;
            EXPECT_EQ(h, wildcat[i]) << board.name << " " << title;
        }
    }
}

}  // namespace
}  // namespace orb
