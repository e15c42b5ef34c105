// Archives built from the input entry by entry: stored, deflated (sound, spoiled or any bytes at
// all), bzip2 and other methods, with true or false sizes and CRCs, flags and data descriptors.
// Each entry is unpacked both ways, here (zlib, or libzip loaded for bzip2) and by libzip reading
// the archive whole: both must give the same bytes or both refuse, but for what libzip does not
// check, which must then be so. ORBENT_FUZZ_EXPLAIN=1 says what each side made of each entry.
#include <bzlib.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/failure.h"
#include "tests/fuzz/fuzz_zip_oracle.h"
#include "tests/swapper/zip_support.h"

namespace {

using orb::swapper::ScreenArchive;
using orb::swapper::testing::RawEntry;

int MemoryFile() {
    static const int fd = memfd_create("orbent-fuzz-entries", 0);
    return fd;
}

std::string Bzip2(const std::string& data) {
    unsigned int size = static_cast<unsigned int>(data.size() + data.size() / 100 + 600);
    std::string out(size, '\0');
    if (BZ2_bzBuffToBuffCompress(out.data(), &size, const_cast<char*>(data.data()),
                                 static_cast<unsigned int>(data.size()), 1, 0, 0) != BZ_OK)
        std::abort();
    out.resize(size);
    return out;
}

RawEntry MakeEntry(FuzzedDataProvider& in, int number) {
    const std::string name = "E" + std::to_string(number) + ".BBS";
    std::string text = in.ConsumeRandomLengthString(2048);
    if (in.ConsumeBool()) {  // a long run, so that the packed data is small beside what it unpacks to
        text = std::string(in.ConsumeIntegralInRange<std::size_t>(0, 100000), text.empty() ? 'x' : text[0]) +
               text;
    }
    RawEntry e;
    switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0:
            e = orb::swapper::testing::Packed(name, text, 0);
            break;
        case 1:
            e = orb::swapper::testing::Packed(name, text, 8);
            break;
        case 2:
            e = orb::swapper::testing::Packed(name, text, 12), e.packed = Bzip2(text);
            break;
        case 3: {  // deflated, then spoiled
            e = orb::swapper::testing::Packed(name, text, 8);
            const int how = in.ConsumeIntegralInRange(0, 2);
            const std::size_t at = in.ConsumeIntegralInRange<std::size_t>(0, e.packed.size());
            if (how == 0 && at < e.packed.size())
                e.packed[at] ^= static_cast<char>(in.ConsumeIntegralInRange(1, 255));
            if (how == 1) e.packed.resize(at);
            if (how == 2) e.packed += in.ConsumeRandomLengthString(16);
            break;
        }
        default: {  // any bytes at all, under any method
            e = orb::swapper::testing::Packed(name, text, 8);
            e.method = in.ConsumeBool() ? 8 : in.ConsumeIntegral<std::uint16_t>();
            e.packed = in.ConsumeRandomLengthString(512);
            break;
        }
    }
    if (in.ConsumeBool()) e.size += in.ConsumeIntegralInRange<std::int32_t>(-3, 3);
    if (in.ConsumeBool()) e.size = in.ConsumeIntegral<std::uint32_t>();
    if (in.ConsumeBool()) e.crc ^= in.ConsumeIntegral<std::uint32_t>();
    if (in.ConsumeBool()) e.flags = in.ConsumeIntegral<std::uint16_t>() & 0x0047;  // encryption bits
    e.descriptor = in.ConsumeBool();
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    std::vector<RawEntry> entries;
    const int count = in.ConsumeIntegralInRange(1, 4);
    for (int i = 0; i < count; ++i) entries.push_back(MakeEntry(in, i));
    const std::vector<std::uint8_t> zip = orb::swapper::testing::BuildZip(entries);

    const int fd = MemoryFile();
    if (ftruncate(fd, 0) != 0 || pwrite(fd, zip.data(), zip.size(), 0) != static_cast<ssize_t>(zip.size()))
        return 0;
    // The reader leaves the archive to libzip, which may then refuse it, only for an entry that
    // claims AES encryption without its field or a size only ZIP64 gives, or packed data holding an
    // end signature.
    bool left = false;
    for (const RawEntry& e : entries) left = left || e.method == 99 || e.size == 0xFFFFFFFF;
    static const std::string kEnd = "PK\5\6";
    left = left || std::search(zip.begin(), zip.end(), kEnd.begin(), kEnd.end()) < zip.end() - 22;
    std::optional<ScreenArchive> ours;
    try {
        ours.emplace("/proc/self/fd/" + std::to_string(fd));
    } catch (const orb::Failure& f) {
        if (std::getenv("ORBENT_FUZZ_EXPLAIN")) {
            orb::swapper::DirectoryRefusal refusal;
            orb::swapper::ZipDirectory::Read(fd, zip.size(), &refusal);
            std::fprintf(stderr, "%s; the reader: %.*s\n", f.DetailLine().c_str(),
                         static_cast<int>(refusal.why.size()), refusal.why.data());
        }
        ZIP_CHECK(left);
        return 0;
    }
    ZIP_CHECK(ours->read_quickly() || left);
    orb::fuzz::LibzipHandle whole = orb::fuzz::OpenWhole(zip.data(), zip.size());
    ZIP_CHECK(whole != nullptr);

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ScreenArchive::Entry mine = ours->Fetch(entries[i].name);
        // A run takes an empty entry for a missing one, as it does one it refuses.
        const bool read_here = mine.state == ScreenArchive::State::kRead && !mine.bytes.empty();
        std::optional<std::vector<std::uint8_t>> theirs = orb::fuzz::LibzipBytes(whole.get(), i);
        if (theirs && theirs->empty()) theirs.reset();
        if (std::getenv("ORBENT_FUZZ_EXPLAIN"))
            std::fprintf(
                stderr, "entry %zu: method %u flags %#x packed %zu size %u crc %#x: %d (%s), libzip %s %zu\n",
                i, entries[i].method, entries[i].flags, entries[i].packed.size(), entries[i].size,
                entries[i].crc, static_cast<int>(mine.state), mine.problem.c_str(),
                theirs ? "reads" : "refuses", theirs ? theirs->size() : 0);
        ZIP_CHECK(mine.state != ScreenArchive::State::kAbsent && mine.name == entries[i].name);
        if (read_here) {
            ZIP_CHECK(theirs && *theirs == mine.bytes);
            ZIP_CHECK(mine.bytes.size() == entries[i].size);
        } else if (theirs) {
            // Refused here only: for what libzip does not check, and then it must be so.
            ZIP_CHECK(orb::fuzz::StricterThanLibzip(mine.problem));
            if (mine.problem == orb::swapper::refusal::kTooMany) ZIP_CHECK(theirs->size() > entries[i].size);
            if (mine.problem == orb::swapper::refusal::kTooFew) ZIP_CHECK(theirs->size() < entries[i].size);
        }
    }
    return 0;
}
