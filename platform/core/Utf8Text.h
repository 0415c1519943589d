// UTF-8 text, character by character: stepping over code points, the case of every letter (not
// only of ASCII ones), and the control characters that a name typed or pasted into a line never
// holds. A byte that does not start a well-formed sequence is one character of its own, kept
// as it is by every operation here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::utf8 {

// The character at `pos` and its length in bytes: 1 for a stray or malformed byte, whose value
// is then the result (so a result of 0x80 or more with length 1 marks such a byte); 0 at the end.
// A sequence is well formed when its lead byte announces 2 to 4 bytes, every following byte is a
// continuation byte, it is not an over-long form, and it encodes no surrogate and nothing above
// U+10FFFF.
char32_t Decode(std::string_view text, std::size_t pos, std::size_t& length);

// Appends the UTF-8 form of a code point (U+FFFD for a value that is no code point).
void Encode(char32_t codePoint, std::string& out);

// How many characters the text holds (a stray byte counts as one).
std::size_t CharacterCount(std::string_view text);

// The upper and the lower case of a code point by Unicode's simple mappings ("ü" and "Ü"; "ß"
// has no single upper-case letter and stays).
char32_t UpperCaseOf(char32_t codePoint);
char32_t LowerCaseOf(char32_t codePoint);

// The text with every letter in upper (lower) case.
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);

// C0 controls (below U+0020, the tab and the line breaks among them), DEL and the C1 controls
// (U+0080 to U+009F): characters no font draws, which show as boxes.
bool IsControlCharacter(char32_t codePoint);

// The text less its control characters.
std::string WithoutControlCharacters(std::string_view text);

} // namespace platform::utf8
