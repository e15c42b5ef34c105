// The central-directory reader: what it indexes, what it leaves to libzip, and that an archive
// reads the same whichever of the two does the work.
#include "swapper/archive/zip_directory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/failure.h"
#include "common/utilities.h"
#include "swapper/archive/archive.h"
#include "swapper/archive/entry_index.h"
#include "tests/support/temp_dir.h"
#include "tests/swapper/zip_support.h"

namespace orb::swapper {
namespace {

using orb::testing::ReadBytes;
using orb::testing::TempDir;
using orb::testing::WriteBytes;
using testing::MakeZip;
using testing::ZipEntry;
using Bytes = std::vector<std::uint8_t>;

// The low byte comes first, as everywhere in a ZIP, so bytes 34 12 read as 0x1234. There is no
// bounds check here or in the helpers below: the caller picks offsets inside the buffer.
std::uint16_t Get16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t Get32(const Bytes& b, std::size_t at) {
    return Get16(b, at) | (static_cast<std::uint32_t>(Get16(b, at + 2)) << 16);
}
void Put16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, static_cast<std::uint16_t>(v));
    Put16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}
// Appending grows the buffer, so an offset measured back from the end, as EndRecord does, must be
// taken before the call and not after it.
void Append16(Bytes& b, std::uint16_t v) {
    b.insert(b.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)});
}
void Append32(Bytes& b, std::uint32_t v) {
    Append16(b, static_cast<std::uint16_t>(v));
    Append16(b, static_cast<std::uint16_t>(v >> 16));
}

// Where things are in a small archive of our own making (no comment, no ZIP64).
std::size_t EndRecord(const Bytes& b) {
    // Without a comment the end record is exactly 22 bytes long. Once anything is appended or cut
    // off, this points to the wrong place, so a spoiler that also changes the length writes its
    // fields first.
    return b.size() - 22;
}
// Walks the directory from the offset stored at byte 16 of the end record. Each central record is
// 46 fixed bytes plus name, extra field and comment, whose lengths stand at 28, 30 and 32: a
// five-letter name with nothing else takes 51 bytes. Passing the entry count itself gives the end
// of the last record, which WithDataDescriptors relies on to slice it.
std::size_t CentralRecord(const Bytes& b, int entry) {
    std::size_t at = Get32(b, EndRecord(b) + 16);
    for (int i = 0; i < entry; ++i) at += 46 + Get16(b, at + 28) + Get16(b, at + 30) + Get16(b, at + 32);
    return at;
}
// The stored offset counts from the start of the archive, which is also the start of the buffer,
// so it serves directly as an index.
std::size_t LocalHeader(const Bytes& b, int entry) {
    return Get32(b, CentralRecord(b, entry) + 42);
}

// The archive as a streaming archiver writes it: every entry's CRC and sizes left out of its
// local header and given in a data descriptor after its data.
Bytes WithDataDescriptors(const Bytes& in) {
    // Entries are copied one at a time into `out`, with their central records gathered in
    // `central`, because the directory has to follow all the data and each offset in it changes as
    // descriptors are inserted.
    const std::size_t end = EndRecord(in);
    const int count = Get16(in, end + 10);
    Bytes out, central;
    for (int i = 0; i < count; ++i) {
        Bytes record(in.begin() + static_cast<std::ptrdiff_t>(CentralRecord(in, i)),
                     in.begin() + static_cast<std::ptrdiff_t>(CentralRecord(in, i + 1)));
        // Still the offset in the input. The record's offset field is overwritten further down, so
        // it has to be read here first.
        const std::size_t local = Get32(record, 42);
        // The name and extra lengths come from the local header, not the central record, since the
        // two extra fields may differ in length and only the local one says where the data starts.
        const std::size_t header = 30 + Get16(in, local + 26) + Get16(in, local + 28);
        const std::uint32_t packed = Get32(record, 20);
        Bytes entry(in.begin() + static_cast<std::ptrdiff_t>(local),
                    in.begin() + static_cast<std::ptrdiff_t>(local + header + packed));
        // Bit 3 of the general purpose flags says that a data descriptor follows the data. It sits
        // at byte 6 of a local header and at byte 8 of a central record, and both are set so that
        // the two agree.
        Put16(entry, 6, Get16(entry, 6) | 8);
        // CRC, packed size and unpacked size in the local header, zeroed so that a reader can get
        // them only from the descriptor or the central directory.
        for (std::size_t field : {14, 18, 22}) Put32(entry, field, 0);
        // The descriptor is its signature, then CRC, packed size and unpacked size: 16 bytes in
        // all, with the values taken from the untouched central fields.
        Append32(entry, 0x08074b50);
        Append32(entry, Get32(record, 16));
        Append32(entry, packed);
        Append32(entry, Get32(record, 24));
        Put16(record, 8, Get16(record, 8) | 8);
        // `out` does not hold this entry yet, so its size is where the entry will start. The
        // second entry therefore moves 16 bytes on, the third 32, if the input had no gaps.
        Put32(record, 42, static_cast<std::uint32_t>(out.size()));
        out.insert(out.end(), entry.begin(), entry.end());
        central.insert(central.end(), record.begin(), record.end());
    }
    Bytes tail(in.begin() + static_cast<std::ptrdiff_t>(end), in.end());
    // The end record gets the directory's size at 12 and its offset at 16. The offset is the size
    // of `out` before the directory is appended, so these lines must stay ahead of the inserts.
    Put32(tail, 12, static_cast<std::uint32_t>(central.size()));
    Put32(tail, 16, static_cast<std::uint32_t>(out.size()));
    out.insert(out.end(), central.begin(), central.end());
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

// Holds one read-only descriptor for a scope. The number from fd() is good only while the object
// lives.
class OpenFile {
  public:
    explicit OpenFile(const std::filesystem::path& file) : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile() { ::close(fd_); }
    int fd() const { return fd_; }

  private:
    int fd_;
};

// The descriptor is closed on return, so the directory handed back cannot read the file through
// it. That is why SingleEntryArchive is given a newly opened one by the tests.
std::optional<ZipDirectory> ReadDirectory(const std::filesystem::path& file) {
    OpenFile in(file);
    return ZipDirectory::Read(in.fd(), std::filesystem::file_size(file));
}

// What a run can see of the archive: the failure opening it, or what each fetch brings. The
// reasons are left out unless asked for: libzip words some of them otherwise.
std::string Observe(const std::filesystem::path& file, ScreenArchive::Reading reading,
                    const std::vector<std::string>& names, bool reasons = false) {
    try {
        ScreenArchive archive(file, reading);
        std::string seen = std::to_string(archive.entry_count()) + " entries";
        for (const std::string& name : names) {
            ScreenArchive::Entry e = archive.Fetch(name);
            seen += "\n" + name + ": " + std::to_string(static_cast<int>(e.state)) + " [" + e.name + "] " +
                    (reasons ? e.problem : "") + " " + std::string(e.bytes.begin(), e.bytes.end());
        }
        return seen;
    } catch (const Failure& f) {
        return "failure " + std::to_string(f.number()) + (reasons ? ": " + f.DetailLine() : "");
    }
}

void ExpectSameBothWays(const std::filesystem::path& file, const std::vector<std::string>& names,
                        const std::string& what) {
    EXPECT_EQ(Observe(file, ScreenArchive::Reading::kQuick, names),
              Observe(file, ScreenArchive::Reading::kLibzip, names))
        << what;
}

TEST(EntryIndexTest, ExactNameFirstThenTheFirstCaseVariantFoldersIgnored) {
    const std::vector<std::string_view> names = {"a/XMAS.BBS", "xmas.bbs", "XMAS.BBS", "dir\\Xmas.Bbs",
                                                 "folder/",    "",         "OTHER.BBS"};
    EntryIndex index(names.size(), [&](std::size_t i) { return names[i]; });
    struct Case {
        const char* name;
        std::optional<std::size_t> entry;
    } cases[] = {{"XMAS.BBS", 0}, {"xmas.bbs", 1}, {"Xmas.Bbs", 3},  {"XMAS.bbs", 0},
                 {"folder", {}},  {"", {}},        {"other.bbs", 6}, {"a/XMAS.BBS", {}}};
    for (const Case& c : cases) EXPECT_EQ(index.Find(c.name), c.entry) << c.name;

    // Thousands of names, so that the table's chains run into each other and wrap around.
    std::vector<std::string> many;
    for (int i = 0; i < 5000; ++i) {
        std::string name(1, 'D');
        name += std::to_string(i % 7) + "/S" + std::to_string(i) + ".BBS";
        many.push_back(name);
    }
    EntryIndex big(many.size(), [&](std::size_t i) { return std::string_view(many[i]); });
    for (std::size_t i = 0; i < many.size(); ++i) ASSERT_EQ(big.Find(many[i].substr(3)), i) << many[i];
    EXPECT_EQ(big.Find("S5000.BBS"), std::nullopt);
}

TEST(EntryIndexTest, EveryLetterMatchesItsOtherCaseAtEveryPlaceInAName) {
    // Names are hashed eight bytes at a time: a letter must fold wherever it falls, in a full
    // word or in the tail, and next to any other byte.
    std::vector<std::string> names;
    // `c` is the filler around the letter under test. Zero is left out, and the two separators are
    // skipped because they would cut the name.
    for (int c = 1; c < 256; ++c) {
        if (c == '/' || c == '\\') continue;  // folder separators
        // Seventeen bytes are two full words of eight and a tail of one, so the letter visits
        // every position of both words and the tail.
        for (std::size_t at = 0; at < 17; ++at) {
            std::string name(17, static_cast<char>(c));
            name[at] = 'q';
            // Keeps the letter and up to two filler bytes after it, so that names also end at
            // different distances from a word boundary. With filler 'a' (97, remainder 1) and at =
            // 7 the name is seven a's, a q and one a: nine bytes, with the q last in the first
            // word.
            names.push_back(name.substr(0, at + 1 + c % 3));
        }
    }
    EntryIndex index(names.size(), [&](std::size_t i) { return std::string_view(names[i]); });
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string upper = ToUpper(names[i]);
        std::optional<std::size_t> found = index.Find(upper);
        ASSERT_TRUE(found.has_value()) << i;
        // Compares the folded keys and not the indexes, because several entries can fold to one
        // name. Filler 'q' at positions 14, 15 and 16 gives seventeen q's each time, and the
        // lookup may rightly return the first.
        EXPECT_EQ(CaselessNameKey(names[*found], NameEncoding::kCp437),
                  CaselessNameKey(upper, NameEncoding::kCp437))
            << i;
    }
}

TEST(EntryIndexTest, NamesSpellingTheSameTextInEitherEncoding) {
    // "fête" and "café" in code page 437 ("f\x88te", "caf\x82") and in UTF-8.
    struct Entry {
        std::string_view name;
        NameEncoding encoding;
    };
    const std::vector<Entry> entries = {
        {"f\xc3\xaate.bbs", NameEncoding::kCp437},  // not flagged: these bytes spell "f├¬te.bbs"
        {"a/f\xc3\xaate.bbs", NameEncoding::kUtf8}, {"F\x88TE.BBS", NameEncoding::kCp437},
        {"CAF\xc3\x89.SCR", NameEncoding::kUtf8},   {"caf\x82.scr", NameEncoding::kCp437},
        {"\x82t\xe9.bbs", NameEncoding::kUtf8},  // flagged, but not UTF-8: read as code page 437
        {"fete.bbs", NameEncoding::kCp437},
    };
    EntryIndex index(
        entries.size(), [&](std::size_t i) { return entries[i].name; },
        [&](std::size_t i) { return entries[i].encoding; });
    struct Case {
        const char* name;
        std::optional<std::size_t> entry;
    } cases[] = {{"F\x88TE.BBS", 2}, {"f\x88te.bbs", 1}, {"F\x88te.Bbs", 1}, {"f\xc3\xaate.bbs", 0},
                 {"CAF\x90.SCR", 3}, {"caf\x82.scr", 4}, {"CAF\x82.SCR", 3}, {"\x90T\xe9.BBS", 5},
                 {"FETE.BBS", 6},    {"F\x89TE.BBS", {}}};
    for (const Case& c : cases) EXPECT_EQ(index.Find(c.name), c.entry) << c.name;
}

// Every archive of a test is written to the same path, so a new call to Archive replaces the one
// before. `file` is built from `dir` and must stay declared after it, since members are
// initialised in that order.
class ZipDirectoryTest : public ::testing::Test {
  protected:
    std::filesystem::path Archive(const std::vector<ZipEntry>& entries) {
        MakeZip(file, entries);
        return file;
    }

    TempDir dir;
    std::filesystem::path file = dir / "HOLISCRN.ZIP";
};

TEST_F(ZipDirectoryTest, IndexesWhatLibzipReadsWithTheSameFields) {
    const std::string big(5000, 'z');
    Archive({{"XMAS.BBS", "from zip"},
             {"holidays/2026/xmas.rip", "zip rip", ZipEntry::kStore},
             {"SANTA.SCR", "bzip2 santa " + big, ZipEntry::kBzip2},
             {"screens\\DOS.ANS", big},
             {"folder/", ""},
             {"xmas.bbs", "second"},
             {"LOCKED.BBS", "secret", ZipEntry::kDeflate, true}});
    std::optional<ZipDirectory> read = ReadDirectory(file);
    ASSERT_TRUE(read);

    int error = 0;
    zip_t* za = zip_open(file.c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(za, nullptr);
    ASSERT_EQ(read->size(), static_cast<std::size_t>(zip_get_num_entries(za, 0)));
    for (std::size_t i = 0; i < read->size(); ++i) {
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(za, i, ZIP_FL_ENC_RAW, &st), 0);
        ZipDirectoryEntry e = read->entry(i);
        EXPECT_EQ(e.name, st.name);
        EXPECT_EQ(e.size, st.size) << st.name;
        EXPECT_EQ(e.compressed_size, st.comp_size) << st.name;
        EXPECT_EQ(e.crc, st.crc) << st.name;
        EXPECT_EQ(e.encrypted, st.encryption_method != ZIP_EM_NONE) << st.name;
        if (!e.encrypted) {
            EXPECT_EQ(e.method, st.comp_method) << st.name;
        }
    }
    zip_discard(za);
    EXPECT_EQ(read->entry(1).method, ZIP_CM_STORE);
    EXPECT_EQ(read->entry(2).method, ZIP_CM_BZIP2);

    ScreenArchive quick(file);
    EXPECT_TRUE(quick.read_quickly());
    EXPECT_EQ(quick.Fetch("dos.ans").bytes, Bytes(big.begin(), big.end()));
    EXPECT_FALSE(quick.loaded_libzip());
    ExpectSameBothWays(file,
                       {"XMAS.BBS", "xmas.bbs", "Xmas.Bbs", "XMAS.RIP", "santa.scr", "DOS.ANS", "folder",
                        "LOCKED.BBS", "NONE.BBS"},
                       "plain archive");
}

TEST_F(ZipDirectoryTest, DataDescriptorsAreReadThroughTheCentralDirectory) {
    Archive({{"LOGON.BBS", "streamed " + std::string(3000, 's')},
             {"LOGON.RIP", "stored rip", ZipEntry::kStore},
             {"NEWS.BBS", "bz news", ZipEntry::kBzip2}});
    // Repacks the archive in place. The stored and bzip2 entries go through the same rewriting as
    // the deflated one.
    WriteBytes(file, WithDataDescriptors(ReadBytes(file)));
    std::optional<ZipDirectory> read = ReadDirectory(file);
    ASSERT_TRUE(read);
    // Confirms that the rewritten flag reached the directory, so the test really covers
    // descriptors.
    EXPECT_NE(read->entry(0).flags & 8, 0);
    ScreenArchive quick(file);
    EXPECT_TRUE(quick.read_quickly());
    EXPECT_EQ(quick.Fetch("logon.rip").bytes, Bytes({'s', 't', 'o', 'r', 'e', 'd', ' ', 'r', 'i', 'p'}));
    ExpectSameBothWays(file, {"LOGON.BBS", "LOGON.RIP", "NEWS.BBS"}, "data descriptors");
}

TEST_F(ZipDirectoryTest, CodePage437AndUtf8NamesReadTheSameBothWays) {
    // "café" in code page 437, unflagged, and "fête" flagged UTF-8 (which libzip reads whole).
    const std::vector<std::string> titles = {"CAF\x90.BBS", "caf\x82.bbs", "F\x88TE.SCR", "FETE.SCR"};
    Archive({{"dir/caf\x82.bbs", "caf\x82"}, {"PLAIN.BBS", "plain"}});
    EXPECT_TRUE(ScreenArchive(file).read_quickly());
    // The request has the capital letter, 0x90, and the entry the small one, 0x82. The name
    // returned is the archive's own spelling, folder included.
    EXPECT_EQ(ScreenArchive(file).Fetch("CAF\x90.BBS").name, "dir/caf\x82.bbs");
    ExpectSameBothWays(file, titles, "code page 437 names");

    Archive({{"dir/caf\x82.bbs", "caf\x82"}, {"f\xc3\xaate.scr", "f\xc3\xaate"}});
    // The request spells the letter as the single byte 0x88 and still finds the two-byte UTF-8
    // name, which comes back unconverted.
    EXPECT_EQ(ScreenArchive(file).Fetch("F\x88TE.SCR").name, "f\xc3\xaate.scr");
    ExpectSameBothWays(file, titles, "a UTF-8 name");
}

TEST_F(ZipDirectoryTest, ADirectoryOfManyEntriesReadsWhole) {
    // A central directory of more than 512 KiB is read into memory of another kind.
    std::vector<testing::RawEntry> entries;
    for (int i = 0; i < 12000; ++i)
        entries.push_back(
            testing::Packed("screens/S" + std::to_string(i) + ".BBS", "screen " + std::to_string(i), 0));
    WriteBytes(file, testing::BuildZip(entries));
    std::optional<ZipDirectory> read = ReadDirectory(file);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), entries.size());
    EXPECT_EQ(read->name(11999), "screens/S11999.BBS");
    ScreenArchive archive(file);
    for (int i : {0, 5000, 11999}) {
        const ScreenArchive::Entry e = archive.Fetch("s" + std::to_string(i) + ".bbs");
        EXPECT_EQ(std::string(e.bytes.begin(), e.bytes.end()), "screen " + std::to_string(i)) << i;
    }
}

// Damaged and hostile archives: the reader refuses what it should not index, and the run sees
// what it would see with libzip reading the whole archive: the same entries, the same bytes, the
// same refusals, and a reason of its own where it judges without libzip.
TEST_F(ZipDirectoryTest, DamagedArchivesReadAsLibzipReadsThem) {
    const std::string unreadable = "failure 57: " + file.string() + ": not a readable ZIP archive (";
    const std::string b_read = "B.BBS: 2 [B.BBS]  bravo";
    struct Case {
        const char* what;
        bool indexed;
        std::function<void(Bytes&)> spoil;
        std::string seen;  // part of what the run sees
        bool needs_libzip = true;
    } cases[] = {
        {"end record cut short", false, [](Bytes& b) { b.resize(b.size() - 8); },
         unreadable + "its end record is missing)", false},
        {"no end record at all", false, [](Bytes& b) { b.resize(b.size() - 22); },
         unreadable + "its end record is missing)", false},
        {"directory offset past the end", false,
         [](Bytes& b) { Put32(b, EndRecord(b) + 16, static_cast<std::uint32_t>(b.size() + 100)); },
         unreadable},
        {"count larger than the directory", false,
         [](Bytes& b) {
             Put16(b, EndRecord(b) + 8, 4);
             Put16(b, EndRecord(b) + 10, 4);
         },
         unreadable},
        {"count smaller than the directory", false,
         [](Bytes& b) {
             Put16(b, EndRecord(b) + 8, 2);
             Put16(b, EndRecord(b) + 10, 2);
         },
         unreadable},
        {"name length past the directory", false,
         [](Bytes& b) { Put16(b, CentralRecord(b, 2) + 28, 0xFFFF); }, unreadable},
        {"ZIP64 size marker", false, [](Bytes& b) { Put32(b, CentralRecord(b, 1) + 24, 0xFFFFFFFF); },
         unreadable},
        {"entry on another disk", false, [](Bytes& b) { Put16(b, CentralRecord(b, 1) + 34, 1); }, b_read},
        {"NUL in a name", false, [](Bytes& b) { b[CentralRecord(b, 1) + 46] = 0; }, "B.BBS: 0 []"},
        {"second end signature in the comment", false,
         [](Bytes& b) {
             const Bytes comment = {'P', 'K', 5, 6, 'x'};
             Put16(b, EndRecord(b) + 20, static_cast<std::uint16_t>(comment.size()));
             b.insert(b.end(), comment.begin(), comment.end());
         },
         b_read},
        {"comment longer than the file", false, [](Bytes& b) { Put16(b, EndRecord(b) + 20, 40); },
         unreadable},
        {"local header offset past the end", true,
         [](Bytes& b) { Put32(b, CentralRecord(b, 1) + 42, static_cast<std::uint32_t>(b.size() + 10)); },
         "B.BBS: 1 [B.BBS] its local header is missing or damaged", false},
        {"local header not a local header", true, [](Bytes& b) { Put32(b, LocalHeader(b, 1), 0x12345678); },
         b_read, false},
        {"local name length running past the data", true,
         [](Bytes& b) { Put16(b, LocalHeader(b, 1) + 26, 0xFFF0); },
         "B.BBS: 1 [B.BBS] its packed data runs past the end of the archive", false},
        {"packed size past the end", true,
         [](Bytes& b) { Put32(b, CentralRecord(b, 1) + 20, static_cast<std::uint32_t>(b.size())); },
         "B.BBS: 1 [B.BBS] its packed data runs past the end of the archive", false},
        {"declared size of 1 GiB", true, [](Bytes& b) { Put32(b, CentralRecord(b, 1) + 24, 1u << 30); },
         "B.BBS: 1 [B.BBS] it is larger than 16 MiB", false},
        {"wrong CRC", true, [](Bytes& b) { Put32(b, CentralRecord(b, 0) + 16, 0xDEADBEEF); },
         "A.BBS: 1 [A.BBS] its CRC does not match: it is damaged", false},
    };
    const std::vector<std::string> names = {"A.BBS", "B.BBS", "C.BBS"};
    for (const Case& c : cases) {
        Archive({{"A.BBS", "alpha " + std::string(400, 'a')},
                 {"B.BBS", "bravo", ZipEntry::kStore},
                 {"C.BBS", "charlie"}});
        Bytes bytes = ReadBytes(file);
        c.spoil(bytes);
        WriteBytes(file, bytes);
        EXPECT_EQ(ReadDirectory(file).has_value(), c.indexed) << c.what;
        ExpectSameBothWays(file, names, c.what);
        EXPECT_NE(Observe(file, ScreenArchive::Reading::kQuick, names, true).find(c.seen), std::string::npos)
            << c.what << "\n"
            << Observe(file, ScreenArchive::Reading::kQuick, names, true);
        try {
            ScreenArchive archive(file);
            for (const std::string& name : names) archive.Fetch(name);
            EXPECT_EQ(archive.loaded_libzip(), c.needs_libzip) << c.what;
        } catch (const Failure&) {
            EXPECT_NE(c.seen.find("failure"), std::string::npos) << c.what;
        }
    }
}

}  // namespace
}  // namespace orb::swapper
