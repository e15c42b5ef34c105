// Small helpers both programs share: trimming, the existence test, random numbers, proper case.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace orb {

// Removes leading, then trailing, spaces (code 32 only; other blanks stay).
std::string Trim(std::string_view text);

// The existence test: what is at `name` (nothing is created). A file of no bytes counts as
// missing; whoever acts on the files deletes it, a report only says so.
struct FileFound {
    enum class State { kAbsent, kEmpty, kHoldsBytes };  // kAbsent: no regular file there
    State state = State::kAbsent;
    std::uint64_t size = 0;
    bool holds_bytes() const { return state == State::kHoldsBytes; }
};
FileFound TestFile(const std::filesystem::path& name);

// The test as the configuration program acts on it: true for a file holding bytes; a file of no
// bytes is deleted.
bool FileExists(const std::filesystem::path& name);

// The program's uniform random sequence in [0, 1); seeding is the caller's business.
class RandomSequence {
public:
    explicit RandomSequence(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    double Next();

private:
    std::uint64_t state_ = 0;
};

// floor(r * (high - low + 1)) + low for the next r of `sequence`; `low` when high < low + 1.
int RandomInt(RandomSequence& sequence, int low, int high);

// The display form of sysop and BBS names: each word capitalised, the rest lower case, and a word
// starting with "BBS" keeps those three letters in capitals ("the best bbs" -> "The Best BBS").
std::string ProperCase(std::string_view text);

// ASCII-only case changes (a-z, A-Z); code page 437 letters above 127 stay as they are.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
char ToUpper(char c);
char ToLower(char c);

// Case-insensitive (ASCII) equality.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// `text` cut or filled with blanks to exactly `width` characters.
std::string PadRight(std::string_view text, std::size_t width, char fill = ' ');

}  // namespace orb
