/*
 * Saves what lies under a pop-up in a byte pool and puts it back in last-in, first-out order. The
 * entries form a chain from offset 0, each header linking to the next, and a zero link marks the
 * free end; Open appends there, Close removes the last entry, and Depth counts the links. Each
 * Open needs one Close, even when it was refused, because nesting_ pairs them and refused_ tells
 * Close which ones saved nothing.
 */
#include "ui/window_pool.h"

namespace orb::ui {
namespace {

constexpr int kHeaderBytes = 10;

// Low byte first, then read as signed, so a negative coordinate comes back as it was stored: bytes
// 255 and 255 give -1.
int Word(const std::array<std::uint8_t, WindowPool::kSize>& pool, int at, int index) {
    const int lo = pool[static_cast<std::size_t>(at + 2 * index)];
    const int hi = pool[static_cast<std::size_t>(at + 2 * index + 1)];
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

// Keeps the low 16 bits of the value: 300 is stored as 44, then 1.
void SetWord(std::array<std::uint8_t, WindowPool::kSize>& pool, int at, int index, int value) {
    const auto word = static_cast<std::uint16_t>(value);
    pool[static_cast<std::size_t>(at + 2 * index)] = static_cast<std::uint8_t>(word & 0xFF);
    pool[static_cast<std::size_t>(at + 2 * index + 1)] = static_cast<std::uint8_t>(word >> 8);
}

// The fifth word of each header is the offset just past the entry; 0 marks the free end. The
// link is read as unsigned so that offsets above 32767 still chain.
int Next(const std::array<std::uint8_t, WindowPool::kSize>& pool, int at) {
    return static_cast<std::uint16_t>(Word(pool, at, 4));
}

}  // namespace

bool WindowPool::Open(TextPage& page, int top, int left, int bottom, int right, int attr, int style,
                      int shadow) {
    // One extra row and two extra columns hold the shadow. Rows 5-10 and columns 10-20 give 7 x 13
    // = 91 cells, or 182 bytes.
    const long cells = (static_cast<long>(bottom) - top + 2) * (static_cast<long>(right) - left + 3);
    const long bytes_needed = 2 * cells;

    int free_end = 0;
    while (Next(bytes_, free_end) != 0) free_end = Next(bytes_, free_end);
    // Room for this header, its cells and the next (free) header, or nothing happens at all.
    const bool refused = bytes_needed < 0 || free_end + 2L * kHeaderBytes + bytes_needed >= kSize;
    if (nesting_ < kNesting) refused_[static_cast<std::size_t>(nesting_)] = refused;
    // Counted for a refused open too, so that its Close finds the right entry in refused_.
    ++nesting_;
    if (refused) return false;

    // The cells must be copied before DrawBox overwrites them. Close reads them in this same
    // order: row by row, character before attribute.
    int at = free_end + kHeaderBytes;
    for (int row = top; row <= bottom + 1; ++row) {
        for (int col = left; col <= right + 2; ++col) {
            const long cell = TextPage::Offset(row, col);
            bytes_[static_cast<std::size_t>(at++)] = page.Peek(cell);
            bytes_[static_cast<std::size_t>(at++)] = page.Peek(cell + 1);
        }
    }
    SetWord(bytes_, free_end, 0, top);
    SetWord(bytes_, free_end, 1, left);
    SetWord(bytes_, free_end, 2, bottom);
    SetWord(bytes_, free_end, 3, right);
    // This link makes the entry part of the chain. In an empty pool, 182 bytes of cells end at
    // offset 192, where the zero bytes already form the next free header.
    SetWord(bytes_, free_end, 4, at);

    DrawBox(page, top, left, bottom, right, attr, style, shadow);
    return true;
}

void WindowPool::Close(TextPage& page) {
    // A close without an open leaves the count at 0 and goes on to the pool, where an empty chain
    // ends it.
    if (nesting_ > 0) {
        --nesting_;
        if (nesting_ < kNesting && refused_[static_cast<std::size_t>(nesting_)]) return;
    }
    // The chain has no backward links, so the newest entry is found by walking from the start; -1
    // remains when there is none.
    int last = -1;
    for (int at = 0; Next(bytes_, at) != 0; at = Next(bytes_, at)) last = at;
    if (last < 0) return;

    const int top = Word(bytes_, last, 0), left = Word(bytes_, last, 1);
    const int bottom = Word(bytes_, last, 2), right = Word(bytes_, last, 3);
    // Taken before the entry is zeroed, since the link that gives its end is wiped along with it.
    const int end = Next(bytes_, last);
    int at = last + kHeaderBytes;
    for (int row = top; row <= bottom + 1; ++row) {
        for (int col = left; col <= right + 2; ++col) {
            const long cell = TextPage::Offset(row, col);
            page.Poke(cell, bytes_[static_cast<std::size_t>(at++)]);
            page.Poke(cell + 1, bytes_[static_cast<std::size_t>(at++)]);
        }
    }
    // The zeroed header becomes the new free end.
    for (int i = last; i < end; ++i) bytes_[static_cast<std::size_t>(i)] = 0;
}

int WindowPool::Depth() const {
    int depth = 0;
    for (int at = 0; Next(bytes_, at) != 0; at = Next(bytes_, at)) ++depth;
    return depth;
}

}  // namespace orb::ui
