// Why an archive entry is not used, in the words the run's "... is skipped: " line ends with.
// The same texts whether zlib or libzip unpacks the entry.
#pragma once

#include <string>

namespace orb::swapper::refusal {

inline constexpr const char* kEncrypted = "it is encrypted";
inline constexpr const char* kTooLarge = "it is larger than 16 MiB";
inline constexpr const char* kLocalHeader = "its local header is missing or damaged";
inline constexpr const char* kPastEnd = "its packed data runs past the end of the archive";
inline constexpr const char* kDamaged = "its packed data is damaged";
inline constexpr const char* kTooMany = "it unpacks to more bytes than its header declares";
inline constexpr const char* kTooFew = "it unpacks to fewer bytes than its header declares";
inline constexpr const char* kCutShort = "its packed data ends before its deflate stream does";
inline constexpr const char* kTrailing = "its deflate stream ends before its packed data does";
inline constexpr const char* kCrc = "its CRC does not match: it is damaged";

// "it is packed with a method that cannot be unpacked here (method 6)"
inline std::string UnknownMethod(int method) {
    return "it is packed with a method that cannot be unpacked here (method " + std::to_string(method) + ")";
}

// "it cannot be read (Input/output error)"
inline std::string Unreadable(const std::string& reason) {
    return "it cannot be read (" + reason + ")";
}

}  // namespace orb::swapper::refusal
