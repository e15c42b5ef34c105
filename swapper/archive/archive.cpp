#include "swapper/archive/archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/failure.h"
#include "swapper/archive/entry_refusals.h"
#include "swapper/archive/libzip_archive.h"
#include "swapper/archive/libzip_library.h"

namespace orb::swapper {
namespace {

constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;

// The methods libzip may unpack besides those of zlib, by name; nothing for any other.
const char* LibzipMethod(std::uint16_t method) {
    switch (method) {
        case 12:
            return "bzip2";
        case 14:
            return "LZMA";
        case 93:
            return "Zstandard";
        case 95:
            return "xz";
        default:
            return nullptr;
    }
}

}  // namespace

ScreenArchive::ScreenArchive(const std::filesystem::path& file, Reading reading, std::string libzip)
    : file_(file), libzip_library_(std::move(libzip)) {
    fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw FailureFromErrno(errno, file.string());
    try {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) throw FailureFromErrno(errno, file.string());
        DirectoryRefusal refusal{.why = "it is read with libzip"};
        if (reading == Reading::kQuick) {
            // The names are indexed as the reader passes over them.
            struct Indexer : DirectoryNames {
                ScreenArchive& archive;
                explicit Indexer(ScreenArchive& a) : archive(a) {}
                void Begin(std::size_t count) override {
                    archive.index_ = EntryIndex::ToFill(
                        count, [&a = archive](std::size_t i) { return a.directory_->name(i); },
                        [&a = archive](std::size_t i) {
                            return a.directory_->name_is_utf8(i) ? NameEncoding::kUtf8 : NameEncoding::kCp437;
                        });
                }
                void Add(std::size_t entry, std::string_view name, bool utf8) override {
                    archive.index_.Add(entry, name, utf8 ? NameEncoding::kUtf8 : NameEncoding::kCp437);
                }
            } indexer(*this);
            directory_ = ZipDirectory::Read(fd_, static_cast<std::uint64_t>(st.st_size), &refusal, &indexer);
        }
        if (directory_) return;
        if (refusal.error != 0) throw FailureFromErrno(refusal.error, file.string());
        if (refusal.not_zip)
            throw Failure(failure::kDeviceIoError, file.string(),
                          "not a readable ZIP archive (" + std::string(refusal.why) + ")");
        std::string why;
        if (Whole(why) == nullptr)
            throw Failure(failure::kDeviceIoError, file.string(),
                          std::string(refusal.why) + ", which needs " + kLibzipPackage + ": " + why);
    } catch (...) {
        ::close(fd_);
        throw;
    }
    index_ = EntryIndex(
        whole_->size(), [this](std::size_t i) { return whole_->name(i); },
        [this](std::size_t i) {
            return whole_->name_is_utf8(i) ? NameEncoding::kUtf8 : NameEncoding::kCp437;
        });
}

ScreenArchive::~ScreenArchive() {
    whole_.reset();
    ::close(fd_);
}

LibzipArchive* ScreenArchive::Whole(std::string& why) {
    if (whole_) return whole_.get();
    if (!libzip_) {
        std::optional<Libzip> loaded = LoadLibzip(libzip_library_, why);
        if (!loaded) return nullptr;
        libzip_ = std::make_unique<Libzip>(*loaded);
    }
    whole_ = std::make_unique<LibzipArchive>(*libzip_, fd_, file_.string());
    return whole_.get();
}

UnpackedEntry ScreenArchive::Unpack(std::size_t index) {
    const ZipDirectoryEntry e = directory_->entry(index);
    UnpackedEntry refused;
    if (e.size == 0 && e.compressed_size == 0) {
        if (e.crc != 0) refused.problem = refusal::kCrc;
        return refused;  // nothing to unpack, whatever the method: libzip takes it so too
    } else if (e.encrypted) {
        refused.problem = refusal::kEncrypted;
    } else if (e.method != kStored && e.method != kDeflated) {
        const char* method = LibzipMethod(e.method);
        std::string why;
        if (method == nullptr) {
            refused.problem = refusal::UnknownMethod(e.method);
        } else {
            try {
                if (LibzipArchive* whole = Whole(why)) return whole->Unpack(index, kMaxEntrySize);
            } catch (const Failure& f) {
                why = f.reason();  // libzip does not read the archive as the reader here does
            }
            refused.problem =
                std::string("it is packed with ") + method + ", which needs " + kLibzipPackage + ": " + why;
        }
    } else if (e.size > kMaxEntrySize) {
        refused.problem = refusal::kTooLarge;
    } else {
        return UnpackEntry(fd_, directory_->file_size(), e);
    }
    return refused;
}

ScreenArchive::Entry ScreenArchive::Fetch(std::string_view name) {
    Entry entry;
    std::optional<std::size_t> index = index_.Find(name);
    if (!index) return entry;
    entry.name = std::string(index_.name(*index));
    entry.text = index_.text(*index);
    UnpackedEntry unpacked = directory_ ? Unpack(*index) : whole_->Unpack(*index, kMaxEntrySize);
    if (unpacked.problem.empty()) {
        entry.state = State::kRead;
        entry.bytes = std::move(unpacked.bytes);
    } else {
        entry.state = State::kUnusable;
        entry.problem = std::move(unpacked.problem);
    }
    return entry;
}

}  // namespace orb::swapper
