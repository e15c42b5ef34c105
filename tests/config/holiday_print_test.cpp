// The printed holiday list: the exact text of HOLIDAY.LST and of a spooler job, the page breaks,
// and the printer failures with their RETRY / CANCEL box.
#include <sys/stat.h>

#include <cstdlib>

#include "config/holiday_editor.h"
#include "tests/config/holiday_list_headings.h"
#include "tests/config/holiday_test_support.h"
#include "tests/support/file_size_limit.h"

namespace orb::testing {
namespace {

const std::string kCrLf = "\r\n";

// The job for the three holidays of SmallDatabase, in build order.
const std::string kSmallList = kCrLf + kCrLf + kCrLf + kCrLf + kHeader + kCrLf + kRule + kCrLf +
                               " \xFB  1 07/04   Independence Day              " + kCrLf +
                               "    2 12/25*  Christmas                     " + kCrLf +
                               " \xFB  3 12/25*  Boxing Day                    " + kCrLf + "\f";

// The same job as the spooler gets it, in UTF-8: the check marks are U+221A.
const std::string kSmallListPrinted = kCrLf + kCrLf + kCrLf + kCrLf + " \u221A=On    #     Date  Holiday Name    2026 " +
                                      kCrLf + kRule + kCrLf + " \u221A  1 07/04   Independence Day              " +
                                      kCrLf + "    2 12/25*  Christmas                     " + kCrLf +
                                      " \u221A  3 12/25*  Boxing Day                    " + kCrLf + "\f";

std::vector<HolidayRecord> SmallDatabase() {
    return Database({Constant("Independence Day", 7, 4), Constant("Christmas", 12, 25, 0, 2),
                     Constant("Boxing Day", 12, 26, -1)});
}

class HolidayPrintTest : public HolidayEditorTest {
  protected:
    HolidayPrintTest() {
        const char* path = std::getenv("PATH");
        saved_path_ = path ? path : "";
        std::filesystem::create_directory(dir / "bin");
    }
    ~HolidayPrintTest() override { ::setenv("PATH", saved_path_.c_str(), 1); }

    // A fake spooler: `lp` on a PATH of its own, given as a shell script body.
    void FakeLp(const std::string& body) {
        std::filesystem::path lp = dir / "bin" / "lp";
        WriteText(lp, "#!/bin/sh\n" + body + "\n");
        ::chmod(lp.c_str(), 0755);
        ::setenv("PATH", (dir / "bin").c_str(), 1);
    }
    std::string JobFile() const { return (dir / "job.out").string(); }

    // Print flow: item 5, the sort item, then P or D in the printer / disk box.
    void Print(int sort_item, const char* destination) {
        MenuItem(5);
        SortItem(sort_item);
        console.Pause(0.1);
        console.Type(destination);
    }
    // Answers the printer failure box (after a pause, so that it is seen waiting).
    void AnswerPrinterBox(const char* answer) {
        console.Pause(0.1);
        console.Type(answer);
    }
    void RunEditorAndCancel() {
        MenuItem(8);
        auto before = console.page().bytes();
        config::HolidayEditor(state);
        // Every window of the editor, the print page and the failure box included, is closed.
        EXPECT_EQ(console.pool().Depth(), 0);
        EXPECT_EQ(console.page().bytes(), before);
    }

    std::string saved_path_;
};

TEST_F(HolidayPrintTest, DiskFileHoldsTheExactListAndReplacesAnOldOne) {
    WriteDatabase(SmallDatabase());
    WriteText(ListFile(), std::string(5000, 'x'));
    Print(3, "d");
    RunEditorAndCancel();
    EXPECT_EQ(ReadText(ListFile()), kSmallList);
    EXPECT_EQ(console.ScreensShowing("Send list to your printer or to disk"), 1);
}

TEST_F(HolidayPrintTest, ADiskFileThatCannotBeWrittenIsReportedAndTheOldOneStays) {
    WriteDatabase(SmallDatabase());
    WriteText(ListFile(), "the old list");
    {
        FileSizeLimit limit(20);
        Print(3, "d");
        console.AcknowledgeBox();
        RunEditorAndCancel();
    }
    EXPECT_EQ(console.ScreensShowing(" HOLIDAY.LST could not be written:"), 1);
    EXPECT_EQ(ReadText(ListFile()), "the old list");
}

TEST_F(HolidayPrintTest, EscapeInThePrinterBoxWritesNothing) {
    WriteDatabase(SmallDatabase());
    MenuItem(5);
    SortItem(3);
    console.Pause(0.1);
    console.Esc();
    RunEditorAndCancel();
    EXPECT_FALSE(std::filesystem::exists(ListFile()));
}

TEST_F(HolidayPrintTest, EscapeInTheSortMenuOnlyRemovesTheBand) {
    WriteDatabase(SmallDatabase());
    MenuItem(5);
    console.Pause(0.1);
    console.Esc();
    RunEditorAndCancel();
    EXPECT_FALSE(std::filesystem::exists(ListFile()));
    EXPECT_GE(console.ScreensShowing(" ESCape Cancels! "), 1);
}

// Rows on distinct dates, so that no row carries the "*".
std::vector<HolidayRecord> ManyHolidays(int count) {
    std::vector<HolidayRecord> records;
    for (int k = 0; k < count; ++k) {
        std::string name = "Holiday " + std::to_string(k + 1);
        records.push_back(Constant(name, 1 + k / 28, 1 + k % 28));
    }
    return Database(records);
}

// The expected job, written out plainly: rows 1-53 on the first page, 54 on every later one.
std::string ExpectedPages(int count) {
    std::string out = kCrLf + kCrLf + kCrLf + kCrLf + kHeader + kCrLf + kRule + kCrLf;
    for (int k = 0; k < count; ++k) {
        int i = k + 1;
        if (i == 54 || (i > 54 && (i - 54) % 54 == 0)) {
            out += "\f" + kCrLf + kCrLf + kCrLf + kCrLf + kLaterHeader + kCrLf + kRule + kCrLf;
        }
        char date[16];
        std::snprintf(date, sizeof date, "%02d/%02d", 1 + k / 28, 1 + k % 28);
        std::string start = " \xFB  " + std::to_string(i) + " " + date;
        start.resize(14, ' ');
        out += start + PadRight("Holiday " + std::to_string(i), 30) + kCrLf;
    }
    return out + "\f";
}

TEST_F(HolidayPrintTest, PageBreaksComeBeforeRow54AndEvery54RowsAfter) {
    for (int count : {53, 54, 120}) {
        WriteDatabase(ManyHolidays(count));
        menu_item_ = 1;
        Print(3, "d");
        RunEditorAndCancel();
        EXPECT_EQ(ReadText(ListFile()), ExpectedPages(count)) << count << " rows";
    }
}

TEST_F(HolidayPrintTest, PrinterJobGoesToTheSpoolerStandardInput) {
    WriteDatabase(SmallDatabase());
    FakeLp("exec /bin/cat > '" + JobFile() + "'");
    Print(3, "p");
    RunEditorAndCancel();
    EXPECT_EQ(ReadText(JobFile()), kSmallListPrinted);
    EXPECT_EQ(console.ScreensShowing("Printer ERROR!"), 0);
    EXPECT_FALSE(std::filesystem::exists(ListFile()));
}

TEST_F(HolidayPrintTest, RetryAfterAFailedSpoolerSendsTheWholeJobAgain) {
    WriteDatabase(SmallDatabase());
    // Fails the first time (without reading its input), works the second.
    std::string marker = (dir / "tried").string();
    FakeLp("if [ -e '" + marker + "' ]; then exec /bin/cat > '" + JobFile() + "'; fi\n: > '" + marker +
           "'\nexit 1");
    Print(3, "p");
    AnswerPrinterBox("r");
    RunEditorAndCancel();
    EXPECT_EQ(console.ScreensShowing("Printer ERROR!  Please check that"), 1);
    EXPECT_EQ(ReadText(JobFile()), kSmallListPrinted);
}

TEST_F(HolidayPrintTest, FailingSpoolerOffersRetryThenCancelReturnsToTheEditor) {
    WriteDatabase(SmallDatabase());
    FakeLp("exit 1");
    Print(3, "p");
    AnswerPrinterBox("r");
    AnswerPrinterBox("c");
    RunEditorAndCancel();
    EXPECT_EQ(console.ScreensShowing("your printer has power or is online!"), 2);
    EXPECT_EQ(state.print_cancelled, 99);
}

// A spooler that cannot be started is named, with the reason, in the RETRY / CANCEL box.
TEST_F(HolidayPrintTest, MissingSpoolerIsADeviceFaultAndCancelEndsTheJob) {
    WriteDatabase(SmallDatabase());
    ::setenv("PATH", (dir / "bin").c_str(), 1);  // no lp there
    Print(3, "p");
    AnswerPrinterBox("c");
    // The flag is cleared by the next job, which then completes.
    Print(3, "d");
    RunEditorAndCancel();
    EXPECT_EQ(console.ScreensShowing("Printer ERROR!"), 1);
    EXPECT_EQ(console.ScreensShowing(" Printer ERROR!  The print command lp "), 1);
    EXPECT_EQ(console.ScreensShowing(" is not installed (cups-client). "), 1);
    EXPECT_EQ(console.ScreensShowing("your printer has power"), 0);
    EXPECT_EQ(state.print_cancelled, 0);
    EXPECT_EQ(ReadText(ListFile()), kSmallList);

    WriteText(dir / "bin" / "lp", "#!/bin/sh\n");  // there, but not executable
    ::chmod((dir / "bin" / "lp").c_str(), 0644);
    menu_item_ = 1;  // a new visit of the editor
    Print(3, "p");
    AnswerPrinterBox("c");
    RunEditorAndCancel();
    EXPECT_EQ(console.ScreensShowing(" cannot be run: Permission denied."), 1);
}

TEST_F(HolidayPrintTest, PrintingAfterAListSortsAgainWithTheSameMethod) {
    // Build order Charlie, Alpha; the list sorts by name, an added holiday comes last.
    WriteDatabase(Database({Constant("Charlie", 1, 1), Constant("Alpha", 3, 3)}));
    MenuItem(4);
    SortItem(1);
    LeaveList();
    MenuItem(1);
    console.Field("Aaron");
    console.Field("");
    console.Enter();  // unlocked
    console.Enter();  // on
    console.Enter();  // Constant
    console.Down(1);
    console.Enter();  // February
    console.Field("2");
    console.Field("");  // one day
    console.Field("");
    Print(1, "d");
    RunEditorAndCancel();
    std::string list = ReadText(ListFile());
    EXPECT_LT(list.find("Aaron"), list.find("Alpha"));
    EXPECT_LT(list.find("Alpha"), list.find("Charlie"));
}

}  // namespace
}  // namespace orb::testing
