// KTGF text and string-table members. Texts are UTF-8: counts of characters are counts of code
// points, and every cut lands on a character boundary (see Utf8.h).
#include "ktutil/KTGF.h"

#include "ktutil/Utf8.h"
#include "platform/core/StringTable.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

namespace utf8 = ktutil::utf8;

namespace {

// A null text is treated as empty text throughout the file.
std::string_view View(LPCTSTR text) { return text ? std::string_view(text) : std::string_view(); }

// Inserts "," before every third character counted from the right.
std::string GroupThrees(std::string_view digits)
{
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes before position i when the digits left from there number a multiple of
        // three: for "1234567" (n 7) that is at i 1 and i 4, giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

// ---- white space and lengths ----------------------------------------------------------------------

BOOL KTGF::IsEmpty(LPCTSTR text)
{
    // A text of only blanks counts as empty.
    CString copy(text);
    copy.Trim();
    return copy.IsEmpty();
}

// This counts bytes, unlike TextCount, which counts characters: "é" gives 2 here and 1 there.
int KTGF::GetLength(LPCTSTR text) { return static_cast<int>(View(text).size()); }

void KTGF::Trim(CString& text) { text.Trim(); }

int KTGF::TextCount(LPCTSTR text) { return static_cast<int>(utf8::CountChars(View(text))); }

// ---- wide conversions ------------------------------------------------------------------------------

int KTGF::MultiToWide(LPCTSTR text, wchar_t* wide, int wideLength)
{
    const std::string_view in = View(text);
    // One wide unit per character plus the terminator.
    const int needed = static_cast<int>(utf8::CountChars(in)) + 1;
    // With no buffer, the needed size is returned, so a caller can ask first and then allocate.
    if (!wide)
        return needed;
    // A buffer that is too small receives nothing, and 0 is returned.
    if (wideLength < needed)
        return 0;
    int out = 0;
    for (std::size_t pos = 0; pos < in.size();) {
        std::size_t length = 0;
        wide[out++] = static_cast<wchar_t>(utf8::Decode(in, pos, length));
        pos += length;
    }
    wide[out++] = L'\0';
    return out;
}

int KTGF::WideToMulti(const wchar_t* wide, LPTSTR text, int textLength)
{
    std::string bytes;
    for (const wchar_t* p = wide; p && *p; ++p)
        utf8::Encode(static_cast<char32_t>(*p), bytes);
    const int needed = static_cast<int>(bytes.size()) + 1;
    if (!text)
        return needed;
    if (textLength < needed)
        return 0;
    std::memcpy(text, bytes.c_str(), bytes.size() + 1);
    return needed;
}

// ---- cutting by characters and bytes ------------------------------------------------------------------

CString KTGF::LeftText(LPCTSTR text, int n)
{
    const std::string_view in = View(text);
    if (n <= 0)
        return CString();
    // OffsetOfChar gives the byte offset of the n-th character, so "héllo" with n 2 is cut after
    // the 3 bytes of "hé".
    return CString(in.substr(0, utf8::OffsetOfChar(in, static_cast<std::size_t>(n))));
}

CString KTGF::RightText(LPCTSTR text, int n)
{
    const std::string_view in = View(text);
    if (n <= 0)
        return CString();
    const std::size_t count = utf8::CountChars(in);
    // An n at or beyond the character count returns the whole text.
    if (count <= static_cast<std::size_t>(n))
        return CString(in);
    return CString(in.substr(utf8::OffsetOfChar(in, count - static_cast<std::size_t>(n))));
}

CString KTGF::VertText(LPCTSTR text)
{
    const std::string_view in = View(text);
    std::string out;
    for (std::size_t pos = 0; pos < in.size();) {
        const std::size_t length = utf8::CharLength(in, pos);
        out.append(in.substr(pos, length));
        // A newline follows every character, the last one included: "ab" gives "a\nb\n".
        out.push_back('\n');
        pos += length;
    }
    return CString(std::move(out));
}

CString KTGF::AbbreviateText(LPCTSTR text, int width)
{
    // Widths below 4 leave no room for a character plus "...", so only the dots come back.
    if (width < 4)
        return CString("...");
    if (TextCount(text) <= width)
        return CString(text);
    // Width 6 on "abcdefgh" gives "abc...", exactly 6 characters.
    return LeftText(text, width - 3) + "...";
}

void KTGF::AbbreviateText(CString& out, LPCTSTR text, int width) { out = AbbreviateText(text, width); }

CString KTGF::CompleteString(LPCTSTR text, int limit)
{
    const std::string_view in = View(text);
    if (limit == 0)
        return CString();
    // The limit is in bytes, and a negative limit means no limit.
    if (limit < 0 || static_cast<std::size_t>(limit) >= in.size())
        return CString(in);
    // A cut inside a character moves back to that character's start: "aé" (3 bytes) with limit 2
    // gives "a".
    return CString(in.substr(0, utf8::BoundaryAtOrBelow(in, static_cast<std::size_t>(limit))));
}

// ---- numbers ----------------------------------------------------------------------------------------

CString KTGF::CommaString(LPCTSTR text)
{
    const std::string_view in = View(text);
    if (in.empty())
        return CString();
    const std::size_t point = in.find('.');
    const std::string_view integer = in.substr(0, point);
    // The fraction keeps its point and is never grouped.
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : in.substr(point);
    // Whatever stands before the first digit (a sign, blanks) is kept in front of the groups.
    std::size_t firstDigit = 0;
    while (firstDigit < integer.size() && !IsDigit(integer[firstDigit]))
        ++firstDigit;
    // "-1234567.5" keeps "-", groups "1234567" and appends ".5", giving "-1,234,567.5".
    std::string out(integer.substr(0, firstDigit));
    out += GroupThrees(integer.substr(firstDigit));
    out += fraction;
    return CString(std::move(out));
}

CString KTGF::CommaString(LONGLONG value)
{
    return CommaString(FormatString("%lld", static_cast<long long>(value)));
}

CString KTGF::ExtractNumber(LPCTSTR text)
{
    std::string out;
    // Signs and points are dropped with everything else: "-1.5" gives "15".
    for (char c : View(text))
        if (IsDigit(c))
            out.push_back(c);
    return CString(std::move(out));
}

CString KTGF::FormatMsg(DWORD errorCode)
{
    // The classic numbers that the layer gives for errno values (ErrorFromErrno), backwards.
    struct Entry {
        DWORD code;
        int err;
    };
    static constexpr Entry kErrors[] = {
        { ERROR_SUCCESS, 0 },          { ERROR_FILE_NOT_FOUND, ENOENT },  { ERROR_PATH_NOT_FOUND, ENOTDIR },
        { ERROR_ACCESS_DENIED, EACCES }, { ERROR_INVALID_HANDLE, EBADF }, { ERROR_NOT_ENOUGH_MEMORY, ENOMEM },
        { ERROR_SHARING_VIOLATION, EBUSY }, { ERROR_FILE_EXISTS, EEXIST }, { ERROR_ALREADY_EXISTS, EEXIST },
        { ERROR_INVALID_PARAMETER, EINVAL }, { ERROR_DISK_FULL, ENOSPC }, { ERROR_TIMEOUT, ETIMEDOUT },
    };
    constexpr DWORD kErrnoFlag = 0x20000000u;
    int err = -1;
    // The whole table is scanned, and the last matching code wins.
    for (const Entry& e : kErrors)
        if (e.code == errorCode)
            err = e.err;
    if (err < 0 && (errorCode & kErrnoFlag))
        err = static_cast<int>(errorCode & ~kErrnoFlag);
    if (err < 0)
        return CString();
    char buffer[256] = {};
    // The GNU strerror_r returns the message pointer, which need not point into buffer.
    CString message(strerror_r(err, buffer, sizeof buffer));
    // Numbers the C library does not know give a message starting "Unknown error", which is
    // reported as empty text.
    if (message.Find("Unknown error") == 0)
        return CString();
    message.Trim();
    return message;
}

// ---- string table ----------------------------------------------------------------------------------

CString KTGF::GetString(UINT id)
{
    std::string text;
    // An unknown id gives empty text.
    if (!platform::LookupString(id, text))
        return CString();
    return CString(std::move(text));
}

CString KTGF::GetFormattedString(UINT id, std::initializer_list<LPCTSTR> values)
{
    const CString text = GetString(id);
    CString result;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char digit = i + 1 < text.GetLength() ? text[i + 1] : '\0';
        const size_t index = size_t(digit - '1');
        // "%1" to "%9" take values[0] to values[8]; a digit with no value, "%0" or a lone "%" is
        // copied as it stands. "%2 of %1" with {"a", "b"} gives "b of a".
        if (text[i] == '%' && digit >= '1' && digit <= '9' && index < values.size()) {
            const LPCTSTR value = values.begin()[index];
            // A null value is inserted as empty text.
            result += value != nullptr ? value : "";
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}
