// A failure is a number, as on the DOS originals; each program catches it in its one handler.
#pragma once

#include <stdexcept>
#include <string>

namespace orb {

// Failure numbers with a meaning of their own in both programs.
namespace failure {
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kDeviceFault = 25;
inline constexpr int kBadFileNameOrNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;

inline constexpr int kScreenMissing = 250;
inline constexpr int kArchiveMissing = 251;
inline constexpr int kSettingsMissing = 252;
inline constexpr int kTargetsMissing = 253;
inline constexpr int kHolidaysMissing = 254;
}  // namespace failure

class Failure : public std::runtime_error {
public:
    explicit Failure(int number);
    // A platform failure: the file it concerns and the system's reason, shown on a second line.
    Failure(int number, std::string file, std::string reason);
    // Failure 9 of a table that is full: the file whose contents overflowed it and what overflowed,
    // shown on the second line as a platform failure's reason is.
    static Failure Overflow(std::string file, std::string what);

    int number() const noexcept { return number_; }
    const std::string& file() const noexcept { return file_; }
    const std::string& reason() const noexcept { return reason_; }
    bool is_platform() const noexcept { return !reason_.empty(); }

    // "Error " and the number as the console prints numbers: " 53 " after the word.
    std::string ErrorLine() const;
    // "<file>: <reason>" for a platform failure, empty otherwise.
    std::string DetailLine() const;

private:
    int number_;
    std::string file_;
    std::string reason_;
};

// The failure number of a system error (errno value).
int FailureNumberForErrno(int err);

// Builds the platform failure for errno `err` on `file`.
Failure FailureFromErrno(int err, const std::string& file);

// The failure the exception being handled stands for, for a program's one handler: a Failure as
// it is, a file-system error as the platform failure of its errno and file, exhausted memory as
// failure 7, any other standard exception as failure 5 with its text. Anything else is thrown on.
// Only to be called while an exception is being handled.
Failure CurrentFailure();

// Raises failure 9 unless 1 <= index <= size.
void CheckIndex(long index, long size);

}  // namespace orb
