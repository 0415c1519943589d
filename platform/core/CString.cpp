// CString: byte-string operations. Positions are clamped the way the system's code relies on:
// Left/Right/Mid with out-of-range arguments give what is there, never throw.
#include "platform/core/CString.h"

#include "platform/core/StringTable.h"
#include "platform/core/Utf8Text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Tested by direct comparison, so no byte of a multi-byte UTF-8 character ever counts as space;
// the no-argument trims use this set.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
// Only 'A' to 'Z' change, so CompareNoCase folds ASCII letters alone and compares every other byte
// as it is.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

// ---- access -------------------------------------------------------------------

char CString::GetAt(int index) const
{
    // An index outside the text reads as '\0' instead of failing; SetAt likewise ignores an
    // out-of-range index.
    if (index < 0 || index >= GetLength())
        return '\0';
    return m_text[index];
}

void CString::SetAt(int index, char ch)
{
    if (index >= 0 && index < GetLength())
        m_text[index] = ch;
}

// ---- assignment -----------------------------------------------------------------

CString& CString::operator=(const char* text)
{
    // A null pointer assigns the empty string, since building a std::string from null is
    // undefined.
    m_text = text ? text : "";
    return *this;
}

CString& CString::operator=(char ch)
{
    m_text.assign(1, ch);
    return *this;
}

CString& CString::operator+=(const CString& text)
{
    m_text += text.m_text;
    return *this;
}

CString& CString::operator+=(const char* text)
{
    if (text)
        m_text += text;
    return *this;
}

CString& CString::operator+=(char ch)
{
    m_text.push_back(ch);
    return *this;
}

// ---- comparison -------------------------------------------------------------------

int CString::Compare(const char* text) const
{
    // The strcmp result is narrowed to -1, 0 or 1; a null argument compares as the empty string.
    int r = std::strcmp(m_text.c_str(), text ? text : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* text) const
{
    const char* a = m_text.c_str();
    const char* b = text ? text : "";
    // Walks both strings byte by byte until the first difference or their common terminator; for
    // example "abc" against "ABD" meets 'c' against 'd' and gives -1.
    for (;; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(AsciiLower(*a));
        unsigned char cb = static_cast<unsigned char>(AsciiLower(*b));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

// ---- extraction -------------------------------------------------------------------

CString CString::Left(int count) const
{
    // Clamping keeps substr in range: on "abc", Left(10) gives "abc" and Left(-1) gives "".
    count = std::clamp(count, 0, GetLength());
    return CString(m_text.substr(0, count));
}

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    // After the clamp, size minus count is never negative, so Right(10) on "abc" gives the whole
    // text.
    return CString(m_text.substr(m_text.size() - count));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const
{
    first = std::clamp(first, 0, GetLength());
    // The count is clamped to what lies after the clamped start: on "hello", Mid(3, 10) gives "lo"
    // and Mid(9, 1) gives "".
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_text.substr(first, count));
}

CString CString::SpanIncluding(const char* charSet) const
{
    // With a null or empty set the first byte is already outside it, so the span is empty;
    // SpanExcluding with an empty set gives the whole text.
    size_t n = m_text.find_first_not_of(charSet ? charSet : "");
    return CString(m_text.substr(0, n == std::string::npos ? m_text.size() : n));
}

CString CString::SpanExcluding(const char* charSet) const
{
    size_t n = m_text.find_first_of(charSet ? charSet : "");
    return CString(m_text.substr(0, n == std::string::npos ? m_text.size() : n));
}

CString CString::Tokenize(const char* delimiters, int& start) const
{
    const char* delims = delimiters ? delimiters : "";
    // A start of -1 marks the end of tokenizing, so a caller loops until start becomes -1.
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return CString();
    }
    // Runs of delimiters are skipped, so no empty token is returned: on "a,,b" with "," the calls
    // give "a" (start 2), then "b" (start 4), then an empty string with start -1.
    size_t begin = m_text.find_first_not_of(delims, start);
    if (begin == std::string::npos) {
        start = -1;
        return CString();
    }
    size_t end = m_text.find_first_of(delims, begin);
    if (end == std::string::npos)
        end = m_text.size();
    start = static_cast<int>(end < m_text.size() ? end + 1 : end);
    return CString(m_text.substr(begin, end - begin));
}

// ---- searching ----------------------------------------------------------------------

int CString::Find(char ch, int start) const
{
    // A start equal to the length finds nothing for a character, while the text Find below accepts
    // it so that an empty needle matches at the end.
    if (start < 0 || start >= GetLength())
        return -1;
    size_t p = m_text.find(ch, start);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* text, int start) const
{
    if (!text || start < 0 || start > GetLength())
        return -1;
    size_t p = m_text.find(text, start);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char ch) const
{
    // Searches the whole text from its end, with no start position.
    size_t p = m_text.rfind(ch);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* charSet) const
{
    size_t p = m_text.find_first_of(charSet ? charSet : "");
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

// ---- changing -----------------------------------------------------------------------

// Every letter changes case, not only ASCII ones: the names the dialogs upper-case are UTF-8.
CString& CString::MakeUpper()
{
    m_text = platform::utf8::UpperCase(m_text);
    return *this;
}

CString& CString::MakeLower()
{
    m_text = platform::utf8::LowerCase(m_text);
    return *this;
}

CString& CString::MakeReverse()
{
    // Reverse by code point so that a multi-byte character stays whole.
    std::string out;
    out.reserve(m_text.size());
    size_t end = m_text.size();
    while (end > 0) {
        size_t begin = end - 1;
        // Steps back over continuation bytes (10xxxxxx) to the lead byte, so "aé" (61 C3 A9)
        // becomes C3 A9 61.
        while (begin > 0 && (static_cast<unsigned char>(m_text[begin]) & 0xC0) == 0x80)
            --begin;
        out.append(m_text, begin, end - begin);
        end = begin;
    }
    m_text.swap(out);
    return *this;
}

// Each pair trims the right end first, then the left; either order gives the same text.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(const char* charSet) { return TrimRight(charSet).TrimLeft(charSet); }

CString& CString::TrimLeft()
{
    size_t i = 0;
    while (i < m_text.size() && IsSpace(m_text[i]))
        ++i;
    m_text.erase(0, i);
    return *this;
}

CString& CString::TrimLeft(char ch)
{
    size_t i = 0;
    while (i < m_text.size() && m_text[i] == ch)
        ++i;
    m_text.erase(0, i);
    return *this;
}

CString& CString::TrimLeft(const char* charSet)
{
    // When every byte is in the set, find gives npos and the whole text is erased; a null set
    // trims nothing.
    size_t i = m_text.find_first_not_of(charSet ? charSet : "");
    m_text.erase(0, i == std::string::npos ? m_text.size() : i);
    return *this;
}

CString& CString::TrimRight()
{
    size_t n = m_text.size();
    while (n > 0 && IsSpace(m_text[n - 1]))
        --n;
    m_text.resize(n);
    return *this;
}

CString& CString::TrimRight(char ch)
{
    size_t n = m_text.size();
    while (n > 0 && m_text[n - 1] == ch)
        --n;
    m_text.resize(n);
    return *this;
}

CString& CString::TrimRight(const char* charSet)
{
    // npos means every byte is in the set, so the text becomes empty; otherwise it keeps up to and
    // including the last byte outside the set.
    size_t i = m_text.find_last_not_of(charSet ? charSet : "");
    m_text.resize(i == std::string::npos ? 0 : i + 1);
    return *this;
}

int CString::Replace(char oldCh, char newCh)
{
    int count = 0;
    for (char& c : m_text) {
        if (c == oldCh) {
            c = newCh;
            ++count;
        }
    }
    return count;
}

int CString::Replace(const char* oldText, const char* newText)
{
    // An empty pattern would match at the same position forever, so it replaces nothing.
    if (!oldText || !*oldText)
        return 0;
    const std::string from(oldText);
    const std::string to(newText ? newText : "");
    std::string out;
    int count = 0;
    size_t pos = 0;
    for (;;) {
        size_t hit = m_text.find(from, pos);
        if (hit == std::string::npos)
            break;
        // The result is built in a separate string and swapped in only when something matched:
        // replacing "a" by "bb" in "aXa" counts 2 and gives "bbXbb".
        out.append(m_text, pos, hit - pos);
        out += to;
        pos = hit + from.size();
        ++count;
    }
    if (count) {
        out.append(m_text, pos, std::string::npos);
        m_text.swap(out);
    }
    return count;
}

int CString::Remove(char ch)
{
    size_t before = m_text.size();
    // Erase-remove: the count removed is the drop in size.
    m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
    return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, char ch)
{
    // The index is clamped, so inserting past the end appends; the new length is returned.
    index = std::clamp(index, 0, GetLength());
    m_text.insert(m_text.begin() + index, ch);
    return GetLength();
}

int CString::Insert(int index, const char* text)
{
    index = std::clamp(index, 0, GetLength());
    m_text.insert(index, text ? text : "");
    return GetLength();
}

int CString::Delete(int index, int count)
{
    // A negative index starts at 0 and the count is cut at the end: "hello".Delete(3, 10) leaves
    // "hel" and returns 3.
    if (index < 0)
        index = 0;
    if (index < GetLength() && count > 0)
        m_text.erase(index, std::min(count, GetLength() - index));
    return GetLength();
}

void CString::Truncate(int length)
{
    // Only shortens; a length at or beyond the current one, or a negative one, changes nothing.
    if (length >= 0 && length < GetLength())
        m_text.resize(length);
}

// ---- formatting -------------------------------------------------------------------

void CString::FormatV(const char* format, va_list args)
{
    if (!format) {
        m_text.clear();
        return;
    }
    va_list copy;
    va_copy(copy, args);
    // The first pass measures on a copy because vsnprintf consumes a va_list; the size excludes
    // the terminating null, hence the extra byte and the resize after.
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative result is an encoding error and leaves the text empty.
    if (needed < 0) {
        m_text.clear();
        return;
    }
    std::string out(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(needed);
    m_text.swap(out);
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const char* format, ...)
{
    // Formatting into a separate string means a failed format appends nothing instead of clearing
    // the existing text.
    CString tail;
    va_list args;
    va_start(args, format);
    tail.FormatV(format, args);
    va_end(args);
    m_text += tail.m_text;
}

CString FormatString(const char* format, ...)
{
    CString out;
    va_list args;
    va_start(args, format);
    out.FormatV(format, args);
    va_end(args);
    return out;
}

// ---- raw buffer -------------------------------------------------------------------

char* CString::GetBuffer(int minLength)
{
    // Only grows, filling new bytes with '\0'; a smaller request returns the buffer at its current
    // length.
    if (minLength > GetLength())
        m_text.resize(minLength);
    return m_text.data();
}

char* CString::GetBufferSetLength(int length)
{
    m_text.resize(length > 0 ? length : 0);
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    // -1 takes the length up to the first null the caller wrote; a length beyond the current one
    // is ignored.
    if (newLength < 0) {
        m_text.resize(std::strlen(m_text.c_str()));
    } else if (newLength <= GetLength()) {
        m_text.resize(newLength);
    }
}

// ---- string table ---------------------------------------------------------------

BOOL CString::LoadString(UINT id)
{
    std::string text;
    // A missing id leaves the text empty and returns FALSE.
    if (!platform::LookupString(id, text)) {
        m_text.clear();
        return FALSE;
    }
    m_text.swap(text);
    return TRUE;
}
