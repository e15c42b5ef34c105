#include "common/utilities.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

namespace orb {

std::string Trim(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

FileFound TestFile(const std::filesystem::path& name) {
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    if (st.st_size < 1) return {FileFound::State::kEmpty, 0};
    return {FileFound::State::kHoldsBytes, static_cast<std::uint64_t>(st.st_size)};
}

bool FileExists(const std::filesystem::path& name) {
    const FileFound found = TestFile(name);
    if (found.state == FileFound::State::kEmpty) ::unlink(name.c_str());
    return found.holds_bytes();
}

void RandomSequence::Seed(std::uint64_t seed) {
    // splitmix64 scrambles small, close seeds into unrelated states.
    state_ = seed;
    // One draw is discarded, so callers start from the second step after the seed.
    Next();
}

double RandomSequence::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // 53 random bits: a double in [0, 1).
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

int RandomInt(RandomSequence& sequence, int low, int high) {
    // A range of one value, or a reversed one, returns without drawing, so the sequence does not
    // advance.
    if (high < low + 1) return low;
    double r = sequence.Next();
    // For 1 to 6, r = 0.99 gives floor(5.94) + 1 = 6. Widening high first keeps the subtraction
    // from overflowing int.
    return static_cast<int>(std::floor(r * (static_cast<double>(high) - low + 1))) + low;
}

char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string ToUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ToUpper(c);
    return out;
}

std::string ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ToLower(c);
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ToUpper(a[i]) != ToUpper(b[i])) return false;
    return true;
}

std::string PadRight(std::string_view text, std::size_t width, char fill) {
    std::string out(text.substr(0, std::min(text.size(), width)));
    out.resize(width, fill);
    return out;
}

namespace {

// Capitalises the word starting at `start`: three letters when they spell BBS, else one,
// and lower-cases everything after them (the next word is corrected again at its space).
void CapitaliseFrom(std::string& text, std::size_t start) {
    // A trailing space puts start at the end of the text, where there is nothing to capitalise.
    if (start >= text.size()) return;
    std::size_t caps = EqualsIgnoreCase(std::string_view(text).substr(start, 3), "BBS") ? 3 : 1;
    for (std::size_t i = start; i < text.size(); ++i)
        text[i] = (i < start + caps) ? ToUpper(text[i]) : ToLower(text[i]);
}

}  // namespace

std::string ProperCase(std::string_view text) {
    std::string out(text);
    CapitaliseFrom(out, 0);
    // Each pass lower-cases the whole tail, so the words must be taken left to right: "bbs of bbs"
    // becomes "BBS of bbs", "BBS Of bbs", then "BBS Of BBS".
    for (std::size_t p = 0; p < out.size(); ++p)
        if (out[p] == ' ') CapitaliseFrom(out, p + 1);
    return out;
}

}  // namespace orb
