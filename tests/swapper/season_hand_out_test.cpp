// Seasons among today's holidays: the one-day holidays are handed out first, then the seasons,
// the shorter first; only the one-day holidays count towards the ten a day.
#include <gtest/gtest.h>

#include "common/failure.h"
#include "swapper/run/choose_screens.h"
#include "swapper/run/run.h"
#include "tests/swapper/recording_output.h"
#include "tests/swapper/work_dir_support.h"

namespace orb::swapper {
namespace {

using testing::Database;
using testing::MakeHoliday;
using testing::MakeTarget;

HolidayRecord OneDay(const std::string& title, int month, int day) {
    return MakeHoliday(title, title, kConstant, month, day);
}
HolidayRecord Season(const std::string& title, int month, int day, int days) {
    return MakeHoliday(title, title, kConstant, month, day, days);
}

// The titles the first `flagged` targets (all flagged, sequential on ROT.BBS) get on `date`.
std::vector<std::string> HandedOut(const std::vector<HolidayRecord>& db, Date date, int flagged) {
    Targets targets;
    targets.fill(TargetRecord::Blank());
    for (int t = 0; t < flagged; ++t)
        targets[static_cast<std::size_t>(t)] = MakeTarget("T", 1, 1, 1, 0, {"ROT.BBS"});
    RandomSequence random(1);
    const TodayList today = CollectToday(DateHolidays(date.year, db).dated, date.month, date.day);
    const Choices choices = ChooseScreens(targets, today, random);
    std::vector<std::string> titles;
    for (int t = 0; t < flagged; ++t) titles.push_back(Trim(choices[static_cast<std::size_t>(t)].title));
    return titles;
}

TEST(SeasonHandOut, OneDayHolidaysFirstThenTheShorterSeasons) {
    const std::vector<HolidayRecord> db = Database({
        Season("ADVENT.BBS", 12, 1, 25),  // December 1 to 25
        OneDay("XMAS.BBS", 12, 25),
        Season("WEEK.BBS", 12, 19, 7),    // 19 to 25
        Season("LIGHTS.BBS", 12, 21, 7),  // 21 to 27: as long as WEEK, later in the database
        OneDay("SANTA.BBS", 12, 25),
    });
    const std::vector<std::string> christmas = {"SANTA.BBS", "XMAS.BBS",   "LIGHTS.BBS",
                                                "WEEK.BBS",  "ADVENT.BBS", "ROT.BBS"};
    for (int flagged = 1; flagged <= 6; ++flagged)
        EXPECT_EQ(HandedOut(db, {2026, 12, 25}, flagged),
                  std::vector<std::string>(christmas.begin(), christmas.begin() + flagged))
            << flagged << " flagged targets";
    EXPECT_EQ(HandedOut(db, {2026, 12, 26}, 2), (std::vector<std::string>{"LIGHTS.BBS", "ROT.BBS"}));
    EXPECT_EQ(HandedOut(db, {2026, 12, 20}, 3),
              (std::vector<std::string>{"WEEK.BBS", "ADVENT.BBS", "ROT.BBS"}));
}

TEST(SeasonHandOut, ASeasonGoesOnIntoTheNextYear) {
    const std::vector<HolidayRecord> db =
        Database({Season("HOLIDAYS.BBS", 12, 20, 18), OneDay("NEWYEAR.BBS", 1, 1)});
    EXPECT_EQ(HandedOut(db, {2027, 1, 3}, 1), (std::vector<std::string>{"HOLIDAYS.BBS"}));
    EXPECT_EQ(HandedOut(db, {2027, 1, 1}, 2), (std::vector<std::string>{"NEWYEAR.BBS", "HOLIDAYS.BBS"}));
    EXPECT_EQ(HandedOut(db, {2027, 1, 7}, 1), (std::vector<std::string>{"ROT.BBS"}));
}

TEST(SeasonHandOut, OnlyOneDayHolidaysCountTowardsTenADay) {
    std::vector<HolidayRecord> seasons, one_day;
    for (int i = 0; i < 11; ++i) {
        seasons.push_back(Season("S" + std::to_string(i) + ".BBS", 12, 1, 30 - i));
        one_day.push_back(OneDay("D" + std::to_string(i) + ".BBS", 12, 10));
    }
    // Eleven seasons: ten targets get the ten shortest; no failure.
    const std::vector<std::string> ten = HandedOut(Database(seasons), {2026, 12, 10}, 10);
    EXPECT_EQ(ten.front(), "S10.BBS");
    EXPECT_EQ(ten.back(), "S1.BBS");
    // Ten one-day holidays and eleven seasons on one day are no failure either.
    std::vector<HolidayRecord> both = seasons;
    both.insert(both.end(), one_day.begin(), one_day.begin() + 10);
    EXPECT_EQ(HandedOut(Database(both), {2026, 12, 10}, 10).front(), "D9.BBS");
    // An eleventh one-day holiday still stops the run.
    both.push_back(one_day.back());
    try {
        HandedOut(Database(both), {2026, 12, 10}, 10);
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.number(), 9);
        EXPECT_EQ(
            f.DetailLine(),
            "ORBENT.DAT: record 23 is an 11th holiday on today's date; at most 10 fit, one for each target");
    }
}

TEST(SeasonHandOut, ASeasonLeftWithoutATargetIsNamedInTheLog) {
    testing::WorkDir work;
    work.Screen("XMAS.BBS", "xmas\r\n");
    work.settings.graphic_support = 0;
    work.targets[0] = MakeTarget("LOGON", 1, 1, 1, 0, {"ROT.BBS"});
    work.holidays = Database({MakeHoliday("Holiday season", "SEASON.BBS", kConstant, 12, 1, 31),
                              MakeHoliday("Christmas Day", "XMAS.BBS", kConstant, 12, 25)});
    work.WriteDataFiles();
    testing::RecordingOutput out;
    Clock clock;
    clock.today = [] { return Date{2026, 12, 25}; };
    clock.random_seed = [] { return 1u; };
    EXPECT_EQ(RunSwapper(out, work.path(), clock), 0);
    EXPECT_EQ(work.DisplayNames(), (std::vector<std::string>{"LOGON.BBS"}));
    EXPECT_NE(out.heading.find(", today: Holiday season, Christmas Day."), std::string::npos) << out.heading;
    EXPECT_TRUE(
        out.Has("No target is left for today's Holiday season (SEASON.BBS): more holidays than targets "
                "flagged for them."))
        << ::testing::PrintToString(out.lines);
}

}  // namespace
}  // namespace orb::swapper
