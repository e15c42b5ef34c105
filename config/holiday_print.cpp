#include "config/holiday_print.h"

#include <optional>

#include "common/failure.h"
#include "common/utilities.h"
#include "config/failure_handler.h"
#include "config/file_failure_notice.h"
#include "config/holiday_rows.h"
#include "config/holiday_tables.h"
#include "config/mouse_cursor.h"
#include "config/print_job.h"
#include "ui/choose_box.h"

namespace orb::config {
namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr char kFormFeed = 12;
constexpr int kPageLines = 66;
constexpr int kZone = 14;

// The print zones of 14 columns: pads to the next zone, a whole zone when already at a zone start.
void ZoneStep(std::string& line) {
    line.append(kZone - line.size() % kZone, ' ');
}

std::string YearText(int year) {
    return NumberText(year) + " ";
}

std::string HeaderStart() {
    std::string line = " ";
    line += kOnMark;
    line += "=On    # ";
    ZoneStep(line);
    line += " Date ";
    return line;
}

std::string FirstHeader(int year) {
    return HeaderStart() + " Holiday Name   " + YearText(year);
}

std::string LaterHeader(int year) {
    std::string line = HeaderStart();
    ZoneStep(line);
    return line + " Holiday Name    " + YearText(year);
}

std::string Rule() {
    return std::string(68, '-');
}

std::string RowLine(const HolidayTables& t, int i) {
    const auto& rows = t.list_rows;
    int record = TextValue(rows[i][kRowNumber]);
    bool on = record >= 1 && record < kTableSize && t.holidays[record].on_off == 0;
    std::string line = on ? std::string(" ") + kOnMark + " " : "   ";
    line += NumberText(i) + " ";
    line += rows[i][kRowDate];
    bool same_as_neighbour = (i > 1 && rows[i][kRowDate] == rows[i - 1][kRowDate]) ||
                             (i < t.dated_count && rows[i][kRowDate] == rows[i + 1][kRowDate]);
    if (same_as_neighbour) line += "*";
    ZoneStep(line);
    line += rows[i][kRowName];
    return line;
}

std::string EchoLine(const HolidayTables& t, int i) {
    std::string line = NumberText(i) + " " + t.list_rows[i][kRowDate];
    ZoneStep(line);
    return line + t.list_rows[i][kRowName];
}

}  // namespace

void PrintHolidayList(ProgramState& state) {
    ui::Console& console = state.console;
    HolidayTables& t = state.holiday;

    ShowMouse(state);
    int choice = ui::ChooseBox(console, 8, 20, " Send list to your printer or to disk ",
                               " file?     (disk file is HOLIDAY.LST) ", "< PRINTER >", "< DISKFILE >", 3, 3,
                               15, 1, 12, 13, 1, state.mouse_present, 1);
    HideMouse(state);
    if (choice == 0) {
        ui::CloseWindow(console);  // the caller's band
        console.Color(7, 0);
        return;
    }

    ui::OpenWindow(console, 1, 1, 25, 80, 15, 0, 0);
    console.Color(6, 0);
    console.Locate(1, 1);
    state.print_cancelled = 0;
    int extra = 0;

    PrintJob job(choice == 1 ? PrintJob::Destination::kPrinter : PrintJob::Destination::kDiskFile,
                 state.File(kHolidayListFile));
    // One print step per line group; a cancelled printer failure ends the job wherever it falls.
    auto print = [&state, &job](const std::string& text) {
        return RunPrintStep(state, [&job, &text] { job.Write(text); });
    };

    bool going = print(kLineEnd);
    if (going)
        going = print(std::string(kLineEnd) + kLineEnd + kLineEnd + FirstHeader(state.current_year) +
                      kLineEnd + Rule() + kLineEnd);
    for (int i = 1; going && i <= t.dated_count; ++i) {
        if ((i + 12 + extra) % kPageLines == 0) {
            extra += 12;
            std::string head(1, kFormFeed);
            for (int k = 0; k < 4; ++k) head += kLineEnd;
            going = print(head + LaterHeader(state.current_year) + kLineEnd + Rule() + kLineEnd);
            if (!going) break;
        }
        console.PrintLine(EchoLine(t, i));
        console.Present();
        going = print(RowLine(t, i) + kLineEnd);
    }
    if (going) {
        bool fed = false;
        going = RunPrintStep(state, [&job, &fed, choice] {
            if (!fed) {
                job.Write(std::string(1, kFormFeed));
                fed = true;
            }
            if (choice == 1) job.Finish();
        });
    }

    if (!going) {
        // The failure handler has closed the page and the band already.
        job.Abort();
        console.Color(7, 0);
        return;
    }

    std::optional<Failure> file_failure;
    if (choice == 2) {
        try {
            job.Finish();
        } catch (const Failure& failure) {
            file_failure = failure;
        }
    }
    ui::CloseWindow(console);
    ui::CloseWindow(console);
    console.Color(7, 0);
    if (file_failure) FileFailureNotice(state, " HOLIDAY.LST could not be written:", *file_failure);
}

}  // namespace orb::config
