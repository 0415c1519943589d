// UTF-8 stepping, letter case and control characters.
#include "platform/core/Utf8Text.h"

#include <cwctype>
#include <locale.h>

namespace platform::utf8 {

namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Decodes a well-formed sequence at pos; 0 when the bytes there are malformed.
std::size_t WellFormedLength(std::string_view text, std::size_t pos, char32_t& cp)
{
    // Only the lead byte decides the sequence length, so the checks below read it first and treat
    // anything below 0x80 as a complete one-byte ASCII character.
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t need = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    // A lone continuation byte (0x80 to 0xBF) and the bytes 0xF8 to 0xFF match none of these
    // patterns, so they fall through to the malformed result.
    if ((lead & 0xE0) == 0xC0) {
        need = 2, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        need = 3, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        need = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed, not read past the end.
    if (pos + need > text.size())
        return 0;
    for (std::size_t i = 1; i < need; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if (!IsContinuation(b))
            return 0;
        // Each continuation byte adds six bits: for C3 A9 the lead gives 0x03, then (0x03 << 6) |
        // 0x29 gives 0xE9 ("é").
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum rejects over-long forms: C0 80 decodes to 0, below 0x80, so it gives 0 rather
    // than a second spelling of NUL.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return need;
}

// The case tables of Unicode come with the C library's C.UTF-8 locale (part of every Debian
// system); the programs themselves stay in the "C" locale, so it is asked for by name. Without
// it only ASCII letters change case.
locale_t CaseTables()
{
    // Opened once and never freed; null when the locale is absent, which the case functions below
    // check before use.
    static const locale_t tables = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return tables;
}

// Calls `visit` with each character: its code point, its bytes, and whether it is a stray byte
// (which every operation keeps as it is).
template <class Visit>
void ForEachCharacter(std::string_view text, Visit visit)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t length = 0;
        const char32_t cp = Decode(text, pos, length);
        // A one-byte character of 0x80 or more can only come from the malformed fallback in
        // Decode, since well-formed one-byte characters are below 0x80.
        visit(cp, text.substr(pos, length), length == 1 && cp >= 0x80);
        // Decode gives a length of at least 1 whenever pos is inside the text, so the loop always
        // advances and ends.
        pos += length;
    }
}

template <class Mapping>
std::string MapLetters(std::string_view text, Mapping map)
{
    std::string out;
    out.reserve(text.size());
    ForEachCharacter(text, [&](char32_t cp, std::string_view bytes, bool stray) {
        // A stray byte is appended as it is, because Encode would turn a byte such as 0xFF into
        // the two bytes C3 BF and change the text.
        if (stray)
            out.append(bytes);
        else
            Encode(map(cp), out);
    });
    return out;
}

} // namespace

char32_t Decode(std::string_view text, std::size_t pos, std::size_t& length)
{
    // A length of 0 marks the end, which ForEachCharacter never reaches inside its loop.
    length = 0;
    if (pos >= text.size())
        return 0;
    char32_t cp = 0;
    length = WellFormedLength(text, pos, cp);
    if (length == 0) {
        length = 1;
        cp = static_cast<unsigned char>(text[pos]);
    }
    return cp;
}

void Encode(char32_t cp, std::string& out)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // For 0xE9: 0xC0 | (0xE9 >> 6) gives 0xC3, then 0x80 | 0x29 gives 0xA9.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

char32_t UpperCaseOf(char32_t cp)
{
    // ASCII letters are mapped here without the locale, so they change case even when CaseTables
    // is null.
    if (cp < 0x80)
        return (cp >= 'a' && cp <= 'z') ? cp - 32 : cp;
    const locale_t tables = CaseTables();
    return tables ? static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), tables)) : cp;
}

char32_t LowerCaseOf(char32_t cp)
{
    if (cp < 0x80)
        return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
    const locale_t tables = CaseTables();
    return tables ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), tables)) : cp;
}

std::string UpperCase(std::string_view text) { return MapLetters(text, UpperCaseOf); }
std::string LowerCase(std::string_view text) { return MapLetters(text, LowerCaseOf); }

bool IsControlCharacter(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

std::size_t CharacterCount(std::string_view text)
{
    std::size_t count = 0;
    ForEachCharacter(text, [&](char32_t, std::string_view, bool) { ++count; });
    return count;
}

std::string WithoutControlCharacters(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    ForEachCharacter(text, [&](char32_t cp, std::string_view bytes, bool stray) {
        // The stray test comes first: a stray byte such as 0x85 has a value in the C1 range and
        // would otherwise be dropped as a control character.
        if (stray || !IsControlCharacter(cp))
            out.append(bytes);
    });
    return out;
}

} // namespace platform::utf8
