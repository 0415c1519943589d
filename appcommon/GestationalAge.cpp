// The gestational age of a patient's dates.
#include "appcommon/GestationalAge.h"

#include "appcommon/StationStrings.h"

#include "ktutil/KTGF.h"

namespace appcommon {
namespace {

// A valid date in this year counts as no date.
constexpr int kNoDateYear = 1000;
constexpr LONG kDaysToEdc = 280; // 40 weeks from the LMP

bool HasDate(const COleDateTime& date)
{
    return date.GetStatus() == COleDateTime::valid && date.GetYear() != kNoDateYear;
}

// The calendar day of a date-time value.
COleDateTime DayOf(const COleDateTime& t)
{
    // Dropping the time makes the differences below whole calendar days.
    return COleDateTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0);
}

} // namespace

int GestationalWeeks(const COleDateTime& lmp, const COleDateTime& edc, const COleDateTime& today)
{
    if (today.GetStatus() != COleDateTime::valid)
        return -1;
    const COleDateTime day = DayOf(today);
    LONG days = 0;
    // From the EDC: 280 days less those still to go, so an EDC 14 days ahead gives 266 days, 38
    // weeks.
    if (HasDate(edc))
        days = kDaysToEdc - (DayOf(edc) - day).GetDays();
    else if (HasDate(lmp))
        days = (day - DayOf(lmp)).GetDays();
    else
        return -1;
    // A negative count (a day before the LMP, or more than 280 days before the EDC) gives -1;
    // otherwise the division rounds down, so 20 days is 2 weeks.
    return days < 0 ? -1 : static_cast<int>(days / 7);
}

CString GestationalAgeText(const COleDateTime& lmp, const COleDateTime& edc, const COleDateTime& today)
{
    UseStationStrings();
    const int weeks = GestationalWeeks(lmp, edc, today);
    CString text;
    // At -1 the text stays empty.
    if (weeks >= 0)
        text.Format("%d %s", weeks, KTGF::GetString(IDS_WEEKS).GetString());
    return text;
}

} // namespace appcommon
