#include "swapper/run/choose_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "common/failure.h"
#include "tests/support/movable_feasts.h"
#include "tests/swapper/work_dir_support.h"

namespace orb::swapper {
namespace {

// 1 means on and flagged. Sequence 1 steps through the screens in order and 0 picks at random;
// `last` is the slot shown last, counted from 1, with 0 for none yet.
TargetRecord Target(int on, int flagged, int sequence, int last, const std::vector<std::string>& screens) {
    return testing::MakeTarget("T", on, flagged, sequence, last, screens);
}

// Blank records count as off, so a test switches on just the targets it fills in.
Targets AllOff() {
    Targets targets;
    targets.fill(TargetRecord::Blank());
    return targets;
}

// The same text serves as the holiday's name and its screen title. Here on = 0 means the holiday
// counts and 1 switches it off, the reverse of a target's flag.
HolidayRecord Holiday(const std::string& title, int type, int month, int day, int week = 0, int shift = 0,
                      int on = 0) {
    return testing::MakeHoliday(title, title, type, month, day, week, shift, on);
}

using testing::Database;

// The choice of a day as the run makes it: the database dated for the year, the day's holidays
// collected and handed out.
Choices ChooseOn(Targets& targets, const std::vector<HolidayRecord>& db, Date day, RandomSequence& random) {
    return ChooseScreens(targets, CollectToday(DateHolidays(day.year, db).dated, day.month, day.day), random);
}

TEST(ChooseScreens, HolidaysGoToFlaggedTargetsLastHolidayFirst) {
    Targets targets = AllOff();
    targets[1] = Target(1, 1, 1, 2, {"R1.BBS", "R2.BBS"});
    targets[4] = Target(1, 1, 1, 0, {"R1.BBS"});
    targets[8] = Target(1, 1, 1, 1, {"R1.BBS", "R2.BBS"});
    targets[3] = Target(1, 0, 1, 0, {"PLAIN.BBS"});  // not flagged: its rotation
    targets[6] = Target(0, 1, 1, 0, {"OFF.BBS"});    // flagged but off: nothing
    RandomSequence random(1);

    const Choices chosen = ChooseScreens(targets, {"FIRST.BBS   ", "SECOND.BBS  "}, random);

    EXPECT_EQ(chosen[1].title, "SECOND.BBS");
    EXPECT_EQ(chosen[4].title, "FIRST.BBS");
    EXPECT_EQ(Trim(chosen[8].title), "R2.BBS");  // no holiday left: rotation
    EXPECT_EQ(Trim(chosen[3].title), "PLAIN.BBS");
    EXPECT_EQ(chosen[6].title, "");
    // Holiday targets keep their Last Copied; rotations advance.
    EXPECT_EQ(targets[1].last_copied, 2);
    EXPECT_EQ(targets[4].last_copied, 0);
    EXPECT_EQ(targets[8].last_copied, 2);
    EXPECT_EQ(targets[3].last_copied, 1);
    EXPECT_EQ(targets[6].last_copied, 0);
}

TEST(ChooseScreens, SequentialRotation) {
    struct Case {
        int last;
        int screens;
        int expected;
    };
    // Next slot, wrapping after the last filled one; no screens at all lands on the blank slot 1.
    for (Case c : {Case{0, 3, 1}, Case{1, 3, 2}, Case{3, 3, 1}, Case{7, 3, 1}, Case{19, 20, 20},
                   Case{20, 20, 1}, Case{0, 0, 1}, Case{5, 0, 1}}) {
        std::vector<std::string> screens;
        for (int i = 1; i <= c.screens; ++i)
            screens.push_back(std::string(1, 'S').append(std::to_string(i)) + ".BBS");
        Targets targets = AllOff();
        targets[0] = Target(1, 0, 1, c.last, screens);
        RandomSequence random(7);
        const Choices chosen = ChooseScreens(targets, {}, random);
        EXPECT_EQ(targets[0].last_copied, c.expected) << "last " << c.last << " of " << c.screens;
        EXPECT_EQ(Trim(chosen[0].title), c.screens ? "S" + std::to_string(c.expected) + ".BBS" : "");
    }
}

TEST(ChooseScreens, RandomNeverRepeatsWhileThereAreTwoScreens) {
    for (int screens : {2, 3, 20}) {
        std::vector<std::string> names;
        for (int i = 1; i <= screens; ++i) names.push_back("S" + std::to_string(i) + ".BBS");
        Targets targets = AllOff();
        targets[0] = Target(1, 0, 0, 0, names);
        std::set<int> seen;
        for (std::uint32_t seed = 0; seed < 300; ++seed) {
            // The targets outlive the seeds, so each draw is checked against the slot the previous
            // one stored. With two screens that forces a strict alternation.
            int before = targets[0].last_copied;
            RandomSequence random(seed);
            ChooseScreens(targets, {}, random);
            int now = targets[0].last_copied;
            ASSERT_NE(now, before) << "seed " << seed;
            ASSERT_GE(now, 1);
            ASSERT_LE(now, screens);
            seen.insert(now);
        }
        // A draw that avoided repeats by leaving some screens out would fail here.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(screens));
    }
}

TEST(ChooseScreens, RandomWithOneOrNoScreenTakesSlotOne) {
    for (int screens : {0, 1}) {
        Targets targets = AllOff();
        // With one screen there is nothing else to choose, so slot 1 may repeat; with none the
        // result is the blank slot 1, as it is in sequence.
        targets[0] =
            Target(1, 0, 0, 1, screens ? std::vector<std::string>{"ONLY.BBS"} : std::vector<std::string>{});
        RandomSequence random(3);
        ChooseScreens(targets, {}, random);
        EXPECT_EQ(targets[0].last_copied, 1);
    }
}

TEST(ChooseScreens, BlankNamedActiveTargetStillAdvances) {
    Targets targets = AllOff();
    targets[2] = Target(1, 0, 1, 1, {"A.BBS", "B.BBS"});
    targets[2].target_name = "        ";
    RandomSequence random(3);
    const Choices chosen = ChooseScreens(targets, {}, random);
    EXPECT_EQ(targets[2].last_copied, 2);
    EXPECT_EQ(Trim(chosen[2].title), "B.BBS");
}

TEST(ChooseScreens, NegativeLastCopiedStartsTheRotationOver) {
    for (int stored : {-1, -3, -32768}) {
        Targets targets = AllOff();
        targets[0] = Target(1, 0, 1, stored, {"A.BBS", "B.BBS"});  // sequential
        targets[1] = Target(1, 0, 0, stored, {"A.BBS", "B.BBS"});  // random
        RandomSequence random(3);
        const Choices chosen = ChooseScreens(targets, {}, random);
        EXPECT_EQ(targets[0].last_copied, 1) << stored;
        EXPECT_EQ(Trim(chosen[0].title), "A.BBS") << stored;
        EXPECT_TRUE(targets[1].last_copied == 1 || targets[1].last_copied == 2) << stored;
    }
}

TEST(CollectToday, OnlyHolidaysThatAreOnAndFallToday) {
    std::vector<DatedHoliday> dated = {
        {12, 25, "Christmas", "XMAS.BBS    ", 0, 2}, {12, 25, "Off one", "OFF.BBS     ", 1, 3},
        {12, 25, "Off two", "OFF2.BBS    ", 2, 4},   {12, 24, "Eve", "EVE.BBS     ", 0, 5},
        {12, 25, "Santa", "SANTA.SCR   ", 0, 6},
    };
    // A holiday counts when its flag is 0; both 1 and 2 exclude it. The order and the padding of
    // the titles are kept, and the order matters because targets are served from the end.
    EXPECT_EQ(CollectToday(dated, 12, 25), (TodayList{"XMAS.BBS    ", "SANTA.SCR   "}));
    EXPECT_TRUE(CollectToday(dated, 1, 1).empty());

    std::vector<DatedHoliday> eleven(11, DatedHoliday{7, 4, "Fourth", "JULY4.BBS", 0, 1});
    EXPECT_EQ(CollectToday(std::vector<DatedHoliday>(eleven.begin(), eleven.begin() + 10), 7, 4).size(), 10u);
    try {
        CollectToday(eleven, 7, 4);
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.number(), 9);
        // The record number in the text is the one the holiday carries (all eleven have 1), not
        // its place in the list.
        EXPECT_EQ(f.DetailLine(),
                  "ORBENT.DAT: record 1 is an 11th holiday on today's date; at most 10 fit, one for each target");
    }
}

TEST(ChooseScreens, DatesTheDatabaseForTheGivenDay) {
    std::vector<HolidayRecord> db = Database({
        Holiday("XMAS.BBS", kConstant, 12, 25),
        Holiday("FRI13.BBS", kInternal, 0, 0),
        Holiday("TURKEY.BBS", kVariable, 11, 7, 4),   // fourth Thursday of November
        Holiday("SHOP.BBS", kVariable, 11, 7, 4, 1),  // the day after
        Holiday("APRIL.SCR", kInternal, 0, 0),
        Holiday("OFF.BBS", kConstant, 12, 25, 0, 0, 1),
    });
    db[2].screen_title = "QZ3074.BBS";
    db[5].screen_title = "qz3225.scr";  // the code is read in upper case

    struct Case {
        Date day;
        std::string holiday;  // what the one flagged target shows; "" = its rotation
    };
    for (const Case& c :
         {Case{{2026, 12, 25}, "XMAS.BBS"}, Case{{2026, 11, 13}, "QZ3074.BBS"},
          Case{{2026, 3, 13}, "QZ3074.BBS"}, Case{{2026, 5, 13}, ""}, Case{{2026, 11, 26}, "TURKEY.BBS"},
          Case{{2026, 11, 27}, "SHOP.BBS"}, Case{{2026, 4, 22}, "qz3225.scr"}, Case{{2026, 6, 10}, ""}}) {
        Targets targets = AllOff();
        targets[0] = Target(1, 1, 1, 0, {"ROT.BBS"});
        RandomSequence random(1);
        const Choices chosen = ChooseOn(targets, db, c.day, random);
        EXPECT_EQ(Trim(chosen[0].title), c.holiday.empty() ? "ROT.BBS" : c.holiday)
            << c.day.year << "-" << c.day.month << "-" << c.day.day;
        EXPECT_EQ(targets[0].last_copied, c.holiday.empty() ? 1 : 0);
    }
}

TEST(ChooseScreens, TheMovableFeastsOf2026) {
    std::vector<HolidayRecord> feasts;
    for (const orb::testing::MovableFeast& f : orb::testing::kMovableFeasts)
        feasts.push_back(Holiday(f.title, kInternal, 0, 0));
    const std::vector<HolidayRecord> db = Database(feasts);
    struct Case {
        Date day;
        std::string first, second;  // what the two flagged targets show
    };
    for (const Case& c : {Case{{2026, 4, 5}, "EASTER.BBS", "ROT.BBS"},
                          Case{{2026, 4, 2}, "MAUNDY.BBS", "PASSOVER.BBS"},  // the later holiday first
                          Case{{2026, 12, 5}, "HANUKKAH.BBS", "ROT.BBS"}, Case{{2026, 4, 4}, "ROT.BBS", "ROT.BBS"}}) {
        Targets targets = AllOff();
        targets[0] = Target(1, 1, 1, 0, {"ROT.BBS"});
        targets[1] = Target(1, 1, 1, 0, {"ROT.BBS"});
        RandomSequence random(1);
        const Choices chosen = ChooseOn(targets, db, c.day, random);
        EXPECT_EQ(Trim(chosen[0].title), c.first) << c.day.month << "/" << c.day.day;
        EXPECT_EQ(Trim(chosen[1].title), c.second) << c.day.month << "/" << c.day.day;
    }
}

// What a report shows of a choice: the holiday handed out and how many were left, the rotation's
// slot, and every slot a Random target may land on.
TEST(ChooseScreens, TellsWhyEachTargetGetsItsScreen) {
    Targets targets = AllOff();
    targets[1] = Target(1, 1, 1, 0, {"A.BBS"});
    targets[4] = Target(1, 1, 1, 0, {"B.BBS"});
    targets[6] = Target(1, 1, 1, 2, {"C.BBS", "D.BBS"});
    targets[8] = Target(1, 0, 0, 2, {"E.BBS", "F.BBS", "G.BBS"});
    RandomSequence random(5);
    const TargetRecord random_before = targets[8];
    Choices choices = ChooseScreens(targets, {"ONE.BBS     ", "TWO.BBS     "}, random);
    EXPECT_EQ(choices[0].kind, Choice::Kind::kOff);
    EXPECT_EQ(choices[1].kind, Choice::Kind::kHoliday);
    EXPECT_EQ(choices[1].holiday, 1u);
    EXPECT_EQ(choices[1].holidays_left, 2u);
    EXPECT_EQ(choices[1].title, "TWO.BBS");
    EXPECT_EQ(choices[4].holiday, 0u);
    EXPECT_EQ(choices[6].kind, Choice::Kind::kRotation);
    EXPECT_EQ(choices[6].holidays_left, 0u);
    EXPECT_EQ(choices[6].last_copied, 2);
    EXPECT_EQ(choices[6].slot, 1);
    EXPECT_EQ(Trim(choices[6].title), "C.BBS");
    const std::vector<int> slots = RandomSlots(random_before);
    EXPECT_EQ(slots, (std::vector<int>{1, 3}));
    EXPECT_NE(std::find(slots.begin(), slots.end(), choices[8].slot), slots.end());

    EXPECT_EQ(RandomSlots(Target(1, 0, 0, 1, {"ONLY.BBS"})), std::vector<int>{1});
    EXPECT_EQ(RandomSlots(Target(1, 0, 0, 0, {})), std::vector<int>{1});
}

TEST(ChooseScreens, SameSeedSameChoice) {
    auto pick = [](std::uint64_t seed) {
        Targets targets = AllOff();
        targets[0] = Target(1, 0, 0, 0, {"A", "B", "C", "D", "E", "F", "G", "H"});
        RandomSequence random(seed);
        ChooseScreens(targets, {}, random);
        return targets[0].last_copied;
    };
    EXPECT_EQ(pick(100), pick(100));
    std::set<int> picks;
    for (std::uint64_t s = 0; s < 50; ++s) picks.insert(pick(s));
    EXPECT_GT(picks.size(), 3u);
}

}  // namespace
}  // namespace orb::swapper
