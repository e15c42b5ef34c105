// Entries unpacked here with zlib, each refusal for its own fault, and what is left to libzip:
// read by it when it can be loaded, and said plainly when it cannot.
#include <gtest/gtest.h>
#include <zip.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/failure.h"
#include "swapper/archive/archive.h"
#include "swapper/archive/entry_refusals.h"
#include "tests/support/temp_dir.h"
#include "tests/swapper/zip_support.h"

namespace orb::swapper {
namespace {

using testing::BuildZip;
using testing::Deflated;
using testing::Packed;
using testing::RawEntry;
using testing::ZipLayout;

const char* const kNoLibzip = "libzip-not-here.so.4";

// Entry `name` as libzip itself unpacks it, held to the run's limit on size; nothing when it
// refuses it.
std::optional<std::string> LibzipReads(const std::filesystem::path& file, const std::string& name) {
    int error = 0;
    zip_t* za = zip_open(file.c_str(), ZIP_RDONLY, &error);
    if (za == nullptr) return std::nullopt;
    std::optional<std::string> read;
    zip_stat_t st;
    zip_file_t* in = zip_stat(za, name.c_str(), 0, &st) == 0 && st.size <= ScreenArchive::kMaxEntrySize
                         ? zip_fopen(za, name.c_str(), 0)
                         : nullptr;
    if (in != nullptr) {
        std::string bytes;
        char buffer[65536];
        zip_int64_t n;
        while ((n = zip_fread(in, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, static_cast<std::size_t>(n));
        if (n == 0 && bytes.size() <= ScreenArchive::kMaxEntrySize) read = bytes;
        zip_fclose(in);
    }
    zip_discard(za);
    return read;
}

// Bytes that do not deflate: the packed data comes out larger than the pieces it is read in.
std::string Noise(std::size_t size) {
    std::string noise(size, '\0');
    std::uint32_t x = 12345;
    for (char& c : noise) {
        x = x * 1103515245 + 12345;
        c = static_cast<char>(x >> 23);
    }
    return noise;
}

class ZipUnpackTest : public ::testing::Test {
  protected:
    void Write(const std::vector<RawEntry>& entries, const ZipLayout& layout = {}) {
        orb::testing::WriteBytes(file, BuildZip(entries, layout));
    }
    orb::testing::TempDir dir;
    std::filesystem::path file = dir / "HOLISCRN.ZIP";
};

TEST_F(ZipUnpackTest, EachFaultHasItsOwnRefusalAndNoneNeedsLibzip) {
    const std::string text = "Merry Christmas!\r\n" + std::string(300, '*') + "\r\n";
    const std::string noise = Noise(600 * 1024);
    auto with = [](RawEntry e, const std::function<void(RawEntry&)>& change) {
        change(e);
        return e;
    };
    struct Case {
        const char* what;
        RawEntry entry;
        std::string problem;  // empty when it reads, as `bytes`
        std::string bytes = "";
        // Whether libzip, reading the archive whole, agrees: the same bytes, or a refusal too. Of a
        // deflated entry it checks only the CRC: not the size declared, nor whether the stream
        // ends where the packed data does.
        bool libzip_agrees = true;
    } cases[] = {
        {"deflated", Packed("X.BBS", text), "", text},
        {"stored", Packed("X.BBS", text, 0), "", text},
        {"with a data descriptor", with(Packed("X.BBS", text), [](RawEntry& e) { e.descriptor = true; }), "",
         text},
        {"deflated, packed larger than a piece", Packed("X.BBS", noise), "", noise},
        {"stored, larger than a piece", Packed("X.BBS", noise, 0), "", noise},
        {"deflated, nothing packed", with(Packed("X.BBS", ""), [](RawEntry& e) { e.packed.clear(); }), "",
         ""},
        {"CRC differs", with(Packed("X.BBS", text), [](RawEntry& e) { e.crc ^= 1; }), refusal::kCrc},
        {"stored, CRC differs", with(Packed("X.BBS", text, 0), [](RawEntry& e) { e.crc ^= 1; }),
         refusal::kCrc},
        {"inflates to more", with(Packed("X.BBS", text), [](RawEntry& e) { --e.size; }), refusal::kTooMany,
         "", false},
        {"inflates to fewer", with(Packed("X.BBS", text), [](RawEntry& e) { ++e.size; }), refusal::kTooFew,
         "", false},
        {"stored, more than declared", with(Packed("X.BBS", text, 0), [](RawEntry& e) { --e.size; }),
         refusal::kTooMany},
        {"stored, fewer than declared", with(Packed("X.BBS", text, 0), [](RawEntry& e) { ++e.size; }),
         refusal::kTooFew},
        {"a zip bomb: 20 MiB declared as 100 bytes",
         with(Packed("X.BBS", std::string(20u << 20, '\0')), [](RawEntry& e) { e.size = 100; }),
         refusal::kTooMany},
        {"stream ending before the packed data",
         with(Packed("X.BBS", text), [](RawEntry& e) { e.packed += "xyz"; }), refusal::kTrailing, "", false},
        {"packed data ending before the stream",
         with(Packed("X.BBS", text), [](RawEntry& e) { e.packed.pop_back(); }), refusal::kCutShort, "",
         false},
        {"not a deflate stream", with(Packed("X.BBS", text), [](RawEntry& e) { e.packed = "\x07garbage"; }),
         refusal::kDamaged},
        {"encrypted", with(Packed("X.BBS", text), [](RawEntry& e) { e.flags |= 1; }), refusal::kEncrypted},
        {"declares 17 MiB", with(Packed("X.BBS", text), [](RawEntry& e) { e.size = 17u << 20; }),
         refusal::kTooLarge},
        {"imploded", with(Packed("X.BBS", text), [](RawEntry& e) { e.method = 6; }),
         refusal::UnknownMethod(6)},
    };
    for (const Case& c : cases) {
        Write({c.entry, Packed("NEXT.BBS", "next")});
        ScreenArchive archive(file);
        ASSERT_TRUE(archive.read_quickly()) << c.what;
        const ScreenArchive::Entry e = archive.Fetch("x.bbs");
        EXPECT_EQ(e.problem, c.problem) << c.what;
        EXPECT_EQ(e.state, c.problem.empty() ? ScreenArchive::State::kRead : ScreenArchive::State::kUnusable)
            << c.what;
        EXPECT_EQ(std::string(e.bytes.begin(), e.bytes.end()), c.bytes) << c.what;
        EXPECT_EQ(archive.Fetch("NEXT.BBS").state, ScreenArchive::State::kRead) << c.what;
        EXPECT_FALSE(archive.loaded_libzip()) << c.what;

        const std::optional<std::string> whole = LibzipReads(file, "X.BBS");
        if (c.libzip_agrees) {
            EXPECT_EQ(whole, c.problem.empty() ? std::optional(c.bytes) : std::nullopt) << c.what;
        } else {
            EXPECT_EQ(whole, text) << c.what;
        }
    }
}

TEST_F(ZipUnpackTest, WhatIsLeftToLibzipIsReadByItOrSaidPlainly) {
    const std::string text = "Happy new year\r\n";
    const std::string unreadable = file.string() + ": ";
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string without_libzip;  // the failure's second line, or the entry's problem
        bool whole = true;           // left to libzip whole, else only X.BBS
    } cases[] = {
        {"a ZIP64 archive",
         [&] {
             Write({Packed("X.BBS", text), Packed("NEXT.BBS", "next")}, {.zip64_end = true});
         },
         unreadable + "it is a ZIP64 archive, which needs libzip4: not installed"},
        {"a comment that does not end the file",
         [&] {
             Write({Packed("X.BBS", text), Packed("NEXT.BBS", "next")},
                   {.after_end = "a comment, then bytes of something else", .comment_size = 9});
         },
         unreadable + "its comment does not end the file, which needs libzip4: not installed"},
        {"an entry packed with bzip2",
         [&] {
             testing::MakeZip(file, {{"X.BBS", text, testing::ZipEntry::kBzip2}, {"NEXT.BBS", "next"}});
         },
         "it is packed with bzip2, which needs libzip4: not installed", false},
    };
    for (const Case& c : cases) {
        c.make();
        {
            ScreenArchive archive(file);
            EXPECT_EQ(archive.read_quickly(), !c.whole) << c.what;
            const ScreenArchive::Entry e = archive.Fetch("X.BBS");
            EXPECT_EQ(std::string(e.bytes.begin(), e.bytes.end()), text) << c.what << ": " << e.problem;
            EXPECT_EQ(archive.Fetch("NEXT.BBS").state, ScreenArchive::State::kRead) << c.what;
            EXPECT_TRUE(archive.loaded_libzip()) << c.what;
        }
        try {
            ScreenArchive archive(file, ScreenArchive::Reading::kQuick, kNoLibzip);
            EXPECT_FALSE(c.whole) << c.what << ": opened without libzip";
            const ScreenArchive::Entry e = archive.Fetch("X.BBS");
            EXPECT_EQ(e.state, ScreenArchive::State::kUnusable) << c.what;
            EXPECT_EQ(e.problem, c.without_libzip) << c.what;
            EXPECT_EQ(archive.Fetch("NEXT.BBS").state, ScreenArchive::State::kRead) << c.what;
        } catch (const Failure& f) {
            EXPECT_TRUE(c.whole) << c.what << ": " << f.DetailLine();
            EXPECT_EQ(f.number(), failure::kDeviceIoError) << c.what;
            EXPECT_EQ(f.DetailLine(), c.without_libzip) << c.what;
        }
    }
}

}  // namespace
}  // namespace orb::swapper
