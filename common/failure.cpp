#include "common/failure.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>

namespace orb {

Failure::Failure(int number) : std::runtime_error("Error " + std::to_string(number)), number_(number) {}

// The base class is built before the members, so the message has copied both strings by the time
// they are moved from.
Failure::Failure(int number, std::string file, std::string reason)
    : std::runtime_error("Error " + std::to_string(number) + ": " + file + ": " + reason),
      number_(number),
      file_(std::move(file)),
      reason_(std::move(reason)) {}

Failure Failure::Overflow(std::string file, std::string what) {
    return Failure(failure::kSubscriptOutOfRange, std::move(file), std::move(what));
}

// 53 gives "Error", two blanks, "53" and a blank; -5 gives "Error -5 ".
std::string Failure::ErrorLine() const {
    // The console prints a number with a blank for its sign and a blank after it.
    return "Error " + std::string(number_ < 0 ? "-" : " ") + std::to_string(number_ < 0 ? -number_ : number_) +
           " ";
}

std::string Failure::DetailLine() const {
    if (!is_platform()) return {};
    return file_.empty() ? reason_ : file_ + ": " + reason_;
}

int FailureNumberForErrno(int err) {
    switch (err) {
        case ENOENT: return failure::kFileNotFound;
        case ENOTDIR: return failure::kPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS: return failure::kPermissionDenied;
        case ENOSPC:
        // An exhausted quota and a file over the size limit count as a full disk.
        case EDQUOT:
        case EFBIG: return failure::kDiskFull;
        case ENOMEM: return failure::kOutOfMemory;
        case EIO: return failure::kDeviceIoError;
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ: return failure::kBadFileName;
        case EBADF: return failure::kBadFileNameOrNumber;
        case ENXIO:
        case ENODEV: return failure::kDeviceUnavailable;
        case EAGAIN:
        case EBUSY: return failure::kDiskNotReady;
        case EISDIR:
        case EEXIST:
        case ETXTBSY:
        case ELOOP: return failure::kPathFileAccessError;
        case EPIPE: return failure::kDeviceFault;
        default: return failure::kDeviceIoError;
    }
}

Failure FailureFromErrno(int err, const std::string& file) {
    return Failure(FailureNumberForErrno(err), file, std::strerror(err));
}

Failure CurrentFailure() {
    try {
        throw;
    } catch (const Failure& f) {
        return f;
    } catch (const std::filesystem::filesystem_error& e) {
        return FailureFromErrno(e.code().value(), e.path1().string());
    } catch (const std::bad_alloc&) {
        return Failure(failure::kOutOfMemory);
    } catch (const std::exception& e) {
        return Failure(failure::kIllegalFunctionCall, "", e.what());
    }
}

// Indexes count from 1, so a size of 0 refuses any index.
void CheckIndex(long index, long size) {
    if (index < 1 || index > size) throw Failure(failure::kSubscriptOutOfRange);
}

}  // namespace orb
