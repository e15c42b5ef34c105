#include "common/data_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "common/failure.h"
#include "common/utilities.h"
#include "tests/support/holiday_records.h"
#include "tests/support/record_bytes.h"
#include "tests/support/temp_dir.h"

namespace orb {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

using testing::Encode;

// The month of record 1 doubles as the file's holiday count, so tests that need a count pass it as
// `month`.
HolidayRecord Holiday(const std::string& name, int month = 0) {
    return testing::MakeHoliday(name, "", kDefault, month);
}

TEST(DataFiles, SettingsAndBbsTypeRoundTripAndKeepTrailingBytes) {
    TempDir dir;
    Settings s = Settings::Blank();
    s.target_path = "/bbs/disp";
    s.graphic_support = 1;
    // Settings take 150 bytes, so this file has a tail of ten that the save must leave alone.
    std::vector<std::uint8_t> old(160, 'x');
    WriteBytes(dir / "ORBENT.INI", old);
    WriteSettings(s, dir / "ORBENT.INI");
    auto bytes = ReadBytes(dir / "ORBENT.INI");
    ASSERT_EQ(bytes.size(), 160u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 150, bytes.end()), std::vector<std::uint8_t>(10, 'x'));
    // Encoding pads text to its field width, so the expected value goes through Encode and Decode
    // too; `s` itself still holds the unpadded path.
    EXPECT_EQ(ReadSettings(dir / "ORBENT.INI"), Settings::Decode(s.Encode()));

    WriteBbsType(5, dir / "BBSTYPE.DAT");
    EXPECT_EQ(ReadBbsType(dir / "BBSTYPE.DAT"), 5);
    // The type is a 16-bit number, low byte first.
    EXPECT_EQ(ReadBytes(dir / "BBSTYPE.DAT"), (std::vector<std::uint8_t>{5, 0}));
}

// ORBENT.INI is one record: cut short, its fields have moved and it is refused with both lengths;
// longer, it reads as its record and the note says a hand edit may have moved the fields.
TEST(DataFiles, SettingsFileShorterOrLongerThanItsRecord) {
    TempDir dir;
    Settings s = Settings::Blank();
    s.sysop_name = PadRight("Ann", 30);
    s.target_path = PadRight("/srv/bbs/disp/", 30);
    s.graphic_support = 1;
    const auto record = s.Encode();
    for (std::size_t length : {1, 100, 148, 149}) {
        WriteBytes(dir / "ORBENT.INI", std::vector<std::uint8_t>(record.begin(), record.begin() + length));
        try {
            ReadSettings(dir / "ORBENT.INI");
            ADD_FAILURE() << length;
        } catch (const Failure& f) {
            EXPECT_EQ(f.number(), 62);
            EXPECT_EQ(f.DetailLine(), "ORBENT.INI is " + std::to_string(length) +
                                          " bytes; its record is 150. Set it with orbcfg.");
        }
        EXPECT_EQ(SettingsLongerThanRecord(dir / "ORBENT.INI"), std::nullopt);
    }

    // What the editor offers for a short file: the fields as far as they go, blank past them.
    StoredSettings partial = ReadSettingsAsFarAsStored(dir / "ORBENT.INI");
    EXPECT_EQ(partial.length, 149u);
    EXPECT_EQ(partial.record.target_path, s.target_path);
    EXPECT_EQ(partial.record.graphic_support, 1);
    WriteBytes(dir / "ORBENT.INI", std::vector<std::uint8_t>(record.begin(), record.begin() + 80));
    partial = ReadSettingsAsFarAsStored(dir / "ORBENT.INI");
    EXPECT_EQ(partial.length, 80u);
    EXPECT_EQ(partial.record.sysop_name, s.sysop_name);
    EXPECT_EQ(partial.record.source_path, PadRight("", 30));
    EXPECT_EQ(partial.record.target_path, PadRight("", 30));
    EXPECT_EQ(partial.record.graphic_support, 0);

    WriteBytes(dir / "ORBENT.INI", std::vector<std::uint8_t>(record.begin(), record.end()));
    EXPECT_EQ(ReadSettings(dir / "ORBENT.INI"), s);
    EXPECT_EQ(ReadSettingsAsFarAsStored(dir / "ORBENT.INI").length, 150u);
    EXPECT_EQ(SettingsLongerThanRecord(dir / "ORBENT.INI"), std::nullopt);

    std::vector<std::uint8_t> longer(record.begin(), record.end());
    longer.insert(longer.end(), {'\r', '\n', 'x'});
    WriteBytes(dir / "ORBENT.INI", longer);
    EXPECT_EQ(ReadSettings(dir / "ORBENT.INI"), s);
    EXPECT_EQ(
        SettingsLongerThanRecord(dir / "ORBENT.INI"),
        "ORBENT.INI is 153 bytes; its record is 150. The bytes past it are kept, but a hand edit may have "
        "moved the fields: check them in orbcfg.");
}

TEST(DataFiles, HolidayCountComesFromRecordOneAndNothingPastItIsRead) {
    TempDir dir;
    std::vector<HolidayRecord> records{Holiday("Count", 2), Holiday("Second", 7), Holiday("Stale", 9)};
    WriteBytes(dir / "ORBENT.DAT", Encode(records));
    auto loaded = LoadHolidays(dir / "ORBENT.DAT");
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1].holiday_name.substr(0, 6), "Second");
}

TEST(DataFiles, HolidayCountsOutOfRange) {
    struct Case {
        std::int16_t count;
        int expected;  // records loaded, or -1 for failure 9
    } cases[] = {{0, 0}, {-5, 0}, {1, 1}, {400, 400}, {401, -1}, {32767, -1}};
    for (const Case& c : cases) {
        TempDir dir;
        WriteBytes(dir / "ORBENT.DAT", Encode({Holiday("First", c.count)}));
        if (c.expected < 0) {
            try {
                LoadHolidays(dir / "ORBENT.DAT");
                ADD_FAILURE() << "count " << c.count << " loaded";
            } catch (const Failure& f) {
                EXPECT_EQ(f.number(), 9);
                EXPECT_NE(f.DetailLine().find("ORBENT.DAT: record 1 counts " + std::to_string(c.count) +
                                              " holidays; the file holds at most 400"),
                          std::string::npos);
            }
        } else {
            // A count past the file's end reads the missing records as zeros (Default: never dated).
            auto loaded = LoadHolidays(dir / "ORBENT.DAT");
            ASSERT_EQ(loaded.size(), static_cast<std::size_t>(c.expected)) << c.count;
            if (c.expected > 1) {
                EXPECT_EQ(loaded.back().screen_type, 0);
            }
        }
    }
}

TEST(DataFiles, SavingFewerHolidaysKeepsLengthAndStaleTail) {
    TempDir dir;
    std::vector<HolidayRecord> records{Holiday("Count", 3), Holiday("B"), Holiday("C")};
    WriteBytes(dir / "ORBENT.DAT", Encode(records));
    std::vector<HolidayRecord> fewer{Holiday("Count", 2), Holiday("C")};
    SaveHolidays(fewer, dir / "ORBENT.DAT");
    auto bytes = ReadBytes(dir / "ORBENT.DAT");
    // C moves up into the second place, while the old third record stays on disk beyond the new
    // count. The file keeps its three records, but a load stops after two.
    auto expected = Encode({Holiday("Count", 2), Holiday("C"), Holiday("C")});
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(LoadHolidays(dir / "ORBENT.DAT").size(), 2u);
}

TEST(DataFiles, TargetsRoundTripKeepingUnusedBytes) {
    TempDir dir;
    Targets targets;
    for (int i = 0; i < kTargetCount; ++i) {
        targets[i] = TargetRecord::Blank();
        targets[i].target_name = std::string(1, 'T').append(std::to_string(i));
        targets[i].unused.fill(static_cast<std::uint8_t>(0xA0 + i));
    }
    SaveTargets(targets, dir / "SWAP.DAT");
    EXPECT_EQ(ReadBytes(dir / "SWAP.DAT").size(), 2680u);
    Targets back = LoadTargets(dir / "SWAP.DAT");
    for (int i = 0; i < kTargetCount; ++i) EXPECT_EQ(back[i].Encode(), targets[i].Encode());

    // A short file reads its missing records as zeros.
    WriteBytes(dir / "SWAP.DAT", std::vector<std::uint8_t>(300, ' '));
    Targets short_read = LoadTargets(dir / "SWAP.DAT");
    EXPECT_EQ(short_read[0].flagged, 0x2020);
    EXPECT_EQ(short_read[9].on_off, 0);
}

TEST(DataFiles, SaveThatHitsTheFileSizeLimitLeavesTheOldFile) {
    TempDir dir;
    std::vector<HolidayRecord> records(50, Holiday("Old"));
    records[0].month = 50;
    auto old = Encode(records);
    WriteBytes(dir / "ORBENT.DAT", old);

    std::vector<HolidayRecord> bigger(120, Holiday("New"));
    bigger[0].month = 120;
    // The size limit cannot be raised again without privilege, so it is set in a child process and
    // the test runner keeps its own.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal kills the process at the limit. Ignored, it lets the write return
        // an error that can become a Failure.
        std::signal(SIGXFSZ, SIG_IGN);
        // A holiday record is at least 56 bytes, so 120 of them need 6720 bytes or more and cannot
        // fit in 4096.
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            SaveHolidays(bigger, dir / "ORBENT.DAT");
        } catch (const Failure& f) {
            // The exit status carries the failure number to the parent; 0 would mean the save went
            // through. _exit skips the exit handlers and buffered output inherited from the test
            // runner.
            _exit(f.number());
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 61);
    EXPECT_EQ(ReadBytes(dir / "ORBENT.DAT"), old);
    // No temporary file is left beside it.
    int files = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1);
}

TEST(DataFiles, SaveIntoReadOnlyDirectoryIsPermissionDenied) {
    if (geteuid() == 0) {
        // root writes anywhere; check the mapping through a path that cannot exist instead.
        TempDir dir;
        WriteBytes(dir / "afile", {1});
        try {
            // `afile` is a regular file, so nothing can exist beneath it, even for root.
            WriteBbsType(3, dir / "afile" / "BBSTYPE.DAT");
            FAIL();
        } catch (const Failure& f) {
            EXPECT_EQ(f.number(), 76);
            EXPECT_NE(f.DetailLine().find("BBSTYPE.DAT"), std::string::npos);
        }
        return;
    }
    TempDir dir;
    WriteBbsType(4, dir / "BBSTYPE.DAT");
    // Without write permission on the directory no new name can be made in it, though the existing
    // file can still be read.
    chmod(dir.path().c_str(), 0555);
    try {
        WriteBbsType(3, dir / "BBSTYPE.DAT");
        FAIL();
    } catch (const Failure& f) {
        EXPECT_EQ(f.number(), 70);
    }
    // Entries of a read-only directory cannot be deleted, so the mode is put back while `dir` is
    // still alive.
    chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(ReadBbsType(dir / "BBSTYPE.DAT"), 4);
}

TEST(DataFiles, CreatingAFileNeverReplacesOne) {
    TempDir dir;
    const std::vector<std::uint8_t> first = {1, 2, 3};
    EXPECT_TRUE(AtomicCreateFile(dir / "NEW.DAT", first));
    EXPECT_EQ(ReadBytes(dir / "NEW.DAT"), first);
    // A name already in use is reported by the return value, not by a Failure.
    EXPECT_FALSE(AtomicCreateFile(dir / "NEW.DAT", std::vector<std::uint8_t>{9}));
    EXPECT_EQ(ReadBytes(dir / "NEW.DAT"), first);
    std::filesystem::create_symlink("nowhere", dir / "LINK.DAT");  // a dangling link is a name in use too
    EXPECT_FALSE(AtomicCreateFile(dir / "LINK.DAT", first));
    // Creating the file through the link would have brought its target into being.
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
    // No temporary file is left beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 2);
}

TEST(DataFiles, MissingFileIsFileNotFound) {
    TempDir dir;
    try {
        ReadSettings(dir / "ORBENT.INI");
        FAIL();
    } catch (const Failure& f) {
        EXPECT_EQ(f.number(), 53);
        EXPECT_EQ(f.ErrorLine(), "Error  53 ");
    }
}

}  // namespace
}  // namespace orb
