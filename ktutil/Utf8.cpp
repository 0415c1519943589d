// UTF-8 stepping, on the platform's decoding (which says when a sequence is well formed).
#include "ktutil/Utf8.h"

#include "platform/core/Utf8Text.h"

namespace ktutil::utf8 {

std::size_t CharLength(std::string_view text, std::size_t pos)
{
    // A position at or past the end has no character, so the length is 0 without decoding
    // anything.
    if (pos >= text.size())
        return 0;
    std::size_t length = 0;
    platform::utf8::Decode(text, pos, length);
    return length;
}

std::size_t CountChars(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += CharLength(text, pos))
        ++count;
    return count;
}

std::size_t OffsetOfChar(std::string_view text, std::size_t count)
{
    std::size_t pos = 0;
    // When count is larger than the number of characters, the loop stops at the end, so the result
    // is at most text.size().
    while (count > 0 && pos < text.size()) {
        pos += CharLength(text, pos);
        --count;
    }
    return pos;
}

std::size_t BoundaryAtOrBelow(std::string_view text, std::size_t maxBytes)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Keeps the end of the last whole character that fits. For "gr" followed by a two-byte
        // character and maxBytes 3, next goes 1, 2, then 4 > 3, so 2 comes back.
        const std::size_t next = pos + CharLength(text, pos);
        if (next > maxBytes)
            break;
        pos = next;
    }
    return pos;
}

char32_t Decode(std::string_view text, std::size_t pos, std::size_t& length)
{
    return platform::utf8::Decode(text, pos, length);
}

void Encode(char32_t cp, std::string& out) { platform::utf8::Encode(cp, out); }

} // namespace ktutil::utf8
