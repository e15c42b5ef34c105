// Code page 437 <-> Unicode: the one table of the whole project.
// Text inside the programs is code page 437 bytes; it becomes UTF-8 only at the terminal boundary.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orb {

// The glyph of a code page 437 byte as the PC's text screen shows it: codes 1-31 and 127 are their
// classic picture characters (smileys, card suits, arrows, the house), not control characters.
// Code 0 shows as a blank.
char32_t Cp437ToUnicode(unsigned char code);

// The code page 437 byte that shows this character, or nothing when the code page has none.
// Plain ASCII (32-126) maps to itself; the picture characters map back to 1-31 and 127.
std::optional<unsigned char> UnicodeToCp437(char32_t ch);

// UTF-8 text of a code page 437 string (every byte through Cp437ToUnicode).
std::string Cp437ToUtf8(std::string_view cp437);

// UTF-8 of code page 437 text for a device that reads control codes (the print spooler): line
// ends, form feeds, tabs and the other codes 0-31 and 127 stay as they are; every other byte
// becomes its glyph.
std::string Cp437TextToUtf8(std::string_view cp437);

// Appends the UTF-8 encoding of one character.
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace orb
