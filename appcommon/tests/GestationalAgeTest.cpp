// The gestational age of the covers: from the EDC when there is one, else from the LMP, in whole
// weeks of whole days; nothing without a date or before the pregnancy began.
#include "appcommon/GestationalAge.h"

#include <gtest/gtest.h>

namespace {

const COleDateTime kNoDate(1000, 1, 1, 0, 0, 0);
// Late in the day: only the calendar day counts.
const COleDateTime kToday(2026, 5, 20, 23, 30, 0);

COleDateTime DaysFromToday(int days)
{
    return COleDateTime(2026, 5, 20, 0, 0, 0) + COleDateTimeSpan(days, 0, 0, 0);
}

TEST(GestationalAge, CountsWholeWeeksFromTheEdcElseTheLmp)
{
    const struct
    {
        const char* name;
        COleDateTime lmp, edc;
        int weeks;
    } cases[] = {
        { "EDC ten days ahead", kNoDate, DaysFromToday(10), 38 },
        { "EDC today", kNoDate, DaysFromToday(0), 40 },
        { "EDC a week past", kNoDate, DaysFromToday(-7), 41 },
        { "LMP 200 days ago", DaysFromToday(-200), kNoDate, 28 },
        { "LMP six days ago", DaysFromToday(-6), kNoDate, 0 },
        { "both: the EDC rules", DaysFromToday(-200), DaysFromToday(10), 38 },
        { "no date", kNoDate, kNoDate, -1 },
        { "an LMP ahead", DaysFromToday(3), kNoDate, -1 },
        { "an EDC beyond 40 weeks", kNoDate, DaysFromToday(281), -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(appcommon::GestationalWeeks(c.lmp, c.edc, kToday), c.weeks) << c.name;
    EXPECT_EQ(appcommon::GestationalAgeText(kNoDate, DaysFromToday(10), kToday), "38 Weeks");
    EXPECT_EQ(appcommon::GestationalAgeText(kNoDate, kNoDate, kToday), "");
}

} // namespace
