#include "config/holiday_print.h"

#include <optional>

#include "common/failure.h"
#include "common/utilities.h"
#include "config/failure_handler.h"
#include "config/file_failure_notice.h"
#include "config/holiday_list_format.h"
#include "config/holiday_rows.h"
#include "config/holiday_tables.h"
#include "config/print_job.h"
#include "config/widget_calls.h"

namespace orb::config {
namespace {

// The row as the page shows it while the job goes out.
std::string EchoLine(const HolidayTables& t, int i) {
    std::string line = NumberText(i) + " " + t.list_rows[i][kRowDate];
    ZoneStep(line);
    return line + t.list_rows[i][kRowName];
}

}  // namespace

void PrintHolidayList(ProgramState& state) {
    ui::Console& console = state.console;
    HolidayTables& t = state.holiday;

    int choice = Choose(state, look::kBlueQuestion, 8, 20, " Send list to your printer or to disk ",
                        " file?     (disk file is HOLIDAY.LST) ", "< PRINTER >", "< DISKFILE >");
    if (choice == 0) {
        ui::CloseWindow(console);  // the caller's band
        console.Color(7, 0);
        return;
    }

    ui::OpenWindow(console, 1, 1, 25, 80, 15, 0, 0);
    console.Color(6, 0);
    console.Locate(1, 1);
    state.print_cancelled = 0;

    PrintJob job(choice == 1 ? PrintJob::Destination::kPrinter : PrintJob::Destination::kDiskFile,
                 state.File(kHolidayListFile));
    // One print step per line group: the first line alone, each run of heading lines, each row
    // line after its echo on the page, and the last line together with the end of the job. A
    // cancelled printer failure ends the job wherever it falls.
    auto print = [&state, &job](const std::string& text) {
        return RunPrintStep(state, [&job, &text] { job.Write(text); });
    };
    const std::vector<ListPrintLine> lines = HolidayListLines(t, state.current_year);
    std::string group;
    auto send = [&print, &group] {
        const bool sent = group.empty() || print(group);
        group.clear();
        return sent;
    };
    bool going = true;
    for (std::size_t n = 0; going && n + 1 < lines.size(); ++n) {
        const ListPrintLine& line = lines[n];
        if (line.row != 0) {
            going = send();
            if (!going) break;
            console.PrintLine(EchoLine(t, line.row));
            console.Present();
        }
        group += line.text + kListLineEnd;
        if (n == 0 || line.row != 0) going = send();
    }
    if (going) going = send();
    if (going) {
        bool fed = false;
        const std::string& last = lines.back().text;
        going = RunPrintStep(state, [&job, &fed, &last, choice] {
            if (!fed) {
                job.Write(last);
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
