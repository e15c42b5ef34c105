// orbent --calendar: every holiday of a year with its date, screen and switch, and the target it
// goes to on its day by the run's own hand-out (a season once, with its last day and what each of
// its days gets); on a terminal also the year's month grid with the holiday days marked. It reads
// what a run reads and changes nothing.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/calendar.h"
#include "swapper/command_line.h"
#include "swapper/reports/screen_picture.h"
#include "swapper/run/load.h"

namespace orb::swapper {

// What one day of a season that is on gets from the hand-out of that day.
struct SeasonDay {
    Date date;
    int target = 0;           // 1-10, or 0 for none
    std::string target_name;  // trimmed
    std::string not_shown;    // why it reaches no target that day (code page 437)
    std::string run_fails;    // the failure a run on that day ends with
};

struct CalendarEntry {
    Date date;                 // a real day of the year; a season's first day
    Date last;                 // its last day: `date` for a one-day holiday
    int days = 1;              // 2 to 365 for a season
    std::string holiday_name;  // trimmed, code page 437
    std::string screen_title;  // trimmed
    bool on = false;
    int record_number = 0;
    int target = 0;            // 1-10: the target that shows it that day; 0 for none
    std::string target_name;   // trimmed
    std::string not_shown;     // why an "on" holiday reaches no target
    std::string run_fails;     // the failure a run on that day ends with
    // A season that is on: each of its days of the year and the next, with what it gets then
    // (the fields above stay empty for it).
    std::vector<SeasonDay> season_days;
};

// A holiday that gets no real date in the year.
struct UndatedHoliday {
    std::string holiday_name;
    std::string screen_title;
    bool on = false;
    int record_number = 0;
    std::string reason;
};

struct PictureLine : DrawnPicture {
    Date date;
    std::string screen_title;
};

struct CalendarReport {
    int year = 0;
    int bbs_type = 2;
    std::vector<CalendarEntry> entries;  // by date; on one day in the run's dated order
    // Seasons begun the year before whose last days are in this one, with those days handed out.
    std::vector<CalendarEntry> carried;
    std::vector<UndatedHoliday> undated;
    std::vector<std::string> notes;
    bool rendered = false;               // --render given
    std::vector<PictureLine> pictures;
    std::string render_problem;          // why no picture at all could be drawn
};

// The calendar of `year` from the files loaded, ORBENT.DAT among them. Failures of dating the
// whole year (failure 9) propagate; a failure of one day is kept on that day's entries.
CalendarReport BuildCalendar(int year, const WorkingFiles& files);

// Pictures of the report's text screens in `dir` (created if missing).
void RenderCalendar(CalendarReport& report, const WorkingFiles& files, const std::string& dir);

void PrintCalendar(const CalendarReport& report, std::ostream& out, bool terminal);
std::string CalendarJson(const CalendarReport& report);

// The year's month grid as ncal -y draws it (weeks in columns, Sunday first), days in `marked`
// shown in reverse video, other days in `seasons` in cyan and the rest of `off` underlined when
// `terminal`.
std::vector<std::string> MonthGrid(int year, const std::vector<MonthDay>& marked,
                                   const std::vector<MonthDay>& off, bool terminal,
                                   const std::vector<MonthDay>& seasons = {});

// The whole option, in the working directory: returns the exit status (0, or 1 after a failure).
int RunCalendar(const CommandLine& command, std::ostream& out, bool terminal, int this_year);

}  // namespace orb::swapper
