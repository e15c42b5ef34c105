#include "common/data_files.h"

#include <sys/stat.h>

#include <algorithm>

#include "common/failure.h"
#include "common/file_io.h"

namespace orb {
namespace {

// A data file reaches the disk before it takes the old one's place: a crash leaves the old file
// or the whole new one. A new one is readable by all, whatever the umask of the program saving it.
constexpr ReplaceOptions kDataFile{.flush = true, .new_mode = ReplaceOptions::NewMode::kReadableByAll};

}  // namespace

void AtomicWriteFile(const std::filesystem::path& file, Bytes bytes) { ReplaceFile(file, bytes, kDataFile); }

bool AtomicCreateFile(const std::filesystem::path& file, Bytes bytes) { return CreateWholeFile(file, bytes, kDataFile); }

void AtomicOverwritePrefix(const std::filesystem::path& file, Bytes bytes) {
    std::vector<std::uint8_t> content;
    struct stat st {};
    // The replacement swaps the entire file, so the old content must be read first or its tail
    // would be lost. Writing 100 bytes to a 500-byte file keeps bytes 100-499. When stat fails,
    // the content starts empty and the file becomes exactly the new bytes.
    if (::stat(file.c_str(), &st) == 0) content = ReadWhole(file);
    // Only ever grows the buffer, so the copy below has room; a longer old file is not cut.
    if (content.size() < bytes.size()) content.resize(bytes.size());
    std::copy(bytes.begin(), bytes.end(), content.begin());
    AtomicWriteFile(file, content);
}

Settings ReadSettings(const std::filesystem::path& file) {
    const std::vector<std::uint8_t> bytes = ReadPrefix(file, Settings::kSize);
    if (bytes.size() < Settings::kSize)
        throw Failure(failure::kInputPastEnd, "",
                      file.filename().string() + " is " + std::to_string(bytes.size()) +
                          " bytes; its record is " + std::to_string(Settings::kSize) +
                          ". Set it with orbcfg.");
    return Settings::Decode(bytes);
}

StoredSettings ReadSettingsAsFarAsStored(const std::filesystem::path& file) {
    std::vector<std::uint8_t> bytes = ReadPrefix(file, Settings::kSize);
    const std::size_t length = bytes.size();
    // Text fields past the end are blank; Graphic Support, the last two bytes, reads as 0.
    constexpr std::size_t kTextBytes = Settings::kSize - 2;
    if (bytes.size() < kTextBytes) bytes.resize(kTextBytes, ' ');
    return {Settings::Decode(bytes), length};
}

std::optional<std::string> SettingsLongerThanRecord(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || st.st_size <= static_cast<off_t>(Settings::kSize))
        return std::nullopt;
    return file.filename().string() + " is " + std::to_string(st.st_size) + " bytes; its record is " +
           std::to_string(Settings::kSize) +
           ". The bytes past it are kept, but a hand edit may have moved the fields: check them in orbcfg.";
}

void WriteSettings(const Settings& settings, const std::filesystem::path& file) {
    AtomicOverwritePrefix(file, settings.Encode());
}

std::int16_t ReadBbsType(const std::filesystem::path& file) {
    return BbsType::Decode(ReadPrefix(file, BbsType::kSize)).value;
}

void WriteBbsType(std::int16_t value, const std::filesystem::path& file) {
    AtomicOverwritePrefix(file, BbsType{value}.Encode());
}

std::vector<HolidayRecord> LoadHolidays(const std::filesystem::path& file) {
    // Read once, as far as the most records there can be; record 1's Month word holds the count.
    std::vector<std::uint8_t> bytes = ReadPrefix(file, static_cast<std::size_t>(kMaxHolidays) * HolidayRecord::kSize);
    int count = HolidayRecord::Decode(Bytes(bytes.data(), std::min(HolidayRecord::kSize, bytes.size()))).month;
    if (count > kMaxHolidays)
        throw Failure::Overflow(file.string(), "record 1 counts " + std::to_string(count) +
                                                   " holidays; the file holds at most 400");
    if (count < 1) return {};
    bytes.resize(std::min(bytes.size(), static_cast<std::size_t>(count) * HolidayRecord::kSize));
    std::vector<HolidayRecord> holidays;
    holidays.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::size_t start = static_cast<std::size_t>(i) * HolidayRecord::kSize;
        std::size_t available = bytes.size() > start ? std::min(HolidayRecord::kSize, bytes.size() - start) : 0;
        holidays.push_back(HolidayRecord::Decode(Bytes(bytes.data() + std::min(start, bytes.size()), available)));
    }
    return holidays;
}

void SaveHolidays(const std::vector<HolidayRecord>& holidays, const std::filesystem::path& file) {
    if (holidays.size() > static_cast<std::size_t>(kMaxHolidays))
        throw Failure::Overflow(file.string(), std::to_string(holidays.size()) +
                                                   " holidays to save; the file holds at most 400");
    std::vector<std::uint8_t> bytes;
    bytes.reserve(holidays.size() * HolidayRecord::kSize);
    // The count is not set here: the caller must already have put it in the month of the first
    // record. After a shorter list is saved, older records remain behind it, and it is that count
    // which keeps LoadHolidays from returning them.
    for (const HolidayRecord& h : holidays) {
        auto record = h.Encode();
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    AtomicOverwritePrefix(file, bytes);
}

Targets LoadTargets(const std::filesystem::path& file) {
    std::vector<std::uint8_t> bytes = ReadPrefix(file, TargetRecord::kSize * kTargetCount);
    Targets targets;
    // All ten slots are filled whatever the file's length, with the same clamping as in
    // LoadHolidays; slot i always corresponds to record i + 1.
    for (int i = 0; i < kTargetCount; ++i) {
        std::size_t start = static_cast<std::size_t>(i) * TargetRecord::kSize;
        std::size_t available = bytes.size() > start ? std::min(TargetRecord::kSize, bytes.size() - start) : 0;
        targets[i] = TargetRecord::Decode(Bytes(bytes.data() + std::min(start, bytes.size()), available));
    }
    return targets;
}

std::vector<std::uint8_t> EncodeTargets(const Targets& targets) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(TargetRecord::kSize * kTargetCount);
    for (const TargetRecord& t : targets) {
        auto record = t.Encode();
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

void SaveTargets(const Targets& targets, const std::filesystem::path& file) {
    AtomicOverwritePrefix(file, EncodeTargets(targets));
}

}  // namespace orb
