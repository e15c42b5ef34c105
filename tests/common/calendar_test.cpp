#include "common/calendar.h"

#include <gtest/gtest.h>

#include <chrono>

#include "common/data_files.h"
#include "common/failure.h"
#include "tests/support/holiday_records.h"
#include "tests/support/record_bytes.h"
#include "tests/support/temp_dir.h"

namespace orb {
namespace {

// Nameless holidays: only the dating fields matter here.
HolidayRecord Constant(int month, int day, int shift = 0) {
    return testing::MakeHoliday("", "", kConstant, month, day, 0, shift);
}
HolidayRecord Variable(int month, int weekday, int week, int shift = 0) {
    return testing::MakeHoliday("", "", kVariable, month, weekday, week, shift);
}
HolidayRecord Internal(const std::string& title) { return testing::MakeHoliday("", title, kInternal); }

std::vector<MonthDay> Dates(int year, const HolidayRecord& h) { return DateHoliday(year, h).dates; }
std::vector<MonthDay> One(int month, int day) { return {MonthDay{month, day}}; }

TEST(DayOfWeek, AgreesWithTheRealCalendarFrom1901To2099) {
    using namespace std::chrono;
    for (sys_days d = sys_days{year{1901} / January / 1}; d <= sys_days{year{2099} / December / 31}; d += days{1}) {
        year_month_day ymd{d};
        unsigned sunday_based = weekday{d}.c_encoding();  // 0 = Sunday, 5 = Friday
        int expected = static_cast<int>((sunday_based + 2) % 7) + 1;  // 1 = Friday
        ASSERT_EQ(DayOfWeek(int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day())), expected)
            << int(ymd.year()) << "-" << unsigned(ymd.month()) << "-" << unsigned(ymd.day());
    }
}

TEST(DayOfWeek, ExamplesAndBadMonths) {
    EXPECT_EQ(DayOfWeek(1993, 1, 1), 1);
    EXPECT_EQ(DayOfWeek(1992, 3, 1), 3);
    EXPECT_EQ(DayOfWeek(2000, 2, 29), 5);
    try {
        DayOfWeek(1995, 0, 1);
        FAIL();
    } catch (const Failure& f) {
        EXPECT_EQ(f.number(), 5);
    }
    // Above 12 the month offset reads as 0: 28 days per month beyond December.
    long n = 365L * 1995 + 1994 / 4 + 28 * 12 + 0 + 0 + 1;
    EXPECT_EQ(DayOfWeek(1995, 13, 1), n % 7 + 1);
}

TEST(Calendar, MonthLengthsAndWeekStarts) {
    EXPECT_EQ(DaysInMonth(1996, 2), 29);
    EXPECT_EQ(DaysInMonth(1997, 2), 28);
    EXPECT_EQ(DaysInMonth(1900, 2), 29);  // every fourth year, no century rule
    EXPECT_EQ(DaysInMonth(1997, 13), 0);
    EXPECT_EQ(DaysInMonth(1997, 0), 0);
    EXPECT_EQ(DaysInMonth(1997, 9), 30);
    EXPECT_EQ(WeekStart(1), 1);
    EXPECT_EQ(WeekStart(4), 22);
    EXPECT_EQ(WeekStart(5), 0);
}

TEST(DateHoliday, ConstantShiftsAcrossMonthAndYearEnds) {
    struct {
        int year, month, day, shift;
        MonthDay expected;
    } cases[] = {
        {1995, 12, 31, 1, {1, 1}},  {1995, 1, 1, -1, {12, 31}}, {1995, 4, 30, 1, {5, 1}},
        {1995, 1, 31, 1, {2, 1}},   {1996, 3, 1, -1, {2, 29}},  {1997, 3, 1, -1, {2, 28}},
        {1995, 12, 25, 0, {12, 25}}, {1997, 1, 31, 30, {3, 2}},  // two steps: past February into March
        {1997, 1, 31, 70, {3, 42}},  // still outside after two steps: stays as it is
        {1997, 3, 1, -40, {2, -11}},  // one step only
    };
    for (const auto& c : cases)
        EXPECT_EQ(Dates(c.year, Constant(c.month, c.day, c.shift)), std::vector<MonthDay>{c.expected})
            << c.month << "/" << c.day << " shift " << c.shift;
}

TEST(DateHoliday, VariableWeeks) {
    // 1995: 1 September is a Friday (1). First Monday (4) of September is Labor Day, 4 Sept.
    EXPECT_EQ(Dates(1995, Variable(9, 4, 1)), One(9, 4));
    // The weekday of the 1st itself in week 1: day 1.
    EXPECT_EQ(Dates(1995, Variable(9, 1, 1)), One(9, 1));
    // Fourth Thursday (7) of November 1995: Thanksgiving, 23 Nov; shift 1 gives 24 Nov.
    EXPECT_EQ(Dates(1995, Variable(11, 7, 4)), One(11, 23));
    EXPECT_EQ(Dates(1995, Variable(11, 7, 4, 1)), One(11, 24));
    // Last Monday of May 1995: Memorial Day, 29 May.
    EXPECT_EQ(Dates(1995, Variable(5, 4, 5)), One(5, 29));
    // February 1991 ends on a Thursday; February 2008 ends on a Friday: the last Friday is the 29th.
    EXPECT_EQ(Dates(2008, Variable(2, 1, 5)), One(2, 29));
    // Last Sunday (3) of December 1995 (31st is a Sunday), shift 1 crosses into January.
    EXPECT_EQ(Dates(1995, Variable(12, 3, 5, 1)), One(1, 1));
    // A week outside 1-5 has no start day.
    EXPECT_TRUE(Dates(1995, Variable(5, 4, 6)).empty());
    EXPECT_TRUE(Dates(1995, Variable(5, 4, 0)).empty());
}

TEST(DateHoliday, SpecialInternalCodes) {
    // 2026 has Friday the 13ths in February, March and November.
    EXPECT_EQ(Dates(2026, Internal("QZ3074.BBS")), (std::vector<MonthDay>{{2, 13}, {3, 13}, {11, 13}}));
    EXPECT_EQ(Dates(2026, Internal("qz3074.bbs")).size(), 3u);
    EXPECT_EQ(Dates(1999, Internal("QZ3074")), One(8, 13));
    // Wednesday before the last Saturday of April.
    EXPECT_EQ(Dates(1994, Internal("QZ3225.BBS")), One(4, 27));  // 30 April a Saturday
    EXPECT_EQ(Dates(1993, Internal("QZ3225.BBS")), One(4, 21));  // a Friday
    EXPECT_EQ(Dates(1995, Internal("QZ3225.BBS")), One(4, 26));  // a Sunday
    HolidayRecord shifted = Internal("QZ3225");
    shifted.shift = 3;
    EXPECT_EQ(Dates(1995, shifted), One(4, 26));
    EXPECT_TRUE(DateHoliday(1995, Internal("EASTER.BBS")).queued);
    EXPECT_TRUE(Dates(1995, HolidayRecord::Blank()).empty());
}

TEST(DateHolidays, TableDatedHolidaysComeLastInQueueOrder) {
    std::vector<HolidayRecord> db{Internal("FIRST"), Constant(12, 25), Internal("SECOND"), Internal("QZ3074"),
                                  Internal("THIRD")};
    DatedLists lists = DateHolidays(1995, db);
    ASSERT_EQ(lists.queue.size(), 3u);
    // 1995 has Friday the 13ths in January and October.
    ASSERT_EQ(lists.dated.size(), 1u + 2u + 3u);
    EXPECT_EQ(lists.dated[0].record_number, 2);
    EXPECT_EQ(lists.dated[1].month, 1);
    EXPECT_EQ(lists.dated[2].month, 10);
    EXPECT_EQ((MonthDay{lists.dated[3].month, lists.dated[3].day}), (MonthDay{2, 28}));
    EXPECT_EQ((MonthDay{lists.dated[4].month, lists.dated[4].day}), (MonthDay{3, 1}));
    EXPECT_EQ((MonthDay{lists.dated[5].month, lists.dated[5].day}), (MonthDay{4, 9}));
    EXPECT_EQ(lists.dated[3].record_number, 1);
    EXPECT_EQ(lists.dated[5].record_number, 5);

    // Past the table the columns are worked out: 2001's Mardi Gras, Ash Wednesday and Palm Sunday.
    // Past 2099 the queued holidays get no date; the special codes still date.
    DatedLists later = DateHolidays(2001, db);
    ASSERT_EQ(later.dated.size(), 1u + 2u + 3u);  // 2001: Friday the 13ths in April and July
    EXPECT_EQ((MonthDay{later.dated[3].month, later.dated[3].day}), (MonthDay{2, 27}));
    EXPECT_EQ((MonthDay{later.dated[5].month, later.dated[5].day}), (MonthDay{4, 8}));
    for (int year : {1900, 2100}) {
        DatedLists outside = DateHolidays(year, db);
        EXPECT_EQ(outside.queue.size(), 3u);
        EXPECT_EQ(outside.dated.size(), 1u + DateHoliday(year, Internal("QZ3074")).dates.size()) << year;
    }
}

TEST(DateHolidays, Bounds) {
    std::vector<HolidayRecord> fourteen(14, Internal("MOVABLE"));
    DatedLists lists = DateHolidays(1997, fourteen);
    ASSERT_EQ(lists.dated.size(), 14u);
    EXPECT_EQ(lists.dated[3].month, 0);  // 1997 column 4 is 0/0
    EXPECT_EQ(lists.dated[13].day, 0);

    std::vector<HolidayRecord> fifteen(15, Internal("MOVABLE"));
    fifteen.insert(fifteen.begin(), Constant(1, 1));
    try {
        DateHolidays(2005, fifteen);
        FAIL();
    } catch (const Failure& f) {
        EXPECT_EQ(f.number(), 9);
        EXPECT_EQ(f.DetailLine(),
                  "ORBENT.DAT: record 16 is a 15th holiday dated by the movable-holiday table, which has 14 "
                  "columns");
    }

    // 400 records, three of them dating three times each: 406 occurrences, all dated.
    std::vector<HolidayRecord> many(397, Constant(1, 1));
    for (int i = 0; i < 3; ++i) many.push_back(Internal("QZ3074"));
    DatedLists all = DateHolidays(2026, many);
    ASSERT_EQ(all.dated.size(), 406u);
    EXPECT_EQ((MonthDay{all.dated.back().month, all.dated.back().day}), (MonthDay{11, 13}));
    EXPECT_EQ(all.dated.back().record_number, 400);
}

// Behind a count record, as in any database: record 1 never lasts.
std::vector<HolidayRecord> WithCountRecord(std::vector<HolidayRecord> holidays) {
    return testing::Database(std::move(holidays));
}

// How many of the year's dated entries fall on `date`.
int EntriesOn(const std::vector<HolidayRecord>& db, Date date) {
    int n = 0;
    for (const DatedHoliday& h : DateHolidays(date.year, db).dated)
        n += FallsOn(h, date.month, date.day) ? 1 : 0;
    return n;
}

TEST(Seasons, LastFromTheirFirstDayAndNotBesideIt) {
    struct Case {
        HolidayRecord season;
        Date date;
        int entries;
    } cases[] = {
        // December 20 for 18 days: through January 6, also the January of the year it began in.
        {testing::Season("", 12, 20, 18), {2026, 12, 19}, 0},
        {testing::Season("", 12, 20, 18), {2026, 12, 20}, 1},
        {testing::Season("", 12, 20, 18), {2026, 12, 31}, 1},
        {testing::Season("", 12, 20, 18), {2027, 1, 3}, 1},
        {testing::Season("", 12, 20, 18), {2027, 1, 6}, 1},
        {testing::Season("", 12, 20, 18), {2027, 1, 7}, 0},
        {testing::Season("", 12, 20, 18), {2026, 1, 6}, 1},
        // February 20 for 10 days ends on the 29th in a leap year, on March 1 in another.
        {testing::Season("", 2, 20, 10), {2028, 2, 29}, 1},
        {testing::Season("", 2, 20, 10), {2028, 3, 1}, 0},
        {testing::Season("", 2, 20, 10), {2027, 3, 1}, 1},
        {testing::Season("", 2, 20, 10), {2027, 3, 2}, 0},
        // Across a year end into a leap February: December 31 for 60 days ends on February 28.
        {testing::Season("", 12, 31, 60), {2028, 2, 28}, 1},
        {testing::Season("", 12, 31, 60), {2028, 2, 29}, 0},
        // The shift moves the first day: October 31 less 6 for 6 days is October 25 to 30.
        {testing::Season("", 10, 31, 6, -6), {2026, 10, 24}, 0},
        {testing::Season("", 10, 31, 6, -6), {2026, 10, 25}, 1},
        {testing::Season("", 10, 31, 6, -6), {2026, 10, 30}, 1},
        {testing::Season("", 10, 31, 6, -6), {2026, 10, 31}, 0},
        // January 1 less 1 is December 31 of the same year; its 3 days reach into the next.
        {testing::Season("", 1, 1, 3, -1), {2026, 1, 2}, 1},
        {testing::Season("", 1, 1, 3, -1), {2026, 1, 3}, 0},
        {testing::Season("", 1, 1, 3, -1), {2026, 12, 31}, 1},
        // The longest season from January 2 runs into next January 1 and never meets itself.
        {testing::Season("", 1, 2, 365), {2027, 1, 1}, 1},
        {testing::Season("", 1, 2, 365), {2027, 1, 2}, 1},
        {testing::Season("", 1, 2, 365), {2026, 12, 31}, 1},
        // A first day that is not a day of the calendar (March 42) covers nothing.
        {testing::Season("", 1, 31, 20, 70), {2026, 3, 14}, 0},
        // A Week word outside 2 to 365 is one day, as is a Week on another type.
        {testing::Season("", 7, 4, 366), {2026, 7, 5}, 0},
        {testing::Season("", 7, 4, 1), {2026, 7, 4}, 1},
        {testing::Season("", 7, 4, -3), {2026, 7, 5}, 0},
        {testing::Variable("", 9, 4, 3), {2026, 9, 22}, 0},  // third Monday of September, the 21st
    };
    for (const Case& c : cases)
        EXPECT_EQ(EntriesOn(WithCountRecord({c.season}), c.date), c.entries)
            << c.season.month << "/" << c.season.day << " for " << c.season.week << " days, shift "
            << c.season.shift << ", on " << c.date.year << "-" << c.date.month << "-" << c.date.day;
}

TEST(Seasons, DatedOnceAYearWithTheDaysLeftOfLastYears) {
    const std::vector<HolidayRecord> db = WithCountRecord(
        {testing::Constant("", 7, 4), testing::Season("", 12, 20, 18), testing::Constant("", 8, 1)});
    const std::vector<DatedHoliday> dated = DateHolidays(2027, db).dated;
    ASSERT_EQ(dated.size(), 4u);
    // In record order: last year's season just before this year's.
    EXPECT_EQ(dated[1].record_number, 3);
    EXPECT_TRUE(dated[1].carried_over);
    EXPECT_EQ((Date{dated[1].year, dated[1].month, dated[1].day}), (Date{2026, 12, 20}));
    EXPECT_EQ(LastDay(dated[1]), (Date{2027, 1, 6}));
    EXPECT_FALSE(dated[2].carried_over);
    EXPECT_EQ(dated[2].days, 18);
    EXPECT_EQ(LastDay(dated[2]), (Date{2028, 1, 6}));
    EXPECT_EQ(dated[0].days, 1);
    EXPECT_EQ(LastDay(dated[0]), (Date{2027, 7, 4}));

    // Record 1 carries the count in its Month word: whatever its Week, it lasts one day.
    std::vector<HolidayRecord> first = {testing::Season("", 5, 1, 30)};
    EXPECT_EQ(LastingDays(first[0], 1), 1);
    EXPECT_EQ(LastingDays(first[0], 2), 30);
    EXPECT_EQ(DateHolidays(2026, first).dated.at(0).days, 1);
}

TEST(Seasons, ADatabaseOfOneDayHolidaysDatesAsItAlwaysDid) {
    // Every Constant holiday of the DOS-era editor has Week 0; Variable ones use it as their week.
    const std::vector<HolidayRecord> db = WithCountRecord(
        {testing::Constant("", 12, 25), testing::Constant("", 12, 31, 1), testing::Variable("", 11, 7, 4),
         testing::Internal("", "QZ3074.BBS"), testing::Internal("", "EASTER.BBS")});
    const std::vector<DatedHoliday> dated = DateHolidays(2026, db).dated;
    std::vector<std::array<int, 3>> got;  // record, month, day
    for (const DatedHoliday& h : dated) {
        EXPECT_EQ(h.days, 1);
        EXPECT_FALSE(h.carried_over);
        got.push_back({h.record_number, h.month, h.day});
    }
    EXPECT_EQ(got,
              (std::vector<std::array<int, 3>>{
                  {2, 12, 25}, {3, 1, 1}, {4, 11, 26}, {5, 2, 13}, {5, 3, 13}, {5, 11, 13}, {6, 2, 17}}));
}

TEST(Seasons, TheLengthIsTheWeekWordOfTheStoredRecord) {
    testing::TempDir dir;
    const std::filesystem::path file = dir.path() / kHolidaysFile;
    const std::vector<HolidayRecord> db = WithCountRecord({testing::Season("Advent", 12, 1, 24)});
    SaveHolidays(db, file);
    const std::vector<std::uint8_t> bytes = testing::ReadBytes(file);
    ASSERT_EQ(bytes.size(), 2 * HolidayRecord::kSize);
    // Record 2's Week word, at offset 52 of the record, little-endian.
    EXPECT_EQ(bytes[HolidayRecord::kSize + 52], 24);
    EXPECT_EQ(bytes[HolidayRecord::kSize + 53], 0);
    const std::vector<HolidayRecord> back = LoadHolidays(file);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].week, 24);
    EXPECT_EQ(back[1].Encode(), db[1].Encode());
    EXPECT_EQ(DateHolidays(2026, back).dated.at(0).days, 24);
}

}  // namespace
}  // namespace orb
