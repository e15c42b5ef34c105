// Reading and writing the four data files of the working directory. Each operation opens the file,
// works on whole records and closes it again. Saves are atomic: a crash or a full disk leaves the
// old file or the new one, never a torn one, and the bytes outside the records written are kept.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "common/records.h"

namespace orb {

inline constexpr const char* kSettingsFile = "ORBENT.INI";
inline constexpr const char* kBbsTypeFile = "BBSTYPE.DAT";
inline constexpr const char* kTargetsFile = "SWAP.DAT";
inline constexpr const char* kHolidaysFile = "ORBENT.DAT";

inline constexpr int kMaxHolidays = 400;
inline constexpr int kTargetCount = 10;

using Targets = std::array<TargetRecord, kTargetCount>;

// These readers do not test for existence: the callers decide what a missing file means
// (FileExists first). A file that cannot be read is a platform failure.

// ORBENT.INI is one fixed record, not lines of text: a file shorter than the record (a hand edit
// that shortened a field, and so moved every field after it) is failure 62, its reason naming
// both lengths.
Settings ReadSettings(const std::filesystem::path& file = kSettingsFile);
// The record as far as the file holds it, blank past its end, and the length it held (up to the
// record's): what the settings editor offers for setting a short file right.
struct StoredSettings {
    Settings record;
    std::size_t length = 0;
};
StoredSettings ReadSettingsAsFarAsStored(const std::filesystem::path& file = kSettingsFile);
// A file longer than its record is valid (saves keep the bytes past it), but a hand edit may have
// moved its fields: the note that says so, or nothing for a file of the record's length or shorter.
std::optional<std::string> SettingsLongerThanRecord(const std::filesystem::path& file = kSettingsFile);
void WriteSettings(const Settings& settings, const std::filesystem::path& file = kSettingsFile);

std::int16_t ReadBbsType(const std::filesystem::path& file = kBbsTypeFile);
void WriteBbsType(std::int16_t value, const std::filesystem::path& file = kBbsTypeFile);

// Records 1 to count, count being record 1's Month word; 0 or negative loads nothing, above 400
// is failure 9. Bytes past the count are never read; a record past the file's end reads as zeros.
std::vector<HolidayRecord> LoadHolidays(const std::filesystem::path& file = kHolidaysFile);
// Writes records 1 to holidays.size(); the file keeps its length and whatever lies past them.
void SaveHolidays(const std::vector<HolidayRecord>& holidays, const std::filesystem::path& file = kHolidaysFile);

Targets LoadTargets(const std::filesystem::path& file = kTargetsFile);
void SaveTargets(const Targets& targets, const std::filesystem::path& file = kTargetsFile);
// The ten records as SWAP.DAT holds them.
std::vector<std::uint8_t> EncodeTargets(const Targets& targets);

// Replaces the first bytes of `file` with `bytes` atomically, keeping any bytes of the old file
// that lie past them; creates the file when absent.
void AtomicOverwritePrefix(const std::filesystem::path& file, Bytes bytes);

// Replaces the whole content of `file` atomically (a temporary file beside it, fsync, rename).
void AtomicWriteFile(const std::filesystem::path& file, Bytes bytes);

// Creates `file` whole in one step, never replacing anything: false (and nothing written) when a
// file of that name exists already, also one that appears while the new one is being written.
bool AtomicCreateFile(const std::filesystem::path& file, Bytes bytes);

}  // namespace orb
