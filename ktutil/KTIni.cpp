// KTIni over the private-profile functions.
#include "ktutil/KTIni.h"

#include "ktutil/KTGF.h"
#include "platform/core/Profile.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace {

// Values longer than this, terminator included, are cut when read.
constexpr DWORD kValueBuffer = 4096;

} // namespace

int KTIni::SetIni(LPCTSTR path)
{
    if (!KTGF::IsFile(path))
        return 0;
    // m_path changes only on success, so a failed call keeps the previous file.
    m_path = path;
    return 1;
}

int KTIni::SetIni(LPCTSTR folder, LPCTSTR name)
{
    if (KTGF::IsEmpty(name))
        return 0;
    return SetIni(KTGF::MakePath(folder, name));
}

BOOL KTIni::IsAvailable() const { return KTGF::IsFile(m_path); }

int KTIni::DeleteSection(LPCTSTR section)
{
    if (!IsAvailable() || KTGF::IsEmpty(section))
        return 0;
    // A null key asks the profile function to remove the whole section.
    return WritePrivateProfileString(section, nullptr, nullptr, m_path) ? 1 : 0;
}

int KTIni::DeleteEntry(LPCTSTR section, LPCTSTR key)
{
    if (!IsAvailable() || KTGF::IsEmpty(section) || KTGF::IsEmpty(key))
        return 0;
    // A null value removes just this key.
    return WritePrivateProfileString(section, key, nullptr, m_path) ? 1 : 0;
}

CString KTIni::ReadString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue)
{
    if (!IsAvailable() || KTGF::IsEmpty(section) || KTGF::IsEmpty(key))
        return CString();
    char buffer[kValueBuffer] = {};
    // A null default is read as empty text.
    GetPrivateProfileString(section, key, defaultValue ? defaultValue : "", buffer, kValueBuffer, m_path);
    return CString(buffer);
}

int KTIni::ReadInt(LPCTSTR section, LPCTSTR key, int defaultValue)
{
    // The default is passed as text, so a missing key yields it through the same parsing as a
    // stored value.
    const CString text = ReadString(section, key, FormatString("%d", defaultValue));
    // strtol saturates at the range of long, which here is wider than int: the result is held
    // to the int range as the classic 32-bit conversion holds it.
    constexpr long kMin = std::numeric_limits<int>::min();
    constexpr long kMax = std::numeric_limits<int>::max();
    // "3000000000" gives INT_MAX, and "12abc" gives 12.
    return static_cast<int>(std::clamp(std::strtol(text, nullptr, 10), kMin, kMax));
}

double KTIni::ReadDouble(LPCTSTR section, LPCTSTR key, double defaultValue)
{
    // from_chars reads the "C" form whatever locale the desktop set; 0 when there is no number.
    CString text = ReadString(section, key, FormatString("%f", defaultValue));
    text.Trim();
    const char* first = text.GetString();
    // from_chars refuses a leading "+", so it is stepped over: "+2.5" reads as 2.5.
    if (*first == '+')
        ++first;
    double value = 0.0;
    // On failure, from_chars leaves value untouched, hence the 0.0.
    std::from_chars(first, text.GetString() + text.GetLength(), value);
    return value;
}

BOOL KTIni::IsWritableValue(const CString& value)
{
    // The view is given length 3 so that the NUL is among the searched characters; a plain literal
    // would end at it.
    return value.str().find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

int KTIni::WriteString(LPCTSTR section, LPCTSTR key, LPCTSTR value)
{
    return WriteString(section, key, CString(value));
}

int KTIni::WriteString(LPCTSTR section, LPCTSTR key, const CString& value)
{
    if (!IsAvailable() || KTGF::IsEmpty(section) || KTGF::IsEmpty(key) || !IsWritableValue(value))
        return 0;
    return WritePrivateProfileString(section, key, value, m_path) ? 1 : 0;
}

int KTIni::WriteInt(LPCTSTR section, LPCTSTR key, int value)
{
    return WriteString(section, key, FormatString("%d", value));
}

int KTIni::WriteDouble(LPCTSTR section, LPCTSTR key, double value)
{
    return WriteString(section, key, FormatString("%f", value));
}

int KTIni::WriteEntries(const std::vector<Entry>& entries)
{
    if (!IsAvailable())
        return 0;
    std::vector<ProfileEntry> written;
    written.reserve(entries.size());
    for (const Entry& entry : entries) {
        // Every entry is checked before any is written, so one bad entry leaves the file
        // unchanged.
        if (KTGF::IsEmpty(entry.section) || KTGF::IsEmpty(entry.key) || !IsWritableValue(entry.value))
            return 0;
        written.push_back({entry.section, entry.key, entry.value, entry.onlyWhenMissing});
    }
    return WritePrivateProfileEntries(written.data(), written.size(), m_path) ? 1 : 0;
}
