// Code page 437 <-> Unicode: the one table of the whole project.
// Text inside the programs and the data files is code page 437 bytes; whatever meets the file
// system, the terminal, a log or JSON is its UTF-8 spelling.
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

// File names met as text. The data files store names in code page 437; Linux names files in UTF-8
// (some copied from DOS keep their code page 437 bytes), and an archive entry's name is code page
// 437 unless the entry says it is UTF-8. Names are compared by the text they spell.
enum class NameEncoding {
    kCp437,
    kUtf8,  // bytes that are not valid UTF-8 are read as code page 437
};

// True when every byte is below 128: such a name reads the same in both encodings.
bool IsAscii(std::string_view text);

// The capital of a letter of ASCII or of code page 437 (a -> A, é -> É, and ê -> Ê, whose capital
// the code page lacks); any other character as it is.
char32_t UpperCaseLetter(char32_t ch);

// The name's text in UTF-8.
std::string NameText(std::string_view name, NameEncoding encoding);

// The characters of strict UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF), or
// nothing when the bytes are not that.
std::optional<std::u32string> DecodeUtf8(std::string_view bytes);

// The code page 437 spelling of a name or path given in UTF-8, the way back from
// NameText(name, kCp437): ASCII as it is, every other character by the table. Nothing when the
// bytes are not UTF-8 or a character is one the code page lacks (its first such is
// FirstCharacterNotInCp437).
std::optional<std::string> NameInCp437(std::string_view utf8);
std::optional<char32_t> FirstCharacterNotInCp437(std::string_view utf8);

// Two names spell the same text, letter case aside, exactly when their keys are equal: the text in
// UTF-8 with every letter made a capital. An ASCII name's key is the name with a-z upper-cased.
std::string CaselessNameKey(std::string_view name, NameEncoding encoding);

}  // namespace orb
