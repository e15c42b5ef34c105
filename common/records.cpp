#include "common/records.h"

#include <algorithm>
#include <cstring>

namespace orb {
namespace {

// Reads fields in order from a record; bytes past the end of a short record read as zero.
class Reader {
public:
    explicit Reader(Bytes bytes) : bytes_(bytes) {}

    std::uint8_t Byte() { return pos_ < bytes_.size() ? bytes_[pos_++] : (++pos_, 0); }
    std::int16_t Int() {
        std::uint16_t lo = Byte();
        std::uint16_t hi = Byte();
        return static_cast<std::int16_t>(lo | (hi << 8));
    }
    std::string Text(std::size_t width) {
        std::string out(width, '\0');
        const std::size_t have = pos_ < bytes_.size() ? std::min(width, bytes_.size() - pos_) : 0;
        if (have > 0) std::memcpy(out.data(), bytes_.data() + pos_, have);
        pos_ += width;
        return out;
    }

private:
    Bytes bytes_;
    std::size_t pos_ = 0;
};

// N comes from the array passed in. Writing beyond it throws std::out_of_range from at() instead
// of overrunning the buffer.
template <std::size_t N>
class Writer {
public:
    explicit Writer(std::array<std::uint8_t, N>& out) : out_(out) {}

    void Byte(std::uint8_t b) { out_.at(pos_++) = b; }
    // Going through the unsigned type gives negative numbers a defined bit pattern to split: -2 is
    // written as FE FF.
    void Int(std::int16_t v) {
        auto u = static_cast<std::uint16_t>(v);
        Byte(static_cast<std::uint8_t>(u & 0xFF));
        Byte(static_cast<std::uint8_t>(u >> 8));
    }
    // Longer text is cut and shorter text padded with blanks, so the next field keeps its place:
    // "AB" at width 4 becomes 41 42 20 20.
    void Text(const std::string& text, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i)
            Byte(i < text.size() ? static_cast<std::uint8_t>(text[i]) : std::uint8_t{' '});
    }
    bool Full() const { return pos_ == N; }

private:
    // Refers to the caller's array, which must outlive the writer.
    std::array<std::uint8_t, N>& out_;
    std::size_t pos_ = 0;
};

}  // namespace

// The order of these calls is the record's layout; moving one shifts the fields after it and must
// be matched in Decode.
std::array<std::uint8_t, Settings::kSize> Settings::Encode() const {
    std::array<std::uint8_t, kSize> out{};
    Writer w(out);
    w.Text(sysop_name, width::kName);
    w.Text(bbs_name, width::kName);
    w.Text(reserved, width::kReserved);
    w.Text(source_path, width::kPath);
    w.Text(target_path, width::kPath);
    w.Text(archive_file, width::kArchive);
    w.Text(ansi_screen, width::kFileType);
    w.Text(ascii_screen, width::kFileType);
    w.Text(graphic_screen, width::kFileType);
    w.Int(graphic_support);
    return out;
}

Settings Settings::Decode(Bytes bytes) {
    Reader r(bytes);
    Settings s;
    s.sysop_name = r.Text(width::kName);
    s.bbs_name = r.Text(width::kName);
    s.reserved = r.Text(width::kReserved);
    s.source_path = r.Text(width::kPath);
    s.target_path = r.Text(width::kPath);
    s.archive_file = r.Text(width::kArchive);
    s.ansi_screen = r.Text(width::kFileType);
    s.ascii_screen = r.Text(width::kFileType);
    s.graphic_screen = r.Text(width::kFileType);
    s.graphic_support = r.Int();
    return s;
}

Settings Settings::Blank() {
    std::array<std::uint8_t, kSize> blank;
    blank.fill(' ');
    Settings s = Decode(blank);
    // Two blanks decode as the number 0x2020, which is 8224, so the field has to be cleared after
    // decoding.
    s.graphic_support = 0;
    return s;
}

std::array<std::uint8_t, BbsType::kSize> BbsType::Encode() const {
    std::array<std::uint8_t, kSize> out{};
    Writer w(out);
    w.Int(value);
    return out;
}

BbsType BbsType::Decode(Bytes bytes) {
    Reader r(bytes);
    return BbsType{r.Int()};
}

std::array<std::uint8_t, HolidayRecord::kSize> HolidayRecord::Encode() const {
    std::array<std::uint8_t, kSize> out{};
    Writer w(out);
    w.Text(holiday_name, width::kHolidayName);
    w.Text(screen_title, width::kScreenTitle);
    w.Int(author_lock);
    w.Int(on_off);
    w.Int(screen_type);
    w.Int(month);
    w.Int(day);
    w.Int(week);
    w.Int(shift);
    return out;
}

HolidayRecord HolidayRecord::Decode(Bytes bytes) {
    Reader r(bytes);
    HolidayRecord h;
    h.holiday_name = r.Text(width::kHolidayName);
    h.screen_title = r.Text(width::kScreenTitle);
    h.author_lock = r.Int();
    h.on_off = r.Int();
    h.screen_type = r.Int();
    h.month = r.Int();
    h.day = r.Int();
    h.week = r.Int();
    h.shift = r.Int();
    return h;
}

// Text is filled to its full width, as Decode would return it, so blank and decoded records can be
// handled alike.
HolidayRecord HolidayRecord::Blank() {
    HolidayRecord h;
    h.holiday_name.assign(width::kHolidayName, ' ');
    h.screen_title.assign(width::kScreenTitle, ' ');
    return h;
}

std::array<std::uint8_t, TargetRecord::kSize> TargetRecord::Encode() const {
    std::array<std::uint8_t, kSize> out{};
    Writer w(out);
    w.Text(target_name, width::kTargetName);
    w.Int(flagged);
    w.Int(on_off);
    w.Int(sequence_type);
    w.Int(last_copied);
    // These bytes are carried through as they were read, so decoding a record and encoding it
    // again preserves them.
    for (std::uint8_t b : unused) w.Byte(b);
    for (const std::string& screen : swap_screens) w.Text(screen, width::kScreenTitle);
    return out;
}

TargetRecord TargetRecord::Decode(Bytes bytes) {
    Reader r(bytes);
    TargetRecord t;
    t.target_name = r.Text(width::kTargetName);
    t.flagged = r.Int();
    t.on_off = r.Int();
    t.sequence_type = r.Int();
    t.last_copied = r.Int();
    for (std::uint8_t& b : t.unused) b = r.Byte();
    // The number of screens comes from the newly made TargetRecord, not from the data; a short
    // record leaves the later names as NULs.
    for (std::string& screen : t.swap_screens) screen = r.Text(width::kScreenTitle);
    return t;
}

TargetRecord TargetRecord::Blank() {
    TargetRecord t;
    t.target_name.assign(width::kTargetName, ' ');
    for (std::string& screen : t.swap_screens) screen.assign(width::kScreenTitle, ' ');
    return t;
}

}  // namespace orb
